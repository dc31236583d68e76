#pragma once
// Asks for one number. OK takes the value only when the field holds a number
// its box takes (ValueField's rules); otherwise the dialog stays open and says so.
// The value is shown whole, so that OK without an edit keeps it exactly.

#include <string>

#include <wx/dialog.h>

#include "foundation/dlg_showing_indicator.h"

class CCustEditCtrl;
class wxStaticText;

class CSingleValueDlg : public wxDialog {
public:
    enum { kValueId = 1323, kLabelId = 1324, kRefusalId = 1330 };

    // An empty title or label keeps "Specify Value" and "Specify the value:".
    CSingleValueDlg(wxWindow* parent, const std::string& title, const std::string& label, double value);

    double GetValue() const { return m_value; }
    CCustEditCtrl* ValueField() const { return m_field; }
    // Only a value above 0 is taken: the minus sign cannot be typed, and OK
    // refuses a value at or below 0 (pasted, say) with the text given.
    void RequireAboveZero(const std::string& refusal);

private:
    void OnOk(wxCommandEvent& event);
    // Says why OK was refused and leaves the text selected for typing over.
    void Refuse(const wxString& why);

    CDlgShowingIndicator m_showing;
    CCustEditCtrl* m_field = nullptr;
    wxStaticText* m_refusal = nullptr;
    double m_value;
    std::string m_notAboveZero; // the refusal of a value at or below 0; empty: any number
};
