#pragma once
// Lets the user pick lines from a list of texts, each carrying a value; the
// caller reads the values of the picked lines, in list order, after OK. OK
// works only while at least one line is selected.

#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "foundation/dlg_showing_indicator.h"

class wxListBox;

class CTextListSelectDlg : public wxDialog {
public:
    enum { kListId = 1353, kSelectAllId = 1354 };

    // Called again and again for the next line's text and value; false ends the list.
    using FillFunction = std::function<bool(std::string& text, long& value)>;

    CTextListSelectDlg(wxWindow* parent, const std::string& title, const FillFunction& fill);

    int GetSelectedCount() const { return static_cast<int>(m_selected.size()); }
    // The i-th picked line's value; 0 outside the range.
    long GetSelectedItemData(int i) const;

    wxListBox* List() const { return m_list; }
    // As the "Select All" button: selects every line, or none when all were selected.
    void ToggleSelectAll();

private:
    void UpdateOk();
    void OnOk(wxCommandEvent& event);

    CDlgShowingIndicator m_showing;
    wxListBox* m_list = nullptr;
    std::vector<long> m_values;
    std::vector<long> m_selected;
};
