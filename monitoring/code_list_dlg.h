#pragma once
// The detailed security list: every security with its close on a closing
// date, its change against a comparison date, volumes and moving-average
// gradients, coloured by the change on a black list and sorted by any column.
// It stays open beside the program's other windows; the main window refreshes
// it after every data update.

#include <functional>
#include <vector>

#include <wx/dialog.h>
#include <wx/listctrl.h>

#include "foundation/dlg_showing_indicator.h"
#include "monitoring/code_list.h"

class CCustDateTimeCtrl;
class wxMenu;

// The list of rows, drawn from the rows themselves (a virtual list: a refill of
// thousands of rows only sets the count).
class CCustomListCodeList : public wxListCtrl {
public:
    CCustomListCodeList(wxWindow* parent, int id);

    void AddColumns(int count, const char* const* titles);
    // Shows the rows in the current order.
    void SetRows(std::vector<CCodeListRow> rows);
    void DeleteAllRows();
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    // What the code column needs to show its longest code whole, in the list's font.
    int GetCodeWidth() const { return m_codeWidth; }
    const CCodeListRow* GetRow(long index) const;
    // A header click: the column sorted last turns round, another sorts ascending.
    void SortByColumn(int column);
    const CodeListOrder& Order() const { return m_order; }

protected:
    wxString OnGetItemText(long item, long column) const override;
    wxItemAttr* OnGetItemAttr(long item) const override;

private:
    std::vector<CCodeListRow> m_rows;
    CodeListOrder m_order;
    mutable wxItemAttr m_attr;
    int m_codeWidth = 0;
};

class CCodeListDlg : public wxDialog {
public:
    enum {
        kListId = 1000,
        kClosingId = 1351,
        kComparisonId = 1352,
        kRefreshId = 1431,
        kDisplayChartId = 32960,
        kClosingPriceDataId = 32961,
        kFurtherDetailsId = 32962,
        kFurtherInformationId = 33045,
    };
    static constexpr const char* kLeftSetting = "DetailedcompanyListWndPosLeft";
    static constexpr const char* kTopSetting = "DetailedcompanyListWndPosTop";

    explicit CCodeListDlg(wxWindow* parent);
    bool Create();
    // Called when the window goes, however it goes.
    void SetClosedCallback(std::function<void()> closed) { m_closed = std::move(closed); }

    // Fills the list again for the current dates.
    void RefreshList();

    const CDate& GetClosingDate() const { return m_closing; }
    const CDate& GetComparisonDate() const { return m_comparison; }
    CCustomListCodeList* GetList() const { return m_list; }
    // A date picked in one of the two fields, as the field reports it.
    void OnClosingPicked();
    void OnComparisonPicked();
    // The selected row's commands.
    void DisplayChart();
    void ShowClosingPriceData();
    void ShowFurtherDetails();
    void ShowFurtherInformation();
    // The right-click menu of a selected row, and what each of its commands does.
    static void FillRowMenu(wxMenu& menu);
    void RunRowCommand(int id);

    bool Destroy() override;

private:
    void Build();
    void SizeColumns();
    void Place();
    void ShowRowMenu();
    // Leaves the window without keeping its place (Escape).
    void Cancel();
    void OnClose(wxCloseEvent& event);
    const CCodeListRow* Selected() const;

    CDlgShowingIndicator m_showing;
    wxWindow* m_parent;
    CDate m_closing;
    CDate m_comparison;
    CCustDateTimeCtrl* m_closingPicker = nullptr;
    CCustDateTimeCtrl* m_comparisonPicker = nullptr;
    CCustomListCodeList* m_list = nullptr;
    std::function<void()> m_closed;
};
