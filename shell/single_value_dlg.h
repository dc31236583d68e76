#pragma once
// Asks for one number. OK takes the value only when the field holds a number
// its box takes (ValueField's rules); otherwise the dialog stays open and says so.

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

private:
    void OnOk(wxCommandEvent& event);

    CDlgShowingIndicator m_showing;
    CCustEditCtrl* m_field = nullptr;
    wxStaticText* m_refusal = nullptr;
    double m_value;
};
