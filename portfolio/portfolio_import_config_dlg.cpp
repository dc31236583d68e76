/*
 * Builds the import dialog and keeps its controls in step with m_config, which holds the values
 * the caller reads through Config(). Input flows from control to m_config through the event
 * handlers, and ShowPaths carries both paths back after a load or a browse. The dialog makes no
 * decision about the names itself: OnOk acts on the answer of CheckOk and closes only when nothing
 * is missing and no overwrite was refused.
 */
#include "portfolio/portfolio_import_config_dlg.h"

#include <filesystem>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/endable_message_box.h"

CPortfolioImportConfigDlg::CPortfolioImportConfigDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Import QIF File to Kelvane Portfolio")
{
    // Must come before the controls are filled: the check box and both path fields take their
    // first values from m_config.
    m_config.Load();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "QIF file to import:"), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    auto* sourceRow = new wxBoxSizer(wxHORIZONTAL);
    m_source = new wxTextCtrl(this, IDC_SOURCE, "", wxDefaultPosition, wxSize(420, -1), wxTE_READONLY);
    sourceRow->Add(m_source, 1, wxEXPAND);
    sourceRow->Add(
        new wxButton(this, IDC_BROWSE, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0, wxLEFT, 4);
    sizer->Add(sourceRow, 0, wxEXPAND | wxALL, 10);
    sizer->Add(
        new wxStaticText(this, wxID_ANY, "Destination Kelvane portfolio name:"), 0, wxLEFT | wxRIGHT, 10);
    m_destination = new wxTextCtrl(this, IDC_DESTINATION, "");
    sizer->Add(m_destination, 0, wxEXPAND | wxALL, 10);
    m_addCash = new wxCheckBox(this, IDC_ADD_CASH,
        "Add automatic cash transactions for security buys (debits) and sells (deposits)");
    m_addCash->SetValue(m_config.AddCashRecords());
    sizer->Add(m_addCash, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(sizer);
    ShowPaths();

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); }, IDC_BROWSE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_config.SetAddCashRecords(m_addCash->GetValue()); },
        IDC_ADD_CASH);
    // Each edit reaches m_config at once, so CheckOk judges the name as it now reads. A typed name
    // lasts until the next browse, when SetSource makes the destination again.
    m_destination->Bind(wxEVT_TEXT,
        [this](wxCommandEvent&) { m_config.SetDestination(ToCp1252(m_destination->GetValue())); });
    CentreOnParent();
}

void CPortfolioImportConfigDlg::ShowPaths()
{
    // ChangeValue raises no wxEVT_TEXT, so filling the fields does not run the destination's
    // handler and write the same text back into m_config.
    m_source->ChangeValue(FromCp1252(m_config.Source()));
    m_destination->ChangeValue(FromCp1252(m_config.Destination()));
}

void CPortfolioImportConfigDlg::OnBrowse()
{
    const std::filesystem::path last(m_config.Source());
    wxFileDialog dialog(this, "Specify QIF File to Import", FromCp1252(last.parent_path().string()),
        FromCp1252(last.filename().string()), "QIF Files (*.qif)|*.qif;*.QIF|All Files (*.*)|*",
        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return;
    m_config.SetSource(ToCp1252(dialog.GetPath()));
    ShowPaths();
}

// This handler takes the place of the dialog's own OK handling, so each early return leaves the
// window open with the focus on the field to correct.
void CPortfolioImportConfigDlg::OnOk()
{
    switch (m_config.CheckOk()) {
    case PortfolioImportConfig::OkCheck::NeedDestination:
        m_destination->SetFocus();
        return;
    case PortfolioImportConfig::OkCheck::NeedSource:
        m_source->SetFocus();
        return;
    case PortfolioImportConfig::OkCheck::AskOverwrite:
        if (EndableMessageBox("The destination file already exists (" + FromCp1252(m_config.Destination())
                    + ")\nDo you want to overwrite it?",
                GetTitle(), wxYES_NO | wxICON_QUESTION, this)
            != wxYES) {
            // The caret goes before the extension, where a new name is typed.
            m_destination->SetFocus();
            // The 4 is the length of ".kvp": in "Main.kvp" the last position is 8 and the caret
            // lands at 4, after "Main". A name shorter than four characters puts it at 0.
            m_destination->SetInsertionPoint(std::max<long>(m_destination->GetLastPosition() - 4, 0));
            return;
        }
        break;
    case PortfolioImportConfig::OkCheck::Accept:
        break;
    }
    EndModal(wxID_OK);
}
