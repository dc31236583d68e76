#pragma once
// The modal dialog through which the main program lets the user pick one
// security or several: the database's latest-day securities and the manual
// data, found by name, part of the text or code. One is open at a time.

#include <memory>
#include <string>
#include <vector>
#include <wx/dialog.h>

#include "database/select_companies.h"
#include "foundation/ui/window_position.h"
#include "platform/named_mutex.h"

class CPriceDataList;
class wxButton;
class wxCheckBox;
class wxListCtrl;
class wxListEvent;
class wxStaticText;
class wxTextCtrl;

class CSelectCompaniesDlg : public wxDialog {
public:
    explicit CSelectCompaniesDlg(wxWindow* parent);
    ~CSelectCompaniesDlg() override;

    // Before ShowModal.
    void SetSingleSelection() { m_single = true; }
    void SetInitialFilterText(const char* text);
    void SetCaption(const char* text);
    void DisableAddMoreSecurities() { m_addMoreDisabled = true; }
    void ShowDeleteFromWorkingListCheck() { m_deleteCheckShown = true; }
    void SetListAllWithoutManualData(int listAll) { m_listAll = listAll != 0; }
    void SetListAllSecurities() { m_listAll = true; }
    void SetPriceDataList(const CPriceDataList* list) { m_list = list; }

    int ShowModal() override;

    // Results, valid until the object goes.
    const char* GetSelectedCode() const { return m_selectedCode.c_str(); }
    const char* GetSelectedName() const { return m_selectedName.c_str(); }
    int GetSelectionCount() const { return static_cast<int>(m_chosen.size()); }
    // Null in single mode or out of range.
    const char* GetSelectedCodeAt(int index) const;
    const char* GetSelectedNameAt(int index) const;
    int IsSelectedManualDataAt(int index) const;
    unsigned char GetDeleteFromWorkingList() const { return m_deleteFromWorkingList ? 1 : 0; }

    static bool IsOpen();
    static CSelectCompaniesDlg* GetCurrentInstance() { return currentInstance; }
    static const char* GetManualDataSuffix() { return SelectCompaniesList::kManualSuffix; }
    static int GetManualDataEntryType() { return SelectCompaniesList::kManualEntryType; }

    // (Re)fills the list from the database and the manual data, and shows the
    // count; the main window calls it on an open dialog after the data changed.
    // The count listed.
    int FillList();

    // Builds the window's contents; ShowModal calls it. Tests call it to work the
    // controls without a modal loop.
    void Open();
    // What OK does; false when nothing is chosen.
    bool Accept();
    wxTextCtrl* NameFilter() const { return m_nameFilter; }
    wxTextCtrl* CodeFilter() const { return m_codeFilter; }
    wxListCtrl* List() const { return m_listCtrl; }
    wxButton* OkButton() const { return m_ok; }
    wxStaticText* InfoLine() const { return m_info; }
    void FindNext();

private:
    void ShowEntries(int count);
    // The caret after the initial text, once, before the user's first key.
    void ContinueInitialText();
    void CreateControls();
    const CPriceDataList* Database() const;
    void SelectFound(int index);
    void ShowDataRange(int index);
    int CurrentEntry() const;
    void OnNameChanged();
    void OnCodeChanged();
    void OnSelectionChanged();
    void OnAddMore();

    struct Chosen {
        std::string code;
        std::string name;
        int type;
    };

    static CSelectCompaniesDlg* currentInstance;

    SelectCompaniesList m_entries;
    const CPriceDataList* m_list = nullptr;
    bool m_single = false;
    bool m_listAll = false;
    bool m_addMoreDisabled = false;
    bool m_deleteCheckShown = false;
    bool m_deleteFromWorkingList = false;
    bool m_opened = false;
    std::string m_initialFilter;
    bool m_initialCaretPending = false; // the caret is yet to go after the initial text
    std::string m_caption;
    int m_lastFound = -1;
    std::string m_selectedCode;
    std::string m_selectedName;
    std::vector<Chosen> m_chosen;
    std::unique_ptr<platform::NamedMutex> m_mutex;
    CWindowPosition m_position;

    wxTextCtrl* m_nameFilter = nullptr;
    wxTextCtrl* m_codeFilter = nullptr;
    wxButton* m_findNext = nullptr;
    wxListCtrl* m_listCtrl = nullptr;
    wxStaticText* m_info = nullptr;
    wxButton* m_addMore = nullptr;
    wxCheckBox* m_deleteCheck = nullptr;
    wxButton* m_ok = nullptr;
};
