// The main frame's menu and toolbar commands and the work other programs ask of it.
#include "app/main_frame.h"

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include <wx/docview.h>

#include "app/about_dlg.h"
#include "app/code_lookup_command.h"
#include "app/command_ids.h"
#include "app/company_information.h"
#include "app/data_folder_explorer.h"
#include "app/inactive_security_picker.h"
#include "app/kelvane_app.h"
#include "app/preferences_sheet.h"
#include "app/pulldock_launcher.h"
#include "app/security_deletion.h"
#include "app/type_ahead_keys.h"
#include "app/update_deferral.h"
#include "app/version_checks.h"
#include "charts/chart_globals.h"
#include "charts/cust_doc_manager.h"
#include "charts/displayed_chart_list.h"
#include "charts/kelvane_doc.h"
#include "charts/kelvane_view.h"
#include "charts/market_breadth_commands.h"
#include "database/cata_suggest_dlg.h"
#include "database/downloader_folders.h"
#include "database/information_reports.h"
#include "database/manual_input_select_dlg.h"
#include "database/price_lookup_dlg.h"
#include "database/select_companies_dlg.h"
#include "database/update_drivers.h"
#include "database/web_update.h"
#include "foundation/atomic_file.h"
#include "foundation/data_folder_layout.h"
#include "foundation/desktop_programs.h"
#include "foundation/dlg_showing_indicator.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/desktop_opener.h"
#include "foundation/ui/endable_message_box.h"
#include "monitoring/alert_checks.h"
#include "monitoring/code_list_dlg.h"
#include "monitoring/reports.h"
#include "portfolio/portfolio_manager_dlg.h"
#include "portfolio/qif_import.h"
#include "platform/program_ending.h"
#include "pricedata/cpdcurve.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/help_viewer.h"
#include "shell/preferences_dlg.h"
#include "shell/program_services.h"
#include "shell/settings_table.h"
#include "shell/web_address.h"
#include "web/web_settings.h"

namespace {

constexpr const char* kProgramCaption = "Kelvane";
constexpr const char* kScheduledUpdateStarted = "Scheduled data update started...";

// How the program's end cut short what it was doing.
std::string ProgramEndingCause()
{
    const std::string signal = platform::ProgramEndingSignalName();
    if (!signal.empty())
        return "Kelvane was ended by " + signal;
    return platform::IsProgramEnding() ? "Kelvane was told to quit" : "Kelvane was closed";
}

// A desktop tool that did not start: the user is told what is missing and how to get it.
void ExplainProblem(const std::string& problem, wxWindow* owner)
{
    if (!problem.empty())
        EndableMessageBox(FromCp1252(problem), kProgramCaption, wxOK | wxICON_INFORMATION, owner);
}

// Whether the downloader can be found, looked up again at most every two
// seconds: the toolbar asks each time the program idles.
bool DownloaderFound()
{
    using Clock = std::chrono::steady_clock;
    static Clock::time_point checked;
    static bool found = false;
    const Clock::time_point now = Clock::now();
    if (checked == Clock::time_point() || now - checked > std::chrono::seconds(2)) {
        char path[512];
        found = FindPulldockExecutable(path, sizeof path);
        checked = now;
    }
    return found;
}

} // namespace

