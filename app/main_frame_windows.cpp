// The main frame's one-per-process windows, its timers and its close.
#include "app/main_frame.h"

#include <algorithm>
#include <ctime>
#include <memory>

#include <wx/docview.h>

#include "app/chart_window_list.h"
#include "app/close_sequence.h"
#include "app/command_ids.h"
#include "app/confirmation_email.h"
#include "app/frame_state.h"
#include "app/kelvane_app.h"
#include "app/log_msg_window.h"
#include "app/pulldock_launcher.h"
#include "charts/chart_printout.h"
#include "charts/dynamic_ma_sweep.h"
#include "charts/kelvane_doc.h"
#include "charts/kelvane_view.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/owned_windows.h"
#include "monitoring/alert_email_sender.h"
#include "monitoring/code_list_dlg.h"
#include "monitoring/watch_list_dlg.h"
#include "portfolio/portfolio_manager_dlg.h"
#include "portfolio/portfolios_manager.h"
#include "pricedata/price_data_library.h"
#include "shell/preferences_dlg.h"
#include "shell/settings_table.h"

namespace {

// Brings back a window that is open, or makes it: true when there is one afterwards.
template <typename Window, typename Prepare> bool OpenOnce(Window*& window, wxWindow* parent, Prepare prepare)
{
    // An open window is only raised: `prepare` does not run for it, so a caller with something new
    // to pass on must do that itself.
    if (window) {
        BringToTop(*window);
        return true;
    }
    // The unique_ptr deletes the window if Create fails, and the caller's pointer then stays null.
    // `prepare` runs before Create, so the handlers and the file are already set while the window
    // is being built.
    auto made = std::make_unique<Window>(parent);
    prepare(*made);
    if (!made->Create())
        return false;
    window = made.release();
    window->Show();
    return true;
}

// Close(true) cannot be vetoed. The pointer is taken by reference because the window's own closed
// handler may clear it during the call; clearing it again afterwards does no harm and covers
// windows whose handler does not.
template <typename Window> void CloseWindow(Window*& window)
{
    if (window)
        window->Close(true);
    window = nullptr;
}

} // namespace

void CMainFrame::OpenPortfolioManager(const char* file)
{
    // Taken before OpenOnce, which leaves the pointer set in both cases. A new window gets the
    // file through SetFileToOpen, so only one that was already open needs OpenPortfolio; with a
    // null file that one is just raised.
    const bool wasOpen = m_pPortfolioManager != nullptr;
    OpenOnce(m_pPortfolioManager, this, [this, file](CPortfolioManagerDlg& window) {
        window.SetFileToOpen(file);
        window.SetClosedHandler([this] { OnPortfolioManagerClosed(); });
    });
    if (wasOpen && file)
        m_pPortfolioManager->OpenPortfolio(file);
}

void CMainFrame::OpenPortfolioManagerAndUpdate(const char* file)
{
    OpenPortfolioManager(file);
    // Still null when the window could not be created.
    if (!m_pPortfolioManager)
        return;
    // A default portfolio with a password gets no automatic update: the reason is logged and the
    // window stays open.
    if (m_pPortfolioManager->IsDefaultPortfolioPasswordProtected()) {
        AddLogMessage(
            "The default portfolio has a password set and is therefore not really compatible with the "
            "preferences setting 'Open and update the default portfolio on program start up'");
        return;
    }
    m_pPortfolioManager->GetLatestDataOnceOpened();
}

void CMainFrame::OpenPortfoliosManager()
{
    OpenOnce(m_pPortfoliosManager, this, [this](CPortfoliosManager& window) {
        // The window reaches the frame through these three links: hand over a path to open, fetch
        // the path of the portfolio now open, and report its own closing. The last clears the
        // pointer, so that the next call makes a new window.
        window.SetLinks({ [this](const std::string& path) { OpenPortfolioManagerFile(path.c_str()); },
            [this](std::string& path) { return GetOpenPortfolioFile(path); },
            [this] { m_pPortfoliosManager = nullptr; } });
    });
}

