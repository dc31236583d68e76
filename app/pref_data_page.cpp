/*
 * Lets the user choose the data folder, the download and portfolio options and the account
 * details. The folder buttons hand over to the shared folder-change functions, which get this page
 * as their DataFolderUi and call back into it for the folder dialog, questions, notices and the
 * refresh of the charts. The account fields are stored when they lose the focus, and once more
 * through TransferFromControls. Scheduling and editing the working list are passed on to a dialog
 * and to the main window's menu command.
 */
#include "app/pref_data_page.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/browse_for_folder.h"
#include "app/command_ids.h"
#include "app/data_folder_explorer.h"
#include "charts/chart_globals.h"
#include "database/program_functions.h"
#include "database/schedule_reg_data_updt_dlg.h"
#include "database/update_drivers.h"
#include "foundation/text_copy.h"
#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/endable_message_box.h"
#include "pricedata/price_data_library.h"
#include "shell/program_services.h"

CPrefDataPropertyPage::CPrefDataPropertyPage(CPreferencesSheet& sheet, wxWindow* parent)
    : CPreferencesPage(sheet, parent)
{
    using P = CPreferencesDlg;
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* folder = new wxStaticBoxSizer(wxVERTICAL, this, "Main Data Folder");
    wxWindow* folderBox = folder->GetStaticBox();
    // The box is read-only, so the path changes through the buttons and ShowFolder, not by typing.
    m_folder = new wxTextCtrl(folderBox, kFolderId, FromCp1252(DataFolderToShow(thePreferences)),
        wxDefaultPosition, wxSize(420, -1), wxTE_READONLY);
    folder->Add(m_folder, 0, wxEXPAND | wxALL, 3);
    auto* folderButtons = new wxBoxSizer(wxHORIZONTAL);
    const bool fixed = DataFolderIsFixed(thePreferences);
    const std::pair<int, const char*> kFolderButtons[]
        = { { kChangeId, "&Change..." }, { kUseDefaultId, "Use Default" }, { kExploreId, "Explore &Data Folder..." } };
    for (const auto& [id, label] : kFolderButtons) {
        auto* button = new wxButton(folderBox, id, label);
        // A folder given on the command line cannot be changed here.
        button->Enable(id == kExploreId || !fixed);
        folderButtons->Add(button, 0, wxALL, 3);
    }
    folder->Add(folderButtons);
    // The folder in use may be the sample folder, which "Use Default" does not go back to.
    folder->Add(new wxStaticText(folderBox, kDefaultFolderNoteId,
                    LabelFromCp1252("\"Use Default\" chooses " + DefaultDataFolder())),
        0, wxALL, 3);
    top->Add(folder, 0, wxEXPAND | wxALL, 4);
    // The handlers sit on the page and are told apart by id; a button's command event travels up
    // through its parents until it gets here.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Change(); }, kChangeId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { UseDefault(); }, kUseDefaultId);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { ExploreDataFolder(); }, kExploreId);

    auto* download = new wxStaticBoxSizer(wxVERTICAL, this, "Data Download");
    wxWindow* downloadBox = download->GetStaticBox();
    AddSettingCheck(downloadBox, download, "Download and update &database when program starts",
        P::kDownloadAndUpdateAtProgramStartup);
    auto* downloadButtons = new wxBoxSizer(wxHORIZONTAL);
    downloadButtons->Add(new wxButton(downloadBox, kEditListId, "&Edit Working List of Securities..."), 0, wxALL, 3);
    downloadButtons->Add(
        new wxButton(downloadBox, kScheduleId, "&Schedule a Regular Automatic Data Update..."), 0, wxALL, 3);
    download->Add(downloadButtons);
    top->Add(download, 0, wxEXPAND | wxALL, 4);
    // The Data menu's own command, so both ways start or signal the downloader alike.
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) {
        // Without a top window there is nobody to handle the command, and the click does nothing.
        if (wxWindow* frame = wxTheApp->GetTopWindow()) {
            wxCommandEvent command(wxEVT_MENU, cmd::EditWorkingList);
            frame->GetEventHandler()->ProcessEvent(command);
        }
    }, kEditListId);
    // The download group's button schedules through the downloader, the account group's through the account.
    for (int id : { kScheduleId, kScheduleAccountId }) {
        // The id is captured by value, so the handlers of the two buttons keep their own update
        // type after the loop has ended.
        Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) {
            CScheduleRegDataUpdtDlg dialog(this);
            dialog.SetUpdateType(id == kScheduleId ? 1 : 2);
            dialog.ShowModal();
        }, id);
    }

    auto* account = new wxStaticBoxSizer(wxVERTICAL, this, "Citifeed");
    wxWindow* accountBox = account->GetStaticBox();
    auto* fields = new wxFlexGridSizer(2, 4, 8);
    m_customerId = new wxTextCtrl(accountBox, kCustomerId, FromCp1252(thePreferences.GetCitifeedCustomerId()));
    m_password = new wxTextCtrl(accountBox, kPasswordId, FromCp1252(thePreferences.GetCitifeedPassword()),
        wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
    fields->Add(new wxStaticText(accountBox, wxID_ANY, "Customer ID"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_customerId);
    fields->Add(new wxStaticText(accountBox, wxID_ANY, "Password"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_password);
    account->Add(fields, 0, wxALL, 3);
    // Focus events must be skipped so that the native control can finish its own focus handling.
    m_customerId->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        TakeCustomerId();
        event.Skip();
    });
    m_password->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        TakePassword();
        event.Skip();
    });
    AddSettingCheck(accountBox, account, "This is a Citifeed+ account (OCHLV data)", P::kUsingCitifeedPlusAccount);
    account->Add(new wxButton(accountBox, kScheduleAccountId, "&Schedule a Regular Automatic Data Update..."), 0,
        wxALL, 3);
    account->Add(new wxStaticText(accountBox, wxID_ANY,
                     "Citifeed account details are required if you intend to use 'Update Database Via Citifeed "
                     "Account'"),
        0, wxALL, 3);
    top->Add(account, 0, wxEXPAND | wxALL, 4);

    auto* portfolio = new wxStaticBoxSizer(wxVERTICAL, this, "Portfolio");
    AddSettingCheck(portfolio->GetStaticBox(), portfolio,
        "Download and update securities in a portfolio when &portfolio is opened",
        P::kDownloadAndUpdatePortfolioOnOpening);
    AddSettingCheck(portfolio->GetStaticBox(), portfolio, "Open and update the default portfolio on program start up",
        P::kOpenAndUpdatePortfolioOnProgramStart);
    top->Add(portfolio, 0, wxEXPAND | wxALL, 4);
    SetSizer(top);
}

