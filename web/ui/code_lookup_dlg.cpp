/*
 * Builds the look-up dialog in one of two layouts and passes what the user types to the
 * page-opening functions. The code box and its button exist only in the downloader's variant, so
 * m_code is null in the other and the shared methods test it first. Both buttons follow the text
 * of their boxes through UpdateButtons, and a look-up that fails ends in ShowFailure with the
 * dialog still open.
 */
#include "web/ui/code_lookup_dlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/endable_message_box.h"

namespace {

constexpr int kMaxCode = 27;

} // namespace

CCodeLookupDlg::CCodeLookupDlg(
    wxWindow* parent, Variant variant, CodeLookupContext context, const std::string& name, const std::string& code)
    : wxDialog(parent, wxID_ANY, kCodeLookupCaption)
    , m_variant(variant)
    , m_context(std::move(context))
{
    const bool downloader = variant == Variant::Downloader;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(3, 6, 6);
    grid->AddGrowableCol(1);
    m_name = new wxTextCtrl(this, NameId, FromCp1252(name), wxDefaultPosition, wxSize(260, -1), wxTE_PROCESS_ENTER);
    wxArrayString countries;
    // The look-ups receive the position and not the label: 0 is "UK" and 1 is "ANY" or "US" by
    // variant, so the order of these entries matters.
    countries.Add("UK");
    countries.Add(downloader ? "ANY" : "US");
    m_country = new wxChoice(this, CountryId, wxDefaultPosition, wxDefaultSize, countries);
    m_country->SetSelection(0);
    m_lookupName = new wxButton(this, LookupNameId, downloader ? "Lookup &Name" : "Lookup");
    if (downloader) {
        sizer->Add(new wxStaticText(this, wxID_ANY,
                       "Input security name or code (symbol) and then press the  appropriate lookup button:"),
            0, wxALL, 8);
        grid->Add(new wxStaticText(this, wxID_ANY, "Name:"), 0, wxALIGN_CENTER_VERTICAL);
    } else {
        sizer->Add(new wxStaticText(this, wxID_ANY, "Find the code (symbol) for a security"), 0, wxALL, 8);
        grid->Add(new wxStaticText(this, wxID_ANY, "Security name:"), 0, wxALIGN_CENTER_VERTICAL);
    }
    grid->Add(m_name, 1, wxEXPAND);
    grid->Add(m_lookupName, 0, wxEXPAND);
    if (downloader) {
        // SetMaxLength limits what the user types, not text set by the program, so the starting
        // code is cut to the same length here.
        m_code = new wxTextCtrl(this, CodeId, FromCp1252(code.substr(0, kMaxCode)));
        m_code->SetMaxLength(kMaxCode);
        m_lookupCode = new wxButton(this, LookupCodeId, "Lookup &Code");
        grid->Add(new wxStaticText(this, wxID_ANY, "Code:"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_code, 1, wxEXPAND);
        grid->Add(m_lookupCode, 0, wxEXPAND);
    }
    grid->Add(new wxStaticText(this, wxID_ANY, "Country:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_country);
    sizer->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALIGN_RIGHT | wxALL, 8);
    SetSizerAndFit(sizer);

    m_name->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateButtons(); });
    m_name->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { LookupName(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { LookupName(); }, LookupNameId);
    if (m_code) {
        m_code->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateButtons(); });
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { LookupCode(); }, LookupCodeId);
    }
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
    // The starting texts were set before the handlers were bound, so the buttons need this first
    // update to match them.
    UpdateButtons();
}

void CCodeLookupDlg::UpdateButtons()
{
    m_lookupName->Enable(!m_name->GetValue().empty());
    if (m_code)
        m_lookupCode->Enable(!m_code->GetValue().empty());
}

void CCodeLookupDlg::LookupName()
{
    const std::string name = ToCp1252(m_name->GetValue());
    // Enter in the name box comes here without passing through the button, so an empty name must
    // be stopped here as well.
    if (name.empty())
        return;
    std::string problem;
    if (!ShowCodeLookupPage(m_context, name.c_str(), m_country->GetSelection(), &problem))
        ShowFailure(problem);
}

void CCodeLookupDlg::LookupCode()
{
    const std::string code = m_code ? ToCp1252(m_code->GetValue()) : std::string();
    // An empty code, or a dialog without a code box, does nothing and shows no message.
    // ShowQuotePage returns only success or failure, so there is no problem text to pass on.
    if (!code.empty() && !ShowQuotePage(m_context, code.c_str(), m_country->GetSelection()))
        ShowFailure({});
}

void CCodeLookupDlg::ShowFailure(const std::string& problem)
{
    EndableMessageBox(FromCp1252(CodeLookupFailedText(problem)), kCodeLookupCaption, wxOK | wxICON_EXCLAMATION, this);
}

void CCodeLookupDlg::OnCancel()
{
    // A modal dialog must end its loop so that ShowModal returns to the caller, who then disposes
    // of it; a modeless one has no such caller and destroys itself.
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Destroy();
}