void CMainFrame::OpenWatchList(const char* file)
{
    OpenOnce(m_pWatchList, this, [this, file](CWatchListDlg& window) {
        window.SetClosedCallback([this] { OnWatchListClosed(); });
        window.LoadWatchList(file);
    });
}

void CMainFrame::OpenDetailedList()
{
    // Without this callback the pointer would outlive the window, and the next call would try to
    // raise one that has gone.
    OpenOnce(m_pDetailedList, this,
        [this](CCodeListDlg& window) { window.SetClosedCallback([this] { m_pDetailedList = nullptr; }); });
}

// With input blocked the window also has no Back: it stays on the page asked for.
bool CMainFrame::OpenWebBrowser(bool blockInput, const char* address)
{
    // A null address gives false before the browser is touched.
    return address && m_webBrowser.Show(this, address, blockInput);
}

void CMainFrame::ShowLogWindow()
{
    // The callback clears the pointer when the window goes, so a later call makes a fresh one.
    if (!m_pLogWindow)
        m_pLogWindow = new CLogMsgWindow(this, [this] { m_pLogWindow = nullptr; });
    BringToTop(*m_pLogWindow);
}

void CMainFrame::ClosePortfolioManager()
{
    CloseWindow(m_pPortfolioManager);
}

void CMainFrame::ClosePortfoliosManager()
{
    CloseWindow(m_pPortfoliosManager);
}

// The window asks about unsaved changes and may stay; it says when it goes.
void CMainFrame::CloseWatchList()
{
    if (m_pWatchList)
        m_pWatchList->Close();
}

void CMainFrame::CloseDetailedList()
{
    CloseWindow(m_pDetailedList);
}

void CMainFrame::CloseWebBrowser()
{
    m_webBrowser.Close();
}

void CMainFrame::CloseLogWindow()
{
    if (m_pLogWindow)
        m_pLogWindow->Close(true);
    m_pLogWindow = nullptr;
}

bool CMainFrame::GetOpenPortfolioFile(std::string& file) const
{
    // On false, `file` keeps whatever the caller had in it.
    if (!m_pPortfolioManager)
        return false;
    file = m_pPortfolioManager->GetPortfolioFilePath();
    return true;
}

bool CMainFrame::StartConfirmationTimer()
{
    // Stopping first clears the flag as well, so a zero period or a failed start leaves both the
    // timer and m_bConfirmationTimerOn off. It also lets a changed preference take effect by
    // calling this method again.
    StopConfirmationTimer();
    const int period = ConfirmationTimerPeriodMs(thePreferences.GetSystemWorkingConfirmEveryNMinutes(),
        thePreferences.GetMinimumConfirmationInterval());
    if (period == 0 || !m_confirmationTimer.Start(period))
        return false;
    m_bConfirmationTimerOn = true;
    return true;
}

void CMainFrame::StopConfirmationTimer()
{
    m_confirmationTimer.Stop();
    m_bConfirmationTimerOn = false;
}

void CMainFrame::OnConfirmationTimer(wxTimerEvent&)
{
    SendConfirmationEmail();
}

void CMainFrame::SendConfirmationEmail()
{
    const std::string recipient = thePreferences.GetFirstNotificationAddress();
    if (recipient.empty())
        return;
    CDate today;
    today.SetToday();
    const bool downloaderRunning = IsPulldockRunning();
    // Either kind of email counts as enabled. This and the downloader's state are only reported in
    // the body; neither decides whether the mail is sent.
    const bool enabled = thePreferences.StopLossEmailsEnabled() || thePreferences.AlertEmailsEnabled();
    CAlertEmailSender mail(recipient.c_str(), kConfirmationSubject, nullptr);
    mail.AppendToBody(
        ConfirmationEmailBody(downloaderRunning, enabled, today.CharDate(), CDate::GetTimeString()).c_str());
    SetStatusMessage(mail.Send() ? "Email alerts working confirmation email sent."
                                 : "There was a problem sending email alerts working confirmation email.");
}

void CMainFrame::TellDownloaderToQuit()
{
    QuitRunningPulldock();
}

