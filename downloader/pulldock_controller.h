#pragma once
// How the downloader's window behaves, apart from its widgets: which control
// is on when, the settings it shares with the main program, the repeated
// latest-price download, and closing. One download runs at a time: a command
// that arrives while one runs (the runs keep the window alive) is refused or,
// for the main program's requests, done once the run has ended. Closing
// during a run stops it and closes when it has ended.
// A download is the user's only when the user started it here; the main
// program's requests and the timers' runs are unattended work: no box waits,
// and their hand-overs tell the main program that nobody is there.

#include <string>

#include "downloader/download_run_host.h"

class CPulldockRuns;
class CPulldockView;

class CPulldockController : public CDownloadRunHost {
public:
    // unattended: started for the main program's scheduled update, so nobody
    // answers questions, and messages go to the log list instead of a box.
    CPulldockController(CPulldockView& view, bool unattended);
    void SetRuns(CPulldockRuns* runs) { m_runs = runs; }

    // The controls' first state from the settings (the start-up of the window).
    void InitControls();
    // The check boxes 1010, 1032, 1017 and 1018 from their settings.
    void LoadCheckBoxSettings();

    // Check boxes and the period.
    void OnGetContinuously();
    void OnCloseAfterLatest();
    void OnLatestAtStartup();
    void OnUpdateAfterLatest();
    void OnUpdateAfterEndOfDay();
    void OnRepeatMinutesChanged();

    // Button 1000; false when refused or nothing was downloaded.
    bool OnDownloadEndOfDay();
    void OnStopEndOfDay();
    // Button 1008; true when prices were downloaded.
    bool DownloadLatestCommand();
    // The main program's command 1008 (or switch): the latest prices for its
    // e-mail alerts, repeated as the settings say; done once a run in progress
    // has ended, and the downloader then stays open for the alerts.
    void OnEmailAlertsRequest();
    // The start-up timer's download, which nobody asked for at the time.
    void OnStartupTimer();
    // The number of prices downloaded; 0 at once while a run is in progress.
    int RunLatestDownload(bool closesOnly, bool startAfresh);
    void OnStopLatest();
    // Tick of the repeat timer, at the local hour given.
    void OnRepeatTimer(int hour);
    // Download, hand over and, when closeWhenDone (the downloader was started
    // for it), close: the user's, after the list editor.
    void OnDownloadAndUpdate(bool closeWhenDone);
    // The same for the main program's command 32769 (or switch).
    void OnUpdateRequest(bool closeWhenDone);

    // Escape and Cancel; and the close box, which stops the runs first.
    void OnCancel();
    void OnCloseBox();
    // The main program ends the downloader: nobody is asked, and a run in
    // progress is stopped first.
    void OnQuit();

    bool IsBusy() const { return m_endOfDayBusy || m_latestCommandBusy || m_latestRunBusy; }
    bool HasEndOfDayCompleted() const;

    // CDownloadRunHost
    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    bool IsUnattended() const override;
    void OpenInBrowser(const std::string& url) override;
    bool UpdateMainProgramAfterEndOfDay() const override;
    bool UpdateMainProgramAfterLatest() const override;
    void HandOverToMainProgram(bool maximise) override;

private:
    bool RunEndOfDayDownload(bool* closesFetched);
    // The latest-price command without the busy check and what waits for its end.
    bool LatestCommand();
    // Before the first latest-price download with no history at all: asks
    // whether to go on without the end-of-day download first.
    bool ConfirmLatestWithoutHistory();
    void EnableRunButtons(bool enable);
    void EnableRepeatControls(bool enable);
    // What waits for the run that has just ended: a close, a download-and-update.
    void AfterRun();
    // Why a download-and-update downloaded nothing: the end-of-day run's reason,
    // then that of the prices fetched after it (the day's closes, or the latest
    // prices), when any were.
    std::string WhyNothingDownloaded(bool closesFetched, bool latestRan) const;
    // The line that ends an unattended run that downloaded nothing, in the log list
    // and the run's log file.
    void ReportNothingDownloaded(const std::string& why);
    // A line for the log list and the last run's log file.
    void LogLine(const std::string& line);
    // Closes, or asks first when the main program's e-mail alerts would stop
    // and someone is there: the close is the user's (usersOwn), or the
    // downloader was not started for a scheduled update. During a run, stops
    // it and closes once it has ended.
    void Close(bool usersOwn);

    CPulldockView& m_view;
    CPulldockRuns* m_runs = nullptr;
    bool m_unattended;
    bool m_endOfDayBusy = false;
    bool m_latestCommandBusy = false;
    bool m_latestRunBusy = false;
    bool m_closePending = false;
    bool m_quitPending = false;
    bool m_downloadAndUpdatePending = false;
    bool m_pendingCloseWhenDone = false;
    bool m_emailAlertsPending = false;
    // Asked for the main program's e-mail alerts: a download-and-update
    // started with the downloader does not close it afterwards.
    bool m_servingEmailAlerts = false;
};
