/*
 * Builds the password window around a CPasswordEntry, which holds the message, the check box text
 * and the accepted answer. The constructor only lays out empty controls; each ShowModal fills them
 * from the entry, so texts set between two showings take effect at the next one. OK goes through
 * OnOk, which either refuses the text and keeps the window open or stores it in the entry.
 */
#include "portfolio/password_dlg.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "foundation/ui/cp1252_text.h"

CPasswordDlg::CPasswordDlg(const std::string& message, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Input Password")
    , m_entry(message)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_message = new wxStaticText(this, kMessageId, wxString());
    sizer->Add(m_message, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 12);
    m_password
        = new wxTextCtrl(this, kPasswordId, wxString(), wxDefaultPosition, wxSize(260, -1), wxTE_PASSWORD);
    m_password->SetMaxLength(CPasswordEntry::kMaxLength);
    sizer->Add(m_password, 0, wxALL | wxEXPAND, 12);
    m_checkBox = new wxCheckBox(this, kCheckBoxId, wxString());
    sizer->Add(m_checkBox, 0, wxLEFT | wxRIGHT | wxBOTTOM, 12);
    m_refusal = new wxStaticText(this, kRefusalId, wxString());
    m_refusal->SetForegroundColour(*wxRED);
    sizer->Add(m_refusal, 0, wxLEFT | wxRIGHT | wxEXPAND, 12);
    sizer->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 12);
    SetSizer(sizer);
    Bind(wxEVT_BUTTON, &CPasswordDlg::OnOk, this, wxID_OK);
}

int CPasswordDlg::ShowModal()
{
    m_message->SetLabel(LabelFromCp1252(m_entry.GetMessage()));
    m_password->Clear();
    m_refusal->SetLabel(wxString());
    m_checkBox->SetLabel(LabelFromCp1252(m_entry.GetCheckBoxText()));
    m_checkBox->SetValue(false);
    m_checkBox->Show(m_entry.ShowsCheckBox());
    // Disabled as well as hidden when it has no text, so it cannot be ticked.
    m_checkBox->Enable(m_entry.ShowsCheckBox());
    // The message and check box may have changed length since the last showing, so the window is
    // fitted again.
    GetSizer()->SetSizeHints(this);
    Layout();
    m_password->SetFocus();
    // Once shown, the caret goes into the field whatever the desktop focused.
    CallAfter([this] { m_password->SetFocus(); });
    return wxDialog::ShowModal();
}

void CPasswordDlg::OnOk(wxCommandEvent& event)
{
    const wxString typed = m_password->GetValue();
    // Converting there and back shows whether every character survived.
    const std::string password = ToCp1252(typed);
    // Text the file's code page cannot hold would come back empty or changed.
    if (FromCp1252(password) != typed) {
        m_refusal->SetLabel("Please use only letters, digits and signs of Western European languages.");
        GetSizer()->SetSizeHints(this);
        m_password->SetFocus();
        wxBell();
        // Without Skip the dialog's own OK handling does not run, so the window stays open.
        return;
    }
    // Stored before Skip lets the dialog close, so the answer is ready when ShowModal returns.
    m_entry.Accept(password, m_checkBox->GetValue());
    event.Skip();
}