void CMainFrame::CloseModelessWindows()
{
    // What is logged from now on must not open a window that would outlive the frame.
    m_closing = true;
    // Both shown states are written before the closes below, which clear the pointers: written
    // afterwards, they would be 0 every time.
    SetRegValueInt(
        HKEY_CURRENT_USER, kKelvaneSettingsKey, "DetailedCompanyListWndShown", m_pDetailedList ? 1 : 0);
    SetRegValueInt(
        HKEY_CURRENT_USER, kKelvaneSettingsKey, "PortfolioManagerWndShown", m_pPortfolioManager ? 1 : 0);
    ClosePortfoliosManager();
    ClosePortfolioManager();
    // Still open only after a close that asked nothing: its changes are kept.
    CloseWindow(m_pWatchList);
    CloseDetailedList();
    CloseWebBrowser();
    CloseLogWindow();
}

void CMainFrame::WriteFilesAtClose()
{
    // There are two separate reasons to write: data changed since it was read, or no backup exists
    // and the data passes the basic check. The second also applies to unchanged data.
    if (PriceDataModifiedSinceLastReadFromFile())
        FilePriceDataListCache(0, 0);
    if (!PriceDataListCacheBackupExists() && PriceDataBasicValidityCheck())
        FilePriceDataListCache(0, 0);
}

bool CMainFrame::SaveModifiedCharts()
{
    CKelvaneApp* app = GetKelvaneApp();
    // Without an application object there is nothing to save, which counts as success.
    return !app || app->SaveAllModified(m_closingOnQuit);
}

// Whoever told the program to quit may not be there to answer: the changes
// are kept for the next opening, and asked about only when they cannot be.
bool CMainFrame::AskToCloseWatchList()
{
    // KeepUnsavedChanges is called only on a quit. If it succeeds, Close(true) goes ahead without
    // a veto; if it fails, or on an ordinary close, Close(false) lets the window ask and refuse,
    // and the result is then false.
    return !m_pWatchList || m_pWatchList->Close(m_closingOnQuit && m_pWatchList->KeepUnsavedChanges());
}

bool CMainFrame::AskToClosePortfolioManager()
{
    // Tested from left to right: no window, changes kept on a quit, and only then the question.
    // The window is not closed here but in CloseModelessWindows, so it is still there if the close
    // is called off later.
    return !m_pPortfolioManager || (m_closingOnQuit && m_pPortfolioManager->KeepUnsavedChanges())
        || m_pPortfolioManager->AskAboutUnsavedChanges();
}

void CMainFrame::OnClose(wxCloseEvent& event)
{
    // Asked again while the first close ends (a second Quit): the sequence has run,
    // and running it with the charts already closed would save an empty chart list.
    if (m_closing)
        return;
    // A running moving-average sweep holds its chart open: it ends, keeping nothing.
    DynamicMaSweep::StopRunning();
    // A false result calls the close off, and the frame stays as it is.
    if (!RunCloseSequence(*this, event.CanVeto())) {
        event.Veto();
        return;
    }
    EndScheduledUpdatesWithTheProgram();
    // Clear(true) closes the documents by force and deletes the document templates, so it must
    // come after the last point where the close can be vetoed.
    if (wxDocManager* manager = GetDocumentManager())
        manager->Clear(true);
    // wxWidgets deletes a top-level frame later, once pending events are handled, so this handler
    // still returns to a live object.
    Destroy();
}

