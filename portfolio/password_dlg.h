#pragma once
// "Input Password": asks for a portfolio password, with an optional check box.
// One dialog may be shown again with another message (a question and its
// confirmation); each showing starts with an empty field. A password with
// characters a portfolio file cannot hold is refused, not taken as empty.

#include <string>

#include <wx/dialog.h>

#include "foundation/dlg_showing_indicator.h"
#include "portfolio/password_entry.h"

class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

class CPasswordDlg : public wxDialog {
public:
    enum { kPasswordId = 1195, kMessageId = 1196, kCheckBoxId = 1039, kRefusalId = 1197 };

    CPasswordDlg(const std::string& message, wxWindow* parent);

    void SetMessage(const std::string& message) { m_entry.SetMessage(message); }
    void SetCheckBoxText(const std::string& text) { m_entry.SetCheckBoxText(text); }
    int ShowModal() override;
    // After OK: the typed text in capitals, and the check box's tick.
    const std::string& GetPassword() const { return m_entry.GetPassword(); }
    bool IsCheckBoxChecked() const { return m_entry.IsCheckBoxChecked(); }

private:
    void OnOk(wxCommandEvent& event);

    CDlgShowingIndicator m_showing;
    CPasswordEntry m_entry;
    wxStaticText* m_message;
    wxStaticText* m_refusal;
    wxTextCtrl* m_password;
    wxCheckBox* m_checkBox;
};
