/*
 * Asks for a folder and a sub-folder option, keeping the OK button in step with the folder text.
 * Typing, leaving the box and browsing all end in UpdateOk, which copies the box into m_choice and
 * lets that decide whether OK may be pressed. OnOk reads the controls once more, so the getters
 * return what was on screen when the dialog closed.
 */
#include "database/create_db_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "database/database_host.h"
#include "database/dialog_button_row.h"
#include "foundation/ui/cp1252_text.h"
#include "shell/help_requests.h"

CCreateDBDlg::CCreateDBDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Create Database From Data Files")
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, "Folder containing data files:"), wxSizerFlags().Border());
    auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
    m_folderEdit = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(320, -1));
    folderRow->Add(m_folderEdit, wxSizerFlags(1).CenterVertical());
    auto* browse = new wxButton(this, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    folderRow->Add(browse, wxSizerFlags().CenterVertical().Border(wxLEFT));
    column->Add(folderRow, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT));
    m_subfolders = new wxCheckBox(this, wxID_ANY, "Search for data files in subfolders");
    m_subfolders->SetValue(true);
    column->Add(m_subfolders, wxSizerFlags().Border());
    auto* help = new wxButton(this, wxID_HELP, "&Help");
    m_ok = AddButtonRowAndFit(this, column, help);

    // The box starts empty, and no text event has come yet to run UpdateOk.
    m_ok->Disable();
    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(); });
    // OK follows the text as it is typed, and again when the box loses the focus.
    m_folderEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateOk(); });
    m_folderEdit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        UpdateOk();
        // The text control needs the focus event for its own handling too.
        event.Skip();
    });
    m_ok->Bind(wxEVT_BUTTON, &CCreateDBDlg::OnOk, this);
    BindHelpTopic(*this, "/KelvaneHtmlHelpFiles/createdatabase.html");
    CentreOnParent();
}

void CCreateDBDlg::UpdateOk()
{
    m_choice.SetFolder(ToCp1252(m_folderEdit->GetValue()));
    m_ok->Enable(m_choice.OkEnabled());
}

void CCreateDBDlg::Browse()
{
    // A second call while the folder chooser is open returns at once instead of opening another.
    if (m_browsing)
        return;
    m_browsing = true;
    std::string folder = CreateDbChoice::BrowseStartFolder();
    if (GetDatabaseHost().BrowseForFolder(this, "Select Folder Containing Data Files", &folder)) {
        m_choice.FolderChosen(folder);
        // ChangeValue sends no wxEVT_TEXT, hence the UpdateOk call below. It must come before that
        // call, which overwrites the folder in m_choice with the box's text.
        m_folderEdit->ChangeValue(FromCp1252(folder));
    }
    UpdateOk();
    m_browsing = false;
}

void CCreateDBDlg::OnOk(wxCommandEvent&)
{
    m_choice.SetFolder(ToCp1252(m_folderEdit->GetValue()));
    m_choice.SetSearchSubfolders(m_subfolders->GetValue());
    // With an empty folder the dialog simply stays open.
    if (m_choice.OkEnabled())
        EndModal(wxID_OK);
}