void CMainFrame::BindChartCommands()
{
    // Shared by the commands that act on one chart. The actions look the chart up again when they
    // run and do nothing if it has gone.
    const auto anyActive = [this] { return GetActiveChartDoc() != nullptr; };
    BindCommand(cmd::FileSave, [this] { SaveActiveChart(false); }, anyActive);
    // The chart view's Ctrl+S asks the frame by message.
    BindCommand(cmd::MsgSaveChart, [this] { SaveActiveChart(false); }, anyActive);
    BindCommand(cmd::FileSaveAs, [this] { SaveActiveChart(true); }, anyActive);
    BindCommand(cmd::FileClose, [this] { CloseActiveChart(); }, anyActive);
    BindCommand(cmd::WindowCloseAll, [this] { CloseAllCharts(); }, [this] { return CountChartFrames() > 0; });
    BindCommand(
        cmd::FilePrint, [this] { WithActiveChartView([this](CKelvaneView& v) { PrintChart(v, this); }); },
        anyActive);
    BindCommand(
        cmd::FilePrintPreview,
        [this] { WithActiveChartView([this](CKelvaneView& v) { PreviewChart(v, this); }); }, anyActive);
    // The printer's page set-up is the program's, kept for the charts printed later.
    BindCommand(cmd::FilePrintSetup, [this] { ChartPrintSetup(this); });
    // The sweep reports its start and end through this hook, which locks and unlocks the rest of
    // the frame.
    DynamicMaSweep::SetProgramHook([this](bool running) { OnDynamicAverageRunning(running); });
    const auto several = [this] { return CountChartFrames() > 1; };
    BindCommand(cmd::WindowActivatePrevious, [this] { ActivateChartFrame(-1); }, several);
    BindCommand(cmd::WindowActivateNext, [this] { ActivateChartFrame(+1); }, several);
    BindCommand(cmd::WindowList, [this] {
        // Declared before the dialog so that it outlives it: the dialog is given this object to
        // work on.
        CMainFrameChartWindows charts(*this);
        CWindowListDlg dialog(this, charts);
        dialog.ShowModal();
    });
}

void CMainFrame::WithActiveChartView(const std::function<void(CKelvaneView&)>& action)
{
    if (CKelvaneView* view = GetActiveChartView())
        action(*view);
}

void CMainFrame::OnDynamicAverageRunning(bool running)
{
    // Each call here has its opposite, so a call with false undoes what the call with true did. A
    // window opened in between is simply enabled again.
    SetDynamicAverageDragActive(running ? 1 : 0);
    GreyMainMenus(running ? 1 : 0);
    EnableMainFrameToolbars(!running);
    // Windows that could change or close the chart meanwhile.
    for (wxWindow* window :
        std::initializer_list<wxWindow*> { m_pDetailedList, m_pWatchList, m_pPortfolioManager })
        if (window)
            window->Enable(!running);
}

void CMainFrame::ActivateChartFrame(int step)
{
    const std::vector<wxWindow*> frames = GetChartFrames();
    const int count = static_cast<int>(frames.size());
    if (count == 0)
        return;
    const auto active = std::find(frames.begin(), frames.end(), GetActiveChild());
    // With no active chart in the list, counting starts from the first frame, so a step of +1 goes
    // to the second.
    const int from = active == frames.end() ? 0 : static_cast<int>(active - frames.begin());
    // In C++ the remainder of a negative number is negative, hence the added count. With three
    // frames, -1 from index 0 gives (-1 + 3) % 3 = 2, the last; +1 from index 2 gives 0. The cast
    // relies on GetChartFrames returning only MDI child frames.
    static_cast<wxMDIChildFrame*>(frames[((from + step) % count + count) % count])->Activate();
}

CKelvaneDoc* CMainFrame::GetActiveChartDoc() const
{
    CKelvaneView* view = GetActiveChartView();
    return view ? view->GetDocument() : nullptr;
}

void CMainFrame::SaveActiveChart(bool askName)
{
    if (CKelvaneDoc* doc = GetActiveChartDoc())
        askName ? doc->SaveAs() : doc->Save();
}

void CMainFrame::CloseActiveChart()
{
    // Not forced, so the document can ask about unsaved changes and stay open.
    if (CKelvaneDoc* doc = GetActiveChartDoc())
        GetDocumentManager()->CloseDocument(doc);
}

// Every question is asked before any chart closes, so Cancel leaves them all open.
void CMainFrame::CloseAllCharts()
{
    wxDocManager* manager = GetDocumentManager();
    for (wxDocument* doc : manager->GetDocumentsVector())
        if (!doc->OnSaveModified())
            return;
    manager->CloseDocuments(false);
}