void CMainFrame::BindCommands()
{
    const auto on = [this](int id, auto handler) { BindCommand(id, handler); };

    on(cmd::AppExit, [this] { Close(false); });
    on(cmd::About, [this] {
        CAboutDlg dialog(this);
        dialog.ShowModal();
    });
    on(cmd::Calculator, [this] { ExplainProblem(StartCalculatorOrExplain(), this); });
    on(cmd::Explorer, [] { ExploreDataFolder(); });
    on(cmd::Notepad, [this] { OpenNotes(); });
    on(cmd::PortfolioManager, [this] { OpenPortfolioManager(); });
    on(cmd::PortfoliosManager, [this] { OpenPortfoliosManager(); });
    on(cmd::WatchList, [this] { OpenWatchList(); });
    on(cmd::DetailedSecurityList, [this] { OpenDetailedList(); });
    on(cmd::ShowMessageWindow, [this] { ShowLogWindow(); });
    on(cmd::PriceLookUp, [] { ShowPriceLookupDialog(); });
    on(cmd::GoldenCrossReport, [] { ShowGoldenCrossReport(); });
    on(cmd::DataReport, [this] { ShowDataReport(this); });
    on(cmd::StopLossCheck, [this] {
        if (!::RunStopLossCheck(true, 0))
            EndableMessageBox(
                "There are currently no stop loss warnings.", "Stop Loss Warnings Check", wxOK, this);
    });
    on(cmd::AlertsCheck, [this] {
        if (!::RunAlertCheck(true, 0))
            EndableMessageBox("There are currently no alerts.", "Alerts Check", wxOK, this);
    });
    on(cmd::ImportPortfolio, [this] {
        std::string file;
        if (ImportQIFPortfolios(this, file))
            OpenPortfolioManagerFile(file.c_str());
    });
    on(cmd::MoveInactiveShares, [this] { MoveInactiveShares(); });
    on(cmd::CreateDatabaseFromFiles, [this] { CreateDatabaseFromDataFiles(this); });
    on(cmd::EditDatabase, [this] { EditDatabase(); });
    on(cmd::UpdateFromLocalFiles, [this] { OnUpdateLocalFiles(); });
    on(cmd::UpdateWorkingList, [this] { OnUpdateWorkingList(); });
    on(cmd::EditWorkingList, [this] { OnEditWorkingList(); });
    BindCommand(cmd::RunDownloader, [this] { RunDownloader(""); }, DownloaderFound);
    on(cmd::ContactSupport, [this] { ContactSupport(); });
    on(cmd::GoToWebsite, [this] {
        OpenWithDesktopOrTell(MakerPageAddress(GetServerHostName(), ""), "the web site", kProgramCaption);
    });
    // The document manager's two ways of opening charts: from the security
    // selection (the chart view's Ctrl key combinations ask for it too) and from a file.
    const auto forward = [this, &on](int id, int managerId) {
        on(id, [this, managerId] {
            wxCommandEvent command(wxEVT_MENU, managerId);
            GetDocumentManager()->ProcessEvent(command);
        });
    };
    forward(cmd::FileOpen, wxID_NEW);
    forward(cmd::MsgNewChart, wxID_NEW);
    forward(cmd::OpenChartFromFile, wxID_OPEN);
    // With a chart active the command is the chart's own, so Preview shows on it.
    on(cmd::Preferences, [this] { RunPreferencesSheet(this, GetActiveChartView() == nullptr); });
    on(cmd::DataPreferences, [this] {
        thePreferences.SetStartPage(CPreferencesDlg::GetDataPageIndex());
        RunPreferencesSheet(this, true);
    });
    on(cmd::DisplayInactive, [this] { DisplayInactiveSecurity(); });
    BindCommand(
        cmd::FurtherInformation, [this] { ShowActiveChartInformation(); },
        [this] { return ActiveChartSecurity() != nullptr; });
    on(cmd::ManualDataInput, [this] {
        CManualInputSelectDlg dialog(this);
        dialog.ShowModal();
    });
    on(cmd::CodeLookup, [] { RunCodeLookupDialog(nullptr); });
    on(cmd::UpdateViaCitifeed, [this] {
        if (UpdateDatabaseViaCitifeed(this) != 0)
            RunChecksAfterDataUpdate(0);
    });
    on(cmd::CheckForUpdates, [this] { CheckForSoftwareUpdates(this); });
    // The help pages have no index or search of their own: all three open the contents.
    for (int id : { cmd::HelpContents, cmd::HelpIndex, cmd::HelpSearch })
        on(id, [] { ShowHelpIndex(); });
    // With a chart active its view answers first and adds a pane; without one the curve opens as a chart.
    for (int id : MarketBreadthCommandIds())
        on(id, [id] { RunMarketBreadthCommand(nullptr, id, false); });

    BindChartCommands();

    for (const ToolBarInfo& bar : MainFrameToolBars()) {
        Bind(wxEVT_MENU, &CMainFrame::OnViewToolBar, this, bar.id);
        Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateViewToolBar, this, bar.id);
    }
    // Every item and button answers whether it is available: the tiling of
    // windows shown as tabs has no handler and is greyed.
    std::set<int> shown { cmd::WindowCascade, cmd::WindowTileHorizontally, cmd::WindowTileVertically };
    for (const auto& [id, available] : m_commands)
        shown.insert(id);
    for (const ToolBarInfo& bar : MainFrameToolBars())
        for (const ToolBarButton& button : bar.buttons)
            if (button.id)
                shown.insert(button.id);
    for (int id : shown)
        Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateCommand, this, id);
    Bind(wxEVT_MENU, &CMainFrame::OnViewStatusBar, this, cmd::ViewStatusBar);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateViewStatusBar, this, cmd::ViewStatusBar);
}

