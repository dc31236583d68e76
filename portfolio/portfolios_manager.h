#pragma once
// "Portfolios Manager": every portfolio file of the portfolio folder with its
// total value and total with cash at the database's latest day. From it the
// user opens a portfolio in the portfolio manager, makes and deletes portfolio
// files, totals a selection, exports the list for a spreadsheet and imports QIF
// files. Modeless; it destroys itself when closed and tells its owner.

#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "portfolio/portfolios_list.h"
#include "portfolio/price_factor_list.h"

class wxListView;
class wxStaticText;

class CPortfoliosManager : public wxDialog {
public:
    enum {
        kListId = 1000,
        kTotalsId = 1461,
        kNewId = 1460,
        kOpenId = 1458,
        kImportId = 1468,
        kDeleteId = 1459,
        kSelectionTotalId = 1462,
        kSpreadsheetId = 1463,
    };

    // What the window asks of the main window.
    struct Links {
        // Opens the file in the portfolio manager.
        std::function<void(const std::string& path)> openInManager;
        // The file the portfolio manager has open; false when it is not open.
        std::function<bool(std::string& path)> managerFile;
        // The window is going.
        std::function<void()> closed;
    };

    explicit CPortfoliosManager(wxWindow* parent);
    void SetLinks(Links links) { m_links = std::move(links); }
    // Makes the window's controls and fills the list (asking for passwords).
    bool Create();

    const CPortfoliosList& GetPortfolios() const { return m_portfolios; }
    wxListView* GetList() const { return m_list; }
    // The spreadsheet file's path in the data folder's temporary folder.
    static std::string SpreadsheetPath();

private:
    void FillList();
    // Shows the entries and totals of m_portfolios, keeping the selected paths selected.
    void ShowEntries(const std::vector<std::string>& selected = {});
    void FitColumns();
    void UpdateButtons();
    std::vector<std::string> SelectedPaths() const;
    std::string CaretPath() const;

    void OnNew();
    void OnOpen();
    void OnImport();
    void OnDelete();
    void OnSelectionTotal();
    void OnSpreadsheet();
    void OnClose(wxCloseEvent& event);

    CPriceFactorList m_factors;
    CPortfoliosList m_portfolios;
    Links m_links;
    wxListView* m_list = nullptr;
    wxStaticText* m_totals = nullptr;
};
