/*
 * Carries the program from its command line to the event loop and down again, and passes the
 * service calls of lower windows on to the main frame and the document manager. OnInit makes the
 * manager and the frame first, then SetUpData claims the data folder before prices are loaded, and
 * the start-up checks come last. When another program holds the folder, m_leftToAnother makes
 * OnRun skip the event loop and OnExit leave the other's record alone. Service calls look the
 * frame up each time, because it may not exist yet or may be gone. The list of open charts is
 * replaced at closing only after ReopenDisplayedCharts has finished.
 */
#include "app/kelvane_app.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <wx/cursor.h>
#include <wx/docview.h>

#include "app/app_startup_services.h"
#include "app/command_ids.h"
#include "app/data_folder_change.h"
#include "app/data_folder_choice.h"
#include "app/first_run_setup.h"
#include "app/main_frame.h"
#include "app/message_window_log.h"
#include "app/program_version.h"
#include "app/splash_wnd.h"
#include "app/tip_window.h"
#include "app/transient_message_window.h"
#include "app/window_snapshot.h"
#include "charts/chart_doc_template.h"
#include "charts/chart_globals.h"
#include "charts/curve_clipboard.h"
#include "charts/cust_doc_manager.h"
#include "charts/displayed_chart_list.h"
#include "charts/kelvane_doc.h"
#include "charts/kelvane_view.h"
#include "database/program_functions.h"
#include "database/update_drivers.h"
#include "foundation/data_folder_claim.h"
#include "foundation/folders.h"
#include "foundation/program_link_file.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/endable_message_box.h"
#include "foundation/ui/settings_store_teller.h"
#include "foundation/ui/toolkit_messages.h"
#include "foundation/ui/ui_thread_handler.h"
#include "platform/messages.h"
#include "platform/process.h"
#include "platform/program_message.h"
#include "pricedata/cpdcurve.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/preferences_dlg.h"
#include "shell/settings_table.h"
#include "web/ui/painting_request_waiter.h"
#include "web/web_settings.h"

namespace {

constexpr char kProgramTag[] = "Kelvane";
constexpr char kSettingsCaption[] = "Kelvane Settings";

// The arguments after the program's own name.
std::vector<std::string> CommandLineArguments(int count, const wxChar* const* values)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.emplace_back(wxString(values[i]).ToStdString());
    return arguments;
}

// What the open-chart list keeps of a chart: its file or its security, and its window.
OpenChartInfo DescribeOpenChart(wxDocument& document)
{
    // Returned as it was made when the document is no chart, has no main curve of type 1, or shows
    // a code the database lacks; SaveAllModified passes such records to Select with the rest.
    OpenChartInfo info;
    auto* chart = dynamic_cast<CKelvaneDoc*>(&document);
    const CPDCurve* main = chart ? chart->GetCurve(0) : nullptr;
    const CPriceDataList* list = GetPriceDataList();
    if (!main || main->GetCurveType() != 1 || !main->GetCode() || !*main->GetCode() || !list
        || !list->CodeExists(main->GetCode()))
        return info;
    info.isDatabaseSecurity = true;
    // ReopenDisplayedCharts hands this key to OpenDocumentFile, which takes a chart file's path as
    // well as a code.
    info.key = chart->IsFileChart() ? chart->GetPathName() : main->GetCode();
    const wxView* view = chart->GetFirstView();
    const wxWindow* frame = view ? view->GetFrame() : nullptr;
    if (auto* child = dynamic_cast<const wxTopLevelWindow*>(frame)) {
        const wxRect rect = child->GetRect();
        // The order is bottom, left, top, right. wxRect's bottom and right are the last pixels
        // inside, so 1 is added to get the edge: a window at left 10 with width 200 has GetRight
        // 209 and is stored as 210. The last number is 3 for a maximized window, else 1.
        info.numbers = { rect.GetBottom() + 1, rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, 0,
            child->IsMaximized() ? 3 : 1 };
    }
    return info;
}

