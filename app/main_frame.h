#pragma once
// The main window of Kelvane: the chart windows as tabs, the menus, nine
// toolbars, the four-pane status bar with its clock, the confirmation e-mail
// timer and the program's one-per-process windows (portfolio manager, watch
// list, detailed security list, ...). It listens for the other programs'
// messages and answers them; its commands are in main_frame_commands.cpp.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/docmdi.h>
#include <wx/timer.h>

#include "app/close_sequence.h"
#include "app/status_clock.h"
#include "app/toolbar_table.h"
#include "database/update_drivers.h"
#include "web/ui/web_browser_owner.h"

class CCodeListDlg;
class CKelvaneDoc;
class CKelvaneView;
class CLogMsgWindow;
class CPortfolioManagerDlg;
class CPortfoliosManager;
class CTypeAheadKeys;
class CWatchListDlg;
class wxDocManager;
class wxMenu;
class wxPanel;
class wxToolBar;
class wxDialog;
namespace platform {
class MessageListener;
struct ProgramMessage;
} // namespace platform

class CMainFrame : public wxDocMDIParentFrame, private CloseSteps {
public:
    // The status pane indices.
    enum { kMessagePane = 0, kChartInfoPane = 1, kChartValuePane = 2, kClockPane = 3 };
    static constexpr int kDataBar = 3; // index of the Data toolbar

    CMainFrame(wxDocManager* manager, const wxString& title);
    ~CMainFrame() override;

    // Starts listening for the other programs on the "Kelvane" endpoint of
    // the data folder (its command-line folder, empty for the usual one).
    bool StartListening(const std::string& commandLineDataFolder);
    // Closes as soon as no box, pump or start-up is on the stack, keeping
    // what cannot be asked about: nobody may be there to answer.
    void RequestQuit();

    void SetStatusMessage(const char* text);
    void ClearStatusPanes();
    const wxString& GetStatusMessage() const { return m_statusMessage; }

    CKelvaneView* GetActiveChartView() const;
    CKelvaneDoc* GetActiveChartDoc() const;

    // Whether a menu item or toolbar button of that id does something now: a
    // command the frame does not handle is greyed, never left to do nothing.
    // A command that a chart view handles answers its own update event first.
    bool IsCommandAvailable(int id) const;
    // The active chart saved to its file (asking for a name when it has none,
    // or always with `askName`); closed after the question about its changes;
    // every chart closed once each question about changes was answered.
    void SaveActiveChart(bool askName);
    void CloseActiveChart();
    void CloseAllCharts();

    // The message window takes the line (it opens when it is closed, except
    // while the frame closes); the line goes to the standard error stream as well.
    void AddLogMessage(const char* text);
    // The line is prefixed with the date and time.
    void AddTimedLogMessage(const char* text);

    int GetToolBars(wxToolBar** bars, int count) const;
    void EnableToolBar(int index, bool enable);
    void EnableMainToolBar(bool enable) { EnableToolBar(0, enable); }
    void EnableWindowBar(bool enable) { EnableToolBar(1, enable); }
    void EnableToolsBar(bool enable) { EnableToolBar(2, enable); }
    void EnableDataBar(bool enable) { EnableToolBar(3, enable); }
    void EnablePreferencesBar(bool enable) { EnableToolBar(4, enable); }
    void EnableAddToChartBar(bool enable) { EnableToolBar(5, enable); }
    void EnableMarketIndicatorsBar(bool enable) { EnableToolBar(6, enable); }
    void EnableIndicatorsBar(bool enable) { EnableToolBar(7, enable); }
    void EnableDataAnalysisBar(bool enable) { EnableToolBar(8, enable); }
    void GreyDataBarButtons(bool grey);
    bool IsToolBarShown(int index) const;
    void ShowToolBar(int index, bool show);

    // The chart windows, in tab order.
    std::vector<wxWindow*> GetChartFrames() const;
    void ResetChartFrameWalk() { m_enumChild = 0; }
    wxWindow* GetNextChartFrame();
    int CountChartFrames() const { return static_cast<int>(GetChartFrames().size()); }
    // Activates the chart window `step` tabs on from the active one, going round at either end.
    void ActivateChartFrame(int step);