void CPrefDataPropertyPage::Change()
{
    // The folder function works on a local copy of the shown path. The text box itself is updated
    // through ShowFolder.
    std::string shown = ToCp1252(m_folder->GetValue());
    ChangeDataFolder(thePreferences, &shown, *this);
}

void CPrefDataPropertyPage::UseDefault()
{
    std::string shown = ToCp1252(m_folder->GetValue());
    UseDefaultDataFolder(thePreferences, &shown, *this);
}

void CPrefDataPropertyPage::TakeCustomerId()
{
    const std::string id = ToCp1252(m_customerId->GetValue());
    // An unchanged id is not written again, so merely passing through the field leaves the
    // preferences alone.
    if (id != thePreferences.GetCitifeedCustomerId())
        thePreferences.SetCitifeedCustomerId(id.c_str());
}

void CPrefDataPropertyPage::TakePassword()
{
    const std::string password = ToCp1252(m_password->GetValue());
    // This test also keeps the notice below from appearing for a field the user did not alter,
    // since losing the focus alone brings control here.
    if (password == thePreferences.GetCitifeedPassword())
        return;
    // A refused password is reported but stays in the box, so the user can shorten it. As it still
    // differs from the stored one, the next focus loss or transfer tries again and reports again.
    if (!thePreferences.SetCitifeedPassword(password.c_str()))
        Tell("The password was not stored: a password may have at most 31 characters.");
}

// Catches edits that no focus loss has stored yet. Fields that were already stored compare equal
// and are passed over.
void CPrefDataPropertyPage::TransferFromControls()
{
    TakeCustomerId();
    TakePassword();
}

// Returns false when the dialog gives no folder, and *folder is then left as it was. It is
// overwritten after a successful choice.
bool CPrefDataPropertyPage::ChooseFolder(std::string* folder)
{
    // Zero-filled, so the buffer is a valid empty string even before a path is put into it.
    char chosen[512] = {};
    CopyTextIfFits(*folder, chosen, sizeof chosen);
    if (!BrowseForFolder(this, "Specify New Main Data Folder", chosen, sizeof chosen, true, 2))
        return false;
    *folder = chosen;
    return true;
}

void CPrefDataPropertyPage::ShowFolder(const std::string& folder)
{
    // ChangeValue sets the text without sending a text event, unlike SetValue.
    m_folder->ChangeValue(FromCp1252(folder));
}

bool CPrefDataPropertyPage::AskYesNo(const std::string& text, const std::string& title, bool warning)
{
    // A warning makes No the default button, so pressing Enter by reflex does not agree to it. A
    // plain question keeps Yes as the default.
    const long style = warning ? wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION : wxYES_NO | wxICON_QUESTION;
    // Anything but Yes counts as a refusal.
    return EndableMessageBox(FromCp1252(text), FromCp1252(title), style, this) == wxYES;
}

void CPrefDataPropertyPage::Tell(const std::string& text)
{
    EndableMessageBox(FromCp1252(text), "Data", wxOK | wxICON_EXCLAMATION, this);
}

void CPrefDataPropertyPage::ShowDaysOfData(int days)
{
    ShowStatusMessage(DaysOfDataText(days).c_str());
}

// Brings the open charts into line with the data folder now in use. Charts whose security has no
// prices there are closed first and logged one by one, so the update that follows deals with the
// charts that remain.
void CPrefDataPropertyPage::RefreshCharts()
{
    // The folder may come back as null; the message then carries an empty name, as adding a null
    // pointer to a std::string is undefined.
    const char* folder = GetDataDirectory();
    for (const std::string& code : CloseChartsMissingFromDatabase())
        LogUserMessage(("The chart of " + code + " was closed: the data folder " + (folder ? folder : "")
            + " holds no prices for it.")
                           .c_str());
    // With no program services there are no views to reach, and the refresh is skipped.
    if (ProgramServices* services = GetProgramServices()) {
        services->UpdateAllDocumentViews();
        services->RefreshAllViews();
    }
}