// The first index of the database (a code beginning "^"), else its first security.
std::string FirstIndexCode(const CPriceDataList* list)
{
    // An empty result means there is nothing to open; the caller tests for it.
    if (!list || list->NumberOfCompanies() == 0)
        return {};
    // The database order decides: with the codes ABC, ^X1 and ^X2 the result is ^X1, and with ABC
    // and DEF the loop finds nothing and ABC is used.
    for (int i = 0; i < list->NumberOfCompanies(); ++i)
        if (const char* code = list->GetCode(i); code && code[0] == '^')
            return code;
    const char* code = list->GetCode(0);
    return code ? code : "";
}

// A trouble of the settings store, in a box over the main window.
void ShowSettingsStoreNotice(const std::string& notice)
{
    EndableMessageBox(FromCp1252(notice), kSettingsCaption, wxOK | wxICON_WARNING, wxTheApp->GetTopWindow());
}

} // namespace

CKelvaneApp* GetKelvaneApp()
{
    return dynamic_cast<CKelvaneApp*>(wxApp::GetInstance());
}

CKelvaneApp::CKelvaneApp()
{
    // Registered in the constructor, so that lower windows find the services before OnInit runs.
    // The destructor takes both back, or they would point at a destroyed object.
    SetProgramServices(this);
    SetCurveTipWindowMaker(MakeChartCurveTip);
}

CKelvaneApp::~CKelvaneApp()
{
    SetProgramServices(nullptr);
    SetCurveTipWindowMaker(nullptr);
    // The copied curve goes while the curve library is still whole.
    CurveClipboard::Get().Clear();
}

void CKelvaneApp::ReadCommandLine()
{
    m_commandLine = ParseKelvaneCommandLine(CommandLineArguments(argc, argv));
    m_bScheduledUpdateMode = m_commandLine.startedBySchedule;
    if (!m_commandLine.dataFolder.empty()) {
        // The folder is read back in the form the preferences keep. That string goes into the
        // endpoint name and the link record, and OnExit needs the same one to remove the record.
        // If nothing was kept, the program runs as if no folder had been given.
        thePreferences.SetCommandLineDataFolder(m_commandLine.dataFolder.c_str());
        const char* kept = thePreferences.GetCommandLineDataFolder();
        m_commandLine.dataFolder = kept ? kept : "";
    }
}

// The launcher starts the program with its output going to the user's log,
// tockmereLog.txt: the libraries' warnings (GLib, GTK, dconf without a session
// bus) have no place there, only the program's own lines. Decided before the
// toolkit starts, which warns from its first step.
bool CKelvaneApp::Initialize(int& argc, wxChar** argv)
{
    // Parsed from the parameters, since wxWidgets fills the members argc and argv only after
    // Initialize returns; ReadCommandLine parses them again for the rest of the program.
    WatchToolkitMessages(ParseKelvaneCommandLine(CommandLineArguments(argc, argv)).startedBySchedule);
    return wxApp::Initialize(argc, argv);
}

