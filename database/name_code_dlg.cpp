/*
 * Keeps the presets in strings and flags until ShowModal, when Prepare copies them into the
 * controls, so the setters are to be called before it. OnOK copies both fields back, has
 * CheckNameCodeEntry judge them and closes the dialog only when there is no problem;
 * GetSecurityName and GetCode then give the accepted texts. The texts are held as CP1252 bytes and
 * converted on their way into and out of the controls. OK and Cancel both close the browser window
 * that OnSuggestions may have opened.
 */
#include "database/name_code_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "database/name_code_entry.h"
#include "database/program_functions.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/endable_message_box.h"
#include "pricedata/cpdcurve.h"

namespace {

constexpr const char* kCaption = "Input Name and Code";

} // namespace

CNameCodeDlg::CNameCodeDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, kCaption)
{
    m_prompt = new wxStaticText(this, PromptId, wxString());
    m_name = new wxTextCtrl(this, NameId, wxString(), wxDefaultPosition, wxSize(280, -1));
    m_code = new wxTextCtrl(this, CodeId);
    m_code->SetMaxLength(CPDCurve::MaximumCodeLength());
    m_suggestions = new wxButton(this, SuggestionsId, "Suggestions...");
    m_alternative = new wxCheckBox(this, AlternativeSourceId, "Use alternative suggestions source");

    auto* grid = new wxFlexGridSizer(2, 6, 6);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "Name:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_name, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Code:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_code, 1, wxEXPAND);
    auto* suggestions = new wxBoxSizer(wxHORIZONTAL);
    suggestions->Add(m_suggestions, 0, wxRIGHT, 8);
    suggestions->Add(m_alternative, 0, wxALIGN_CENTER_VERTICAL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_prompt, 0, wxEXPAND | wxALL, 8);
    sizer->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(suggestions, 0, wxALL, 8);
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);

    // These handlers do not skip the event, so the dialog's default closing does not run and OnOK
    // can keep it open.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSuggestions(); }, SuggestionsId);
    m_name->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (m_showSuggestions && !m_suggestionsDisabled)
            m_suggestions->Enable(!m_name->GetValue().empty());
    });
}

// A null name keeps the earlier text, but the lock is taken over in either case.
void CNameCodeDlg::SetSecurityName(const char* name, bool locked)
{
    if (name)
        m_nameText = name;
    m_nameLocked = locked;
}

void CNameCodeDlg::SetPrompt(const char* text)
{
    if (text)
        m_promptText = text;
}

void CNameCodeDlg::SetCaption(const char* text)
{
    if (text)
        m_caption = text;
}

int CNameCodeDlg::ShowModal()
{
    Prepare();
    const int result = wxDialog::ShowModal();
    // The position is saved after OK and Cancel alike.
    m_position.CaptureCurrent();
    m_position.Save();
    return result;
}

void CNameCodeDlg::Prepare()
{
    // ChangeValue sends no text event, so the handler bound in the constructor does not run; the
    // Suggestions button is set below from m_nameText instead.
    m_name->ChangeValue(FromCp1252(m_nameText));
    if (!m_promptText.empty())
        m_prompt->SetLabel(LabelFromCp1252(m_promptText));
    if (!m_caption.empty())
        SetTitle(FromCp1252(m_caption));
    m_suggestions->Show(m_showSuggestions);
    m_alternative->Show(m_showSuggestions);
    m_suggestions->Enable(m_showSuggestions && !m_suggestionsDisabled && !m_nameText.empty());
    m_alternative->Enable(m_showSuggestions && !m_suggestionsDisabled);
    m_name->Enable(!m_nameLocked);
    (m_nameLocked ? m_code : m_name)->SetFocus();
    Layout();
    // The fit comes after the prompt is set and the suggestions are shown or hidden, since both
    // change the size needed.
    GetSizer()->Fit(this);
    m_position.Init(this, kKelvaneSettingsKey, "NameCodeDlg");
}

void CNameCodeDlg::OnSuggestions()
{
    // Read from the control, because m_nameText does not follow the typing.
    const std::string name = ToCp1252(m_name->GetValue());
    if (!name.empty())
        ShowCodeSuggestionsPage(false, name.c_str(), 1, this, m_alternative->GetValue());
}

void CNameCodeDlg::OnOK()
{
    // Stored before the check, so after a refused OK followed by Cancel the getters return these
    // texts; the result of ShowModal tells whether they were accepted.
    m_nameText = ToCp1252(m_name->GetValue());
    m_codeText = ToCp1252(m_code->GetValue());
    switch (CheckNameCodeEntry(m_nameText, m_codeText)) {
    case NameCodeProblem::Name:
        m_name->SetFocus();
        return;
    case NameCodeProblem::UnsafeCode:
        EndableMessageBox(kUnsafeCodeMessage, GetTitle(), wxOK | wxICON_EXCLAMATION, this);
        // GTK gives the focus back to where it was once the box has gone.
        CallAfter([this] { m_code->SetFocus(); });
        return;
    case NameCodeProblem::Code:
        m_code->SetFocus();
        return;
    case NameCodeProblem::None:
        break;
    }
    CloseWebBrowserWindow();
    EndModal(wxID_OK);
}

void CNameCodeDlg::OnCancel()
{
    CloseWebBrowserWindow();
    EndModal(wxID_CANCEL);
}
