#pragma once
// The modal dialog "Price Look Up": the user picks a security and a day and
// reads its closing price, or lists all its data. Its answer comes from
// PriceLookupText.

#include <string>
#include <wx/dialog.h>

#include "foundation/dlg_showing_indicator.h"

class CCustDateTimeCtrl;
class wxButton;
class wxStaticText;
class wxTextCtrl;

class CPriceLookupDlg : public wxDialog {
public:
    explicit CPriceLookupDlg(wxWindow* parent);

    // For the tests: what the user works.
    void SetSecurity(const std::string& code, const std::string& name);
    void Select();
    void DisplayAllData();
    void LookUp();
    CCustDateTimeCtrl* Picker() const { return m_picker; }
    wxStaticText* Result() const { return m_result; }
    wxButton* DisplayAllButton() const { return m_displayAll; }

private:
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_code = nullptr;
    CCustDateTimeCtrl* m_picker = nullptr;
    wxStaticText* m_result = nullptr;
    wxButton* m_displayAll = nullptr;
    CDlgShowingIndicator m_showing;
};

// Runs the dialog over the main window.
void ShowPriceLookupDialog();