bool CKelvaneApp::OnInit()
{
    // SetActiveTarget hands back the previous log target, which then belongs to the caller, hence
    // the delete.
    delete wxLog::SetActiveTarget(new MessageWindowLog);
    SetUnattendedBoxLog([](const std::string& line) { LogUserMessage(line.c_str()); });
    PaintWindowsWhileRequestsWait();
    // Caught until the last file is written; once the frame has gone there is nothing left to close.
    m_signals = platform::TerminationSignals::Catch(
        HandleOnUiThread(*this, [this](const platform::ProgramMessage&) {
            if (CMainFrame* frame = GetMainFrame(); frame && !frame->IsBeingDeleted())
                frame->RequestQuit();
        }));
    ReadCommandLine();
    SetAppName(kProgramTag);
    SetStoredApplicationName(kProgramTag);
    char version[64] = {};
    GetProgramVersion(version, sizeof version, nullptr, 0);
    SetWebApplicationName(kProgramTag, version);
    // Set before SetUpData loads the prices, and withdrawn in OnExit only after they are freed.
    SetDatabaseHost(&m_databaseHost);
    m_docManager = std::make_unique<CCustDocManager>();
    RegisterChartDocTemplate(m_docManager.get());
    // At its limit wxDocManager closes the oldest document to make room for a new one; a limit
    // this high keeps open charts from vanishing that way.
    m_docManager->SetMaxDocsOpen(100000);

    auto* frame = new CMainFrame(m_docManager.get(), kProgramTag);
    // GetMainFrame finds the frame through the top window, so the service calls that need the
    // frame do nothing before this line.
    SetTopWindow(frame);
    frame->RestorePlacement();
    CSplashWnd::EnableSplashScreen(true);
    CSplashWnd::ShowSplashScreen(frame);
    // Must come before SetUpData claims the folder: a second program that finds the claim posts
    // its Raise message to this endpoint, and the frame has to be listening by then.
    frame->StartListening(m_commandLine.dataFolder);
    frame->Update();
    // Before the data folder is chosen: it may be a lost setting. Nobody may
    // be there to answer a box at a scheduled start.
    if (m_bScheduledUpdateMode)
        TellSettingsStoreNotices([](const std::string& notice) { LogUserMessage(notice.c_str()); });
    else
        TellSettingsStoreNotices(ShowSettingsStoreNotice, "\n");

    if (!SetUpData()) {
        // Another main program works on this folder: it came forward instead.
        m_leftToAnother = true;
        frame->Destroy();
        // Returning false would make wxWidgets end without calling OnRun and OnExit, and both have
        // work to do here. Destroy has only queued the frame for deletion; OnRun completes it.
        return true;
    }
    CAppStartupServices services(*this, *frame, m_commandLine);
    RunStartupChecks(services.Settings(), services);
    frame->OnStartupFinished();
    SnapshotWhenPainted(*frame);
    return true;
}

bool CKelvaneApp::ChooseDataFolder()
{
    char setting[1024] = "";
    GetMainDataDirectoryFromRegistry(setting, sizeof setting);
    // The leading :: calls the free function, which this method's own name would otherwise hide.
    const DataFolderChoice choice = ::ChooseDataFolder(m_commandLine.dataFolder, setting);
    // The claim comes before SetDataDirectory, so this program does not start working in a folder
    // that another one holds. The endpoint name is built from the folder as given on the command
    // line, not from the chosen one, and so matches what StartListening received.
    if (!ClaimDataFolder(choice.folder, platform::EndpointName({ kProgramTag, m_commandLine.dataFolder }))) {
        BringForwardTheProgramOn(choice.folder);
        return false;
    }
    SetDataDirectory(choice.folder.c_str());
    m_onSampleFolder = choice.isSample;
    // A folder from the settings or the sample folder gets no link record; OnExit removes the
    // record under the name used here.
    if (choice.fromCommandLine) {
        GetMainFrame()->AddLogMessage(("Using command line specified data folder:" + choice.folder).c_str());
        CProgramLinkFile(getpid(), kProgramTag, m_commandLine.dataFolder).Register();
    }
    return true;
}

// The program that holds the folder listens before it claims the folder, and
// names its endpoint right after; the wait covers only that moment.
void CKelvaneApp::BringForwardTheProgramOn(const std::string& folder)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool raised = false;
    // An empty endpoint and a failed post are both tried again after 50 ms, which gives at most
    // about 100 tries in the five seconds. This program ends whether or not the other was reached;
    // only the message differs.
    while (!raised && std::chrono::steady_clock::now() < deadline) {
        const std::string endpoint = DataFolderClaim::HolderEndpoint(folder);
        raised = !endpoint.empty() && platform::PostProgramMessage(endpoint, platform::message_id::Raise);
        if (!raised)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::fprintf(stderr, "Kelvane is already running on the data folder %s%s; this one ends.\n",
        folder.c_str(), raised ? " and was brought to the front" : "");
}

bool CKelvaneApp::SetUpData()
{
    RunFirstRunSetup(GetMainFrame(), nullptr);
    SetRegValue(
        HKEY_CURRENT_USER, kKelvaneSettingsKey, "ApplicationPath", platform::OwnProgramPath().c_str());
    // Stops before any price is loaded or any calculation started, so OnInit has little to undo.
    if (!ChooseDataFolder())
        return false;
    // Filled in by InitializePriceData for the status text; it stays 0 if nothing is written to
    // it.
    int days = 0;
    InitializePriceData(&days);
    SetStatusMessage(DaysOfDataText(days).c_str());
    // Breadth panes follow each finished run: the first one and those after updates.
    RemakeMarketCurvesAfterEachRun(true);
    // Both calculations start after the hook above is switched on, so that the end of the first
    // run cannot slip past it.
    StartAdvanceDeclineCalculation();
    StartStartNewHighsLowsCalculation();
    return true;
}