void CMainFrame::BindCommand(int id, std::function<void()> handler, std::function<bool()> available)
{
    Bind(
        wxEVT_MENU, [handler = std::move(handler)](wxCommandEvent&) { handler(); }, id);
    m_commands[id] = std::move(available);
}

void CMainFrame::OnUpdateCommand(wxUpdateUIEvent& event)
{
    event.Enable(IsCommandAvailable(event.GetId()));
}

bool CMainFrame::IsCommandAvailable(int id) const
{
    const auto command = m_commands.find(id);
    return command != m_commands.end() && (!command->second || command->second());
}

void CMainFrame::OpenNotes()
{
    const CPriceDataList* list = GetPriceDataList();
    if (!list || !list->GetPathToFiles())
        return;
    // The notes begin as an empty file: the opener opens only what is there.
    const std::string notes = DataFolderLayout(list->GetPathToFiles()).NotesPath();
    std::error_code error;
    if (!std::filesystem::exists(notes, error))
        WriteFileAtomically(notes, "");
    OpenWithDesktopOrTell(notes, "the notes", kProgramCaption);
}

void CMainFrame::ContactSupport()
{
    OpenWithDesktopOrTell(
        MakerPageAddress(GetServerHostName(), "feedbacksupport.html"), "the support page", kProgramCaption);
}

void CMainFrame::MoveInactiveShares()
{
    if (EndableMessageBox(
            "This will move shares that have not been listed for the last 20 days to a separate "
            "database.\nContinue?",
            GetKelvaneApp() ? GetKelvaneApp()->GetApplicationName() : "Kelvane", wxYES_NO | wxICON_QUESTION,
            this)
        != wxYES)
        return;
    SetStatusMessage("Moving no longer listed shares to separate database...");
    if (RemoveNoLongerListedAndStore(0) == 0)
        EndableMessageBox("None were moved.", "Kelvane", wxOK, this);
    SetStatusMessage("Done");
}

void CMainFrame::EditDatabase()
{
    CSelectCompaniesDlg dialog(this);
    dialog.SetCaption("Select Securities to Delete");
    dialog.DisableAddMoreSecurities();
    dialog.ShowDeleteFromWorkingListCheck();
    if (dialog.ShowModal() != wxID_OK)
        return;
    std::vector<DeletionChoice> chosen;
    for (int i = 0; i < dialog.GetSelectionCount(); ++i) {
        const char* code = dialog.GetSelectedCodeAt(i);
        chosen.push_back({ code ? code : "", dialog.IsSelectedManualDataAt(i) == 1 });
    }
    if (chosen.empty()
        || EndableMessageBox(
               wxString::FromAscii(DeleteSecuritiesQuestion(static_cast<int>(chosen.size())).c_str()),
               "Deleting Securities from Database", wxYES_NO | wxICON_QUESTION, this)
            != wxYES)
        return;
    const DeletionResult result = DeleteChosenSecurities(chosen, [](const std::string& code) {
        if (!DeleteAllDataForCode(code.c_str(), 0))
            return false;
        DisplayedChartList::Forget(code);
        return true;
    });
    if (result.deleted == 0)
        return;
    if (dialog.GetDeleteFromWorkingList()) {
        std::vector<std::string> codes;
        for (const DeletionChoice& choice : chosen)
            codes.push_back(choice.code);
        RemoveFromWorkingList(codes);
    }
    RefreshAllViews();
}