    void RefreshAllViews();
    void RecreateAdvanceDeclineCurves();
    void RecreateHighsLowsCurves();
    // Greys the Market Indicators menu for an empty database.
    void UpdateMenuStates(wxMenu* menu = nullptr);

    bool StartConfirmationTimer();
    void StopConfirmationTimer();
    bool IsConfirmationTimerOn() const { return m_bConfirmationTimerOn; }
    void SendConfirmationEmail();

    bool IsUpdateRunning() const { return m_bUpdateRunning; }
    void SetUpdateRunning(bool running) { m_bUpdateRunning = running; }

    // The one-per-process windows: opening one that is open brings it back.
    void OpenPortfolioManager(const char* file = nullptr);
    void OpenPortfolioManagerFile(const char* file) { OpenPortfolioManager(file); }
    void OpenPortfolioManagerAndUpdate(const char* file = nullptr);
    void OpenPortfoliosManager();
    void OpenWatchList(const char* file = nullptr);
    void OpenDetailedList();
    bool OpenWebBrowser(bool blockInput, const char* address);
    void ShowLogWindow();
    void ClosePortfolioManager();
    // The portfolio manager's unsaved changes: false when the user keeps them.
    bool AskToClosePortfolioManager() override;
    void ClosePortfoliosManager();
    void CloseWatchList();
    void CloseDetailedList();
    void CloseWebBrowser();
    void CloseLogWindow();
    bool GetOpenPortfolioFile(std::string& file) const;
    // The one-per-process windows tell the frame they have gone.
    void OnPortfolioManagerClosed() { m_pPortfolioManager = nullptr; }
    void OnWatchListClosed() { m_pWatchList = nullptr; }
    void OnDetailedListClosed() { m_pDetailedList = nullptr; }

    // A Yes/No question that another program may answer Yes to (the launcher
    // does, for the update question); true for Yes.
    bool AskAnswerableQuestion(const wxString& text, const wxString& caption);

    // Start-up is over: a quit asked for meanwhile is carried out.
    void OnStartupFinished();

    // Work that arrives from the other programs and the launcher.
    void OnScheduledUpdate();
    // unattended: the downloader says that nobody asked for the download at
    // the time (this program's own requests, the downloader's timers).
    void OnUpdateFilesReady(bool unattended = false);
    // The scheduled update is over (why: null when it ran to its end, else
    // why it stopped); the program leaves the scheduled mode.
    void EndScheduledUpdate(const char* why);
    // Ends each scheduled update still running as the program closes, saying how it was ended.
    void EndScheduledUpdatesWithTheProgram();
    // Runs the work of a hand-over from the downloader: unattended when the
    // downloader says so, when it answers a scheduled update, or when the
    // downloader or the schedule started this program.
    void RunHandOver(const std::function<void()>& work, bool unattended = false);
    // Select Security with the letters typed over the charts.
    void OnTypeAheadRequest();
    // The I or U key pressed alone over a chart.
    void OnKeyTimer(int key);

    // Applies the update files waiting in the data folder; the days of data
    // they added or changed.
    int ApplyUpdateFiles(UpdateRequest request = UpdateRequest::Asked);
    // The downloader's files, in a program it (or the schedule) started: nobody
    // is in front of it, so the update's notices go to the log and no box waits.
    int ApplyHandedOverFiles();
    // The stop-loss and alert checks after new data; non-zero when a window showed.
    int RunChecksAfterDataUpdate(int autoCloseSeconds);
    // The data suggestions for an empty database; true when the user confirmed them.
    bool ShowDataSuggestions();
    // The web update with the Data toolbar greyed meanwhile.
    void RunWebUpdateGreyingDataBar(bool includeToday);
    // Starts the downloader with the switch (none: empty), or signals a running
    // one; false, and logged, when neither could be done.
    bool RunDownloader(const char* commandSwitch);