int CKelvaneApp::OnRun()
{
    if (!m_leftToAnother)
        return wxApp::OnRun();
    // Without an event loop there is no idle time in which wxWidgets would delete the destroyed
    // frame, so it is done by hand.
    DeletePendingObjects(); // the frame goes before OnExit tidies up below it
    return 0;
}

int CKelvaneApp::OnExit()
{
    // Withdraws the function set in OnInit, which may show a box over a main window that no longer
    // exists.
    TellSettingsStoreNotices({});
    // One that left the folder to another registered nothing: the record is the other's.
    if (!m_leftToAnother && !m_commandLine.dataFolder.empty())
        CProgramLinkFile(0, kProgramTag, m_commandLine.dataFolder).Unregister();
    // The order matters: the hook goes first, so that no finished run remakes curves from a price
    // list deleted on the next line. The database host stays until the price data and the
    // documents are gone.
    RemakeMarketCurvesAfterEachRun(false);
    DeletePriceDataList();
    DeleteManualInputData();
    m_docManager.reset();
    SetDatabaseHost(nullptr);
    m_signals.reset();
    return wxApp::OnExit();
}

CMainFrame* CKelvaneApp::GetMainFrame() const
{
    // Null while no top window is set or when it is of another class, so callers test the result.
    return dynamic_cast<CMainFrame*>(GetTopWindow());
}

wxWindow* CKelvaneApp::GetMainWindow() const
{
    return GetMainFrame();
}

bool CKelvaneApp::IsUpdateRunning() const
{
    CMainFrame* frame = GetMainFrame();
    return frame && frame->IsUpdateRunning();
}

void CKelvaneApp::AddLogMessage(const char* text)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->AddLogMessage(text);
}

void CKelvaneApp::ShowTransientMessage(int seconds, const std::vector<std::string>& lines)
{
    ::ShowTransientMessage(seconds, 0, lines);
}

void CKelvaneApp::RefreshAllViews()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->RefreshAllViews();
}

bool CKelvaneApp::OpenWebBrowser(bool blockInput, const char* address)
{
    CMainFrame* frame = GetMainFrame();
    return frame && frame->OpenWebBrowser(blockInput, address);
}

void CKelvaneApp::CloseWebBrowser()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->CloseWebBrowser();
}

void CKelvaneApp::SetStatusMessage(const char* text)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->SetStatusMessage(text);
}

void CKelvaneApp::ClearStatusPanes()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->ClearStatusPanes();
}

CKelvaneView* CKelvaneApp::GetActiveChartView() const
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetActiveChartView() : nullptr;
}

void CKelvaneApp::ApplyPreferencesToCharts()
{
    // The manager exists only between OnInit and OnExit, and a service call can come outside that
    // time.
    if (!m_docManager)
        return;
    for (wxDocument* document : m_docManager->GetDocumentsVector()) {
        auto* chart = dynamic_cast<CKelvaneDoc*>(document);
        // Documents of other kinds, and charts that have no view at the moment, are passed over.
        CKelvaneView* view = chart ? chart->GetFirstView() : nullptr;
        if (view && !view->IsFileChart())
            view->ApplyPreferences();
    }
}

wxRect CKelvaneApp::GetMainClientRect() const
{
    CMainFrame* frame = GetMainFrame();
    // The origin is (0, 0), so the rectangle is in the frame's client coordinates, not the
    // screen's. Without a frame it is empty.
    return frame ? wxRect(wxPoint(0, 0), frame->GetClientSize()) : wxRect();
}

void CKelvaneApp::SetCursorType(int type)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    static constexpr wxStockCursor kCursors[] = { wxCURSOR_SIZENS, wxCURSOR_ARROW, wxCURSOR_IBEAM };
    // Types count from 1 and the table from 0: type 3 takes kCursors[2], the text cursor, while 0
    // or 4 leaves the cursor as it is.
    if (type >= 1 && type <= 3)
        wxSetCursor(wxCursor(kCursors[type - 1]));
}