void CMainFrame::OnUpdateLocalFiles()
{
    // An old downloader's files are still applied: the user is only warned.
    if (!IsPulldockCompatible())
        EndableMessageBox("You do not have a compatible version of Pulldock installed", "Incompatible Pulldock",
            wxOK | wxICON_EXCLAMATION, this);
    if (ApplyUpdateFiles() > 0)
        RunChecksAfterDataUpdate(0);
}

void CMainFrame::OnUpdateWorkingList()
{
    // Prices fetched again as the database holds them are no update.
    const long long changedBefore = GetPriceDaysChanged();
    RunWebUpdateGreyingDataBar(true);
    if (GetPriceDaysChanged() > changedBefore) {
        RefreshViewsAfterDataUpdate();
        RunChecksAfterDataUpdate(0);
    }
}

void CMainFrame::OnEditWorkingList()
{
    RunDownloader("/EDT_WORKING_SCRTY_LIST");
}

void CMainFrame::RunWebUpdateGreyingDataBar(bool includeToday)
{
    const CUpdateRunScope updating;
    SetUpdateRunning(true);
    GreyDataBarButtons(true);
    m_toolBars[kDataBar]->Enable(false);
    UpdateDatabaseFromWeb(this, includeToday ? 1 : 0);
    m_toolBars[kDataBar]->Enable(true);
    GreyDataBarButtons(false);
    SetUpdateRunning(false);
}

static_assert(CataSuggestDlg::kImportQifCommand == cmd::ImportPortfolio);

bool CMainFrame::ShowDataSuggestions()
{
    CataSuggestDlg dialog(this);
    return dialog.ShowModal() == wxID_OK;
}

bool CMainFrame::RunDownloader(const char* commandSwitch)
{
    // A running downloader is signalled instead, which also returns false.
    if (RunPulldock(commandSwitch && *commandSwitch ? commandSwitch : nullptr) || IsPulldockRunning())
        return true;
    AddTimedLogMessage("The data downloader (Pulldock) could not be started.");
    return false;
}

int CMainFrame::ApplyHandedOverFiles()
{
    int days = 0;
    RunHandOver([&] { days = ApplyUpdateFiles(); });
    return days;
}

void CMainFrame::RunHandOver(const std::function<void()>& work, bool unattended)
{
    // The files wait for the next update: a program being ended applies nothing.
    if (platform::IsProgramEnding())
        return;
    CKelvaneApp* app = GetKelvaneApp();
    std::optional<UnattendedScope> nobodyThere;
    if (unattended || m_scheduledUpdates > 0
        || (app && (app->WasStartedByPulldock() || app->WasStartedBySchedule())))
        nobodyThere.emplace();
    work();
}

int CMainFrame::ApplyUpdateFiles(UpdateRequest request)
{
    const CUpdateRunScope updating;
    return UpdateDatabaseFromLocalFiles(this, request);
}

int CMainFrame::RunChecksAfterDataUpdate(int autoCloseSeconds)
{
    return ::RunChecksAfterDataUpdate(autoCloseSeconds);
}

// The check windows close themselves as if OK was pressed: nobody may be there to do it.
void CMainFrame::CloseCheckWindows()
{
    for (wxWindow* window : wxTopLevelWindows) {
        const wxString title = window->GetLabel();
        if (title == "Stop Loss Warnings" || title == "Alerts")
            window->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_BUTTON, wxID_OK));
    }
}