    // Shows the frame where it was saved (the placement and the toolbar state
    // are saved when the frame closes).
    void RestorePlacement();
    void SaveState() override;

private:
    void CreateMenus();
    void CreateStatusPanes();
    wxStatusBar* OnCreateStatusBar(int fields, long style, wxWindowID id, const wxString& name) override;
    void CreateToolBars();
    void LayoutToolBars();
    void LoadToolBarState();
    void SaveToolBarState() const;
    void OnProgramMessage(const platform::ProgramMessage& message);
    // Why the downloader's download-and-update brought no files, as its note says.
    static std::string NoUpdateFilesCause();
    void CloseFromOuterLoop();
    void OnClockTimer(wxTimerEvent& event);
    void OnConfirmationTimer(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMove(wxMoveEvent& event);
    void OnMenuOpen(wxMenuEvent& event);
    void OnViewToolBar(wxCommandEvent& event);
    void OnUpdateViewToolBar(wxUpdateUIEvent& event);
    void OnViewStatusBar(wxCommandEvent& event);
    void OnUpdateViewStatusBar(wxUpdateUIEvent& event);
    void BindCommands();
    void BindChartCommands();
    void WithActiveChartView(const std::function<void(CKelvaneView&)>& action);
    // A chart's moving-average sweep starts (true) or ends: menus, toolbars and
    // the windows that could change the chart are greyed meanwhile.
    void OnDynamicAverageRunning(bool running);
    // Binds the command and notes when it is available (always, without a condition).
    void BindCommand(int id, std::function<void()> handler, std::function<bool()> available = {});
    // The active chart when it shows a security's prices; null otherwise.
    CKelvaneView* ActiveChartSecurity() const;
    // The information page of the active chart's security.
    void ShowActiveChartInformation();
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnUpdateLocalFiles();
    void CloseCheckWindows();
    void DisplayInactiveSecurity();
    void OnUpdateWorkingList();
    void OnEditWorkingList();
    void EditDatabase();
    void MoveInactiveShares();
    void ContactSupport();
    void OpenNotes();
    bool SaveModifiedCharts() override;
    bool AskToCloseWatchList() override;
    void TellDownloaderToQuit() override;
    void CloseModelessWindows() override;
    void WriteFilesAtClose() override;

    wxPanel* m_toolBarArea = nullptr;
    std::vector<wxToolBar*> m_toolBars; // in the order of the toolbar table
    // The commands bound, each with its condition of being available (empty: always).
    std::map<int, std::function<bool()>> m_commands;
    CPortfolioManagerDlg* m_pPortfolioManager = nullptr;
    CPortfoliosManager* m_pPortfoliosManager = nullptr;
    CWatchListDlg* m_pWatchList = nullptr;
    CCodeListDlg* m_pDetailedList = nullptr;
    CLogMsgWindow* m_pLogWindow = nullptr;
    CWebBrowserOwner m_webBrowser { kKelvaneBrowser };
    bool m_closing = false;
    std::size_t m_enumChild = 0;
    bool m_bConfirmationTimerOn = false;
    bool m_bUpdateRunning = false;
    wxString m_statusMessage;
    wxTimer m_clockTimer;
    wxTimer m_confirmationTimer;
    wxTimer m_quitRetryTimer;
    bool m_startupFinished = false;
    bool m_quitPending = false;
    bool m_closingOnQuit = false; // the close a Quit asked for is running
    // The scheduled updates asked for and not yet ended, each by the next
    // hand-over from the downloader, which is unattended while one waits.
    int m_scheduledUpdates = 0;
    // A scheduled update has been asked of this program (its start by the schedule asks one).
    bool m_scheduledUpdateBegun = false;
    CStatusClock m_clock;
    wxDialog* m_answerableQuestion = nullptr;
    wxRect m_normalRect; // the last size and place while neither maximised nor minimised
    std::optional<wxPoint> m_placingCorner; // the corner asked for, until the window is first placed
    std::unique_ptr<platform::MessageListener> m_listener;
    // Last, so that it stops watching the keys before anything else of the frame goes.
    std::unique_ptr<CTypeAheadKeys> m_typeAheadKeys;
};