void CKelvaneApp::UpdateAllDocumentViews()
{
    if (!m_docManager)
        return;
    for (wxDocument* document : m_docManager->GetDocumentsVector())
        document->UpdateAllViews();
}

wxDocument* CKelvaneApp::OpenDocumentFile(const char* name)
{
    if (!m_docManager || !name || !*name)
        return nullptr;
    return m_docManager->OpenDocumentFile(name);
}

bool CKelvaneApp::OpenCurveAsChart(CPDCurve* curve, const char* name)
{
    if (curve && OpenCurveAsNewMainChart(curve, name))
        return true;
    // Reached when the chart could not be opened. The curve is deleted here, so the caller must
    // neither use nor delete it after a false result.
    CPDCurve::DeletePDCurve(curve);
    return false;
}

void CKelvaneApp::OpenPortfolioFile(const char* path)
{
    // The user may refuse to close the portfolio manager; then the open one stays and the new file
    // is not opened.
    if (CMainFrame* frame = GetMainFrame(); frame && frame->AskToClosePortfolioManager()) {
        frame->ClosePortfolioManager();
        frame->OpenPortfolioManager(path);
    }
}

void CKelvaneApp::OpenWatchListFile(const char* path)
{
    if (CMainFrame* frame = GetMainFrame()) {
        frame->CloseWatchList();
        frame->OpenWatchList(path);
    }
}

void CKelvaneApp::AddToRecentFileList(const char* path)
{
    if (!m_docManager || !path)
        return;
    const std::string name = path;
    // A bare ".cht" has four characters and is refused for want of a name; "a.CHT" has five, gives
    // ".cht" after the lowering below and is added.
    if (name.size() <= 4)
        return;
    std::string extension = name.substr(name.size() - 4);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for accented letters.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".cht" || extension == ".csv")
        m_docManager->AddFileToHistory(wxString::FromAscii(path));
}

bool CKelvaneApp::SaveAllModified(bool keepUnasked)
{
    // Written before any question about unsaved changes, so the list is stored even when the user
    // then cancels; the next close writes it again.
    if (m_displayedChartsReopened) {
        std::vector<OpenChartInfo> charts;
        if (m_docManager)
            for (wxDocument* document : m_docManager->GetDocumentsVector())
                charts.push_back(DescribeOpenChart(*document));
        const CPriceDataList* prices = GetPriceDataList();
        // The second argument records whether prices were loaded. ReopenDisplayedCharts asks for
        // it through SavedWithData, to tell a list emptied by the user from one saved before there
        // was data.
        DisplayedChartList::Save(DisplayedChartList::Select(charts), prices && prices->NumberOfCompanies() > 0);
    }
    if (m_docManager)
        for (wxDocument* document : m_docManager->GetDocumentsVector()) {
            auto* chart = dynamic_cast<CKelvaneDoc*>(document);
            // keepUnasked is tested first, so an ordinary close does not call KeepUnsavedChanges
            // and the user is asked about each modified chart.
            if (keepUnasked && chart && chart->KeepUnsavedChanges())
                continue;
            // The first cancel ends the whole close; documents handled before it may already have
            // been saved.
            if (!document->OnSaveModified())
                return false;
        }
    return true;
}

void CKelvaneApp::ReopenDisplayedCharts()
{
    const std::vector<DisplayedChartEntry> entries = DisplayedChartList::Load();
    for (const DisplayedChartEntry& entry : entries)
        OpenDocumentFile(entry.key.c_str());
    // Set only after the loop, so that a close in the middle of reopening does not replace the
    // stored list with a partial one.
    m_displayedChartsReopened = true;
    // The first start with data on the sample folder shows some of it, not an
    // empty window, whatever the starts before there was data left in the list.
    if (!m_onSampleFolder || !entries.empty() || DisplayedChartList::SavedWithData())
        return;
    // Reached only on the sample folder, with an empty list and no earlier save with data. An
    // empty code means the database has no securities, and the window stays empty.
    if (const std::string code = FirstIndexCode(GetPriceDataList()); !code.empty())
        OpenDocumentFile(code.c_str());
}