void CMainFrame::OnScheduledUpdate()
{
    if (ProgramServices* services = GetProgramServices())
        services->SetScheduledUpdateMode(true);
    CloseCheckWindows();
    m_scheduledUpdateBegun = true;
    ++m_scheduledUpdates;
    int type = 0;
    GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "SchedUpdateType", &type);
    const bool viaDownloader = type != 2;
    // The downloader goes first: showing the message window (a long history
    // to replay) must not hold up the unattended update.
    const bool downloading = viaDownloader && RunDownloader("/DL_UPDT");
    SetStatusMessage(kScheduledUpdateStarted);
    AddTimedLogMessage(kScheduledUpdateStarted);
    if (!viaDownloader) {
        wxCommandEvent citifeed(wxEVT_MENU, cmd::UpdateViaCitifeed);
        ProcessWindowEvent(citifeed);
        EndScheduledUpdate(nullptr);
    } else if (!downloading) {
        EndScheduledUpdate("the data downloader could not be started");
    }
    // Otherwise it ends when the downloader hands its files over or says it has none.
}

// Unattended work (checks that e-mail and close themselves) is for the
// scheduled updates only: a later check from the menu is the user's own. Each
// request ends with its own line, the oldest first. Once the program is being
// ended, that is what ended the update, whichever step noticed it.
void CMainFrame::EndScheduledUpdate(const char* why)
{
    if (m_scheduledUpdates == 0)
        return;
    if (--m_scheduledUpdates == 0)
        if (ProgramServices* services = GetProgramServices())
            services->SetScheduledUpdateMode(false);
    const std::string cause = platform::IsProgramEnding() ? ProgramEndingCause() : why ? why : "";
    const std::string ending = cause.empty() ? std::string("Scheduled data update finished.")
                                             : "Scheduled data update ended: " + cause + ".";
    AddTimedLogMessage(ending.c_str());
    // The status bar stops saying that an update runs; what the update said there itself stays.
    if (m_scheduledUpdates == 0 && m_statusMessage == kScheduledUpdateStarted)
        SetStatusMessage(ending.c_str());
}

// A program started by the schedule writes its output to the launcher's log,
// which so says how the night ended.
void CMainFrame::EndScheduledUpdatesWithTheProgram()
{
    const std::string cause = ProgramEndingCause();
    // Started by the schedule and ended in its start-up, before the update
    // began: that night's update ends here too.
    const CKelvaneApp* app = GetKelvaneApp();
    if (!m_scheduledUpdateBegun && app && app->WasStartedBySchedule()) {
        m_scheduledUpdateBegun = true;
        ++m_scheduledUpdates;
    }
    while (m_scheduledUpdates > 0)
        EndScheduledUpdate(cause.c_str());
}

void CMainFrame::OnUpdateFilesReady(bool unattended)
{
    // A scheduled update waiting takes any hand-over as its own; files nobody
    // waited for that bring nothing need no word.
    const UpdateRequest request
        = unattended && m_scheduledUpdates == 0 ? UpdateRequest::Unasked : UpdateRequest::HandedOver;
    RunHandOver([this, request] {
        // Files that brought no new price end a night as well as new ones: the
        // checks after them would only repeat, and e-mail, the last warnings.
        if (ApplyUpdateFiles(request) <= 0) {
            const bool applied = GetFilesAppliedByLastUpdate() > 0;
            EndScheduledUpdate(applied ? nullptr : "no data could be applied from the downloader's files");
            return;
        }
        // Shown windows close themselves: the downloader may have run unattended.
        constexpr int kAutoCloseSeconds = 15;
        if (thePreferences.GetStopLossWarningsAfterDataUpdate())
            ::RunStopLossCheck(true, kAutoCloseSeconds);
        else if (thePreferences.StopLossEmailsEnabled())
            ::RunStopLossCheck(false, kAutoCloseSeconds);
        // Ended during the first check's window, the program runs no other.
        if (platform::IsProgramEnding())
            return;
        if (thePreferences.GetAlertsAfterDataUpdate())
            ::RunAlertCheck(true, kAutoCloseSeconds);
        else if (thePreferences.AlertEmailsEnabled())
            ::RunAlertCheck(false, kAutoCloseSeconds);
        EndScheduledUpdate(nullptr);
    }, unattended);
}

void CMainFrame::OnTypeAheadRequest()
{
    CTypeAhead& typed = m_typeAheadKeys->Typed();
    if (!CSelectCompaniesDlg::IsOpen() && !CDlgShowingIndicator::IsAnyDialogShowing()) {
        CSelectCompaniesDlg dialog(this);
        dialog.SetSingleSelection();
        // Every letter typed until now, those after the first three included.
        dialog.SetInitialFilterText(typed.Request().c_str());
        CKelvaneApp* app = GetKelvaneApp();
        if (dialog.ShowModal() == wxID_OK && *dialog.GetSelectedCode() && app)
            app->OpenDocumentFile(dialog.GetSelectedCode());
    }
    typed.ClearRequest();
}

void CMainFrame::OnKeyTimer(int key)
{
    CKelvaneView* view = GetActiveChartView();
    wxWindow* chart = view ? view->GetFrame() : nullptr;
    if (!chart)
        return;
    if (key == 'i' || key == 'I') {
        const wxWindow* focus = wxWindow::FindFocus();
        const bool focusOnChart = focus && (focus == chart || chart->IsDescendant(const_cast<wxWindow*>(focus)));
        if (focusOnChart)
            ShowActiveChartInformation();
    } else if (key == 'u' || key == 'U') {
        chart->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, cmd::ChartUpdateFromWeb));
    }
}

CKelvaneView* CMainFrame::ActiveChartSecurity() const
{
    CKelvaneView* view = GetActiveChartView();
    const CPDCurve* main = view ? view->GetMainCurve() : nullptr;
    const bool security = main && main->GetCurveType() == PDCT_PRICE && main->GetCode()[0] != '\0';
    return security ? view : nullptr;
}

void CMainFrame::ShowActiveChartInformation()
{
    if (CKelvaneView* view = ActiveChartSecurity())
        ShowCompanyInformation(view->GetMainCurveCode(), view->GetMainCurveName(), this);
}

void CMainFrame::DisplayInactiveSecurity()
{
    std::string code;
    std::string name;
    CPDCurve* curve = nullptr;
    // A chart that does not open leaves the curve with us.
    if (PickInactiveCompany(code, name, &curve) && curve && !OpenCurveAsNewMainChart(curve, name.c_str()))
        CPDCurve::DeletePDCurve(curve);
}

void CMainFrame::RefreshAllViews()
{
    RefreshChartsAfterDataUpdate();
    if (CKelvaneApp* app = GetKelvaneApp())
        app->UpdateAllDocumentViews();
    if (m_pPortfolioManager)
        m_pPortfolioManager->RefreshAll();
    // An open selection dialog shows what an update has just added.
    if (CSelectCompaniesDlg* select = CSelectCompaniesDlg::GetCurrentInstance())
        select->FillList();
    if (m_pDetailedList)
        m_pDetailedList->RefreshList();
}

void CMainFrame::RecreateAdvanceDeclineCurves()
{
    ReCreateMarketCurvesOnCharts(false);
}

void CMainFrame::RecreateHighsLowsCurves()
{
    ReCreateMarketCurvesOnCharts(true);
}

CKelvaneView* CMainFrame::GetActiveChartView() const
{
    auto* child = dynamic_cast<wxDocMDIChildFrame*>(GetActiveChild());
    return child ? dynamic_cast<CKelvaneView*>(child->GetView()) : nullptr;
}
