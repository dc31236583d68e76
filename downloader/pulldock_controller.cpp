/*
 * Decides what a download window does on each button, timer tick and request, and leaves the
 * widgets to a view and the downloading to a runs object, which must be set before the first
 * download. Each run sets a busy flag while it lasts; events that come in meanwhile are refused or
 * noted in pending flags. The public commands call AfterRun once the flags are off again, and it
 * carries out what was noted. Check boxes and stored settings mirror each other, so code that
 * changes one for a while has to change both.
 */
#include "downloader/pulldock_controller.h"

#include <initializer_list>
#include <sstream>
#include <utility>
#include <vector>

#include "downloader/download_log.h"
#include "downloader/latest_price_run.h"
#include "downloader/pulldock_dlg_rules.h"
#include "downloader/pulldock_ids.h"
#include "downloader/pulldock_runs.h"
#include "downloader/pulldock_settings.h"
#include "downloader/pulldock_view.h"
#include "downloader/text_hooks.h"
#include "foundation/ui/unattended_work.h"

namespace {

using namespace pulldock_id;

constexpr int kMinuteMs = 60000;
constexpr int kCloseDelayMs = 8000;

constexpr const char* kEmailContinuousWarning
    = "Kelvane is configured to send alert and/or stop-loss emails, 'Get continuously' should be switched "
      "on for this to work properly.";
constexpr const char* kEmailUpdateWarning
    = "Kelvane is configured to send alert and/or stop-loss emails, 'Update Kelvane database on completion' "
      "should be switched on for this to work properly.";
// Why the main program gets no files when the window was closed during the download.
constexpr const char* kClosedBeforeHandOver = "The downloader was closed before it handed its files over";
constexpr const char* kUpdateNowNotice = "You can now do a data update (menu option data->update) from Kelvane.";
constexpr const char* kCloseQuestion
    = "You have configured Kelvane to send stop-loss and/or alert emails.\nIf you close this program "
      "(Pulldock) you will no longer get these emails as Pulldock sends Kelvane the required price "
      "data.\n\nAre you sure you want to close this program?";

// The controls a latest-price run turns off while it runs, and on again after.
constexpr std::initializer_list<int> kRunButtons = { EditSecuritiesList, DownloadEndOfDay, DownloadLatest,
    LatestAtStartup, CloseAfterLatest, UpdateAfterLatest, UpdateAfterEndOfDay, GetContinuously };
// The controls that only matter with "Get continuously".
constexpr std::initializer_list<int> kRepeatControls = { Minutes, GetEveryLabel, MinutesLabel, BetweenTimes };

int Flag(bool value)
{
    return value ? 1 : 0;
}

// Sets a flag for the length of a block.
class BusyScope {
public:
    explicit BusyScope(bool& flag)
        : m_flag(flag)
    {
        // The flag is not counted: a second scope on the same flag would clear it when the inner
        // one ends, so callers test for a run in progress before they make one.
        m_flag = true;
    }
    ~BusyScope() { m_flag = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& m_flag;
};

} // namespace

CPulldockController::CPulldockController(CPulldockView& view, bool unattended)
    : m_view(view)
    , m_unattended(unattended)
{
}

// The boxes have to be loaded before OnGetContinuously runs, because it writes their state back to
// the settings; called first, it would overwrite them with whatever the empty window shows.
void CPulldockController::InitControls()
{
    m_view.EnableControl(StopLatest, false);
    m_view.EnableControl(StopEndOfDay, false);
    for (int id : { DownloadLatest, EditSecuritiesList, DownloadEndOfDay })
        m_view.EnableControl(id, true);
    LoadCheckBoxSettings();
    OnGetContinuously();
    // Read after OnGetContinuously, which clears it when the download repeats.
    const bool closeAfterLatest = GetPulldockSetting(pulldock_setting::CloseAfterLatest) != 0;
    m_view.SetChecked(CloseAfterLatest, closeAfterLatest);
    if (GetPulldockSetting(pulldock_setting::GetLatestContinuously) != 0) {
        m_view.SetChecked(CloseAfterLatest, false);
        m_view.EnableControl(BetweenTimes, true);
    }
    if (closeAfterLatest)
        m_view.SetChecked(GetContinuously, false);
}

void CPulldockController::LoadCheckBoxSettings()
{
    m_view.SetChecked(GetContinuously, GetPulldockSetting(pulldock_setting::GetLatestContinuously) != 0);
    m_view.SetChecked(BetweenTimes, GetPulldockSetting(pulldock_setting::BetweenTimes) != 0);
    m_view.SetChecked(UpdateAfterLatest, GetPulldockSetting(pulldock_setting::UpdateAfterLatest) != 0);
    m_view.SetChecked(UpdateAfterEndOfDay, GetPulldockSetting(pulldock_setting::UpdateAfterEndOfDay) != 0);
}

void CPulldockController::EnableRepeatControls(bool enable)
{
    for (int id : kRepeatControls)
        m_view.EnableControl(id, enable);
}

// "Get continuously" and "close after latest" exclude each other, and the one switched on last
// wins. This side clears both the other's box and its setting; OnCloseAfterLatest does the reverse
// by calling this method with the box already cleared.
void CPulldockController::OnGetContinuously()
{
    const bool continuously = m_view.IsChecked(GetContinuously);
    EnableRepeatControls(continuously);
    SetPulldockSetting(pulldock_setting::GetLatestContinuously, Flag(continuously));
    if (continuously) {
        m_view.SetChecked(CloseAfterLatest, false);
        SetPulldockSetting(pulldock_setting::CloseAfterLatest, 0);
        m_view.SetProgressText(
            "Press the 'Download Latest Price Data' to start getting data continuously.", false);
    } else if (AreEmailAlertsConfigured()) {
        m_view.SetProgressText(kEmailContinuousWarning, true);
    }
    SetPulldockSetting(pulldock_setting::BetweenTimes, Flag(m_view.IsChecked(BetweenTimes)));
}

void CPulldockController::OnCloseAfterLatest()
{
    const bool close = m_view.IsChecked(CloseAfterLatest);
    SetPulldockSetting(pulldock_setting::CloseAfterLatest, Flag(close));
    if (close) {
        m_view.SetChecked(GetContinuously, false);
        // Setting a box from code is followed by an explicit call here, so that the repeat
        // controls and the stored setting follow it too.
        OnGetContinuously();
    }
}

void CPulldockController::OnLatestAtStartup()
{
    SetPulldockSetting(pulldock_setting::LatestAtStartup, Flag(m_view.IsChecked(LatestAtStartup)));
}

void CPulldockController::OnUpdateAfterLatest()
{
    const bool update = m_view.IsChecked(UpdateAfterLatest);
    if (!update && AreEmailAlertsConfigured())
        m_view.SetProgressText(kEmailUpdateWarning, true);
    SetPulldockSetting(pulldock_setting::UpdateAfterLatest, Flag(update));
}

void CPulldockController::OnUpdateAfterEndOfDay()
{
    SetPulldockSetting(pulldock_setting::UpdateAfterEndOfDay, Flag(m_view.IsChecked(UpdateAfterEndOfDay)));
}

void CPulldockController::OnRepeatMinutesChanged()
{
    SetPulldockSetting(pulldock_setting::TimerMinutes, m_view.GetRepeatMinutes());
}

// Runs the end-of-day download without looking for a run in progress or serving what waits for its
// end; callers do both. That lets OnDownloadAndUpdate put another run behind it without a pending
// request slipping in between.
bool CPulldockController::RunEndOfDayDownload(bool* closesFetched)
{
    BusyScope busy(m_endOfDayBusy);
    // Put back as they were afterwards: a repeated latest-price download may be
    // waiting for its next turn, with its own Stop on.
    std::vector<std::pair<int, bool>> before;
    for (const auto& ids : { kRunButtons, kRepeatControls, { StopLatest } })
        for (int id : ids) {
            // The state is read before the control is turned off, one control at a time, so the
            // list holds what the user had.
            before.emplace_back(id, m_view.IsControlEnabled(id));
            m_view.EnableControl(id, false);
        }
    // The loop above has turned this one off; while the download repeats, the user may still
    // change it during the run.
    m_view.EnableControl(BetweenTimes, m_view.IsChecked(GetContinuously));
    m_view.EnableControl(StopEndOfDay, true);
    const bool downloaded = m_runs->RunEndOfDay(closesFetched);
    m_view.EnableControl(StopEndOfDay, false);
    for (const auto& [id, enabled] : before)
        m_view.EnableControl(id, enabled);
    return downloaded;
}

bool CPulldockController::OnDownloadEndOfDay()
{
    if (IsBusy())
        return false;
    bool closesFetched = false;
    const bool downloaded = RunEndOfDayDownload(&closesFetched);
    // The busy flag went off when RunEndOfDayDownload returned. AfterRun does nothing while it is
    // on, so it has to be called out here.
    AfterRun();
    return downloaded;
}

// Only asks for the stop. The run ends in its own time, and RunEndOfDayDownload then puts the
// controls back.
void CPulldockController::OnStopEndOfDay()
{
    StopRequested(true);
    m_view.EnableControl(StopEndOfDay, false);
}

bool CPulldockController::DownloadLatestCommand()
{
    if (IsBusy())
        return false;
    const bool downloaded = LatestCommand();
    AfterRun();
    return downloaded;
}

// Setting m_servingEmailAlerts before the busy check matters: a download-and-update in progress
// reads it at its end and then leaves the window open, so that the waiting request can be served.
void CPulldockController::OnEmailAlertsRequest()
{
    m_servingEmailAlerts = true;
    if (IsBusy()) {
        m_emailAlertsPending = true;
        return;
    }
    const UnattendedScope forTheMainProgram;
    LatestCommand();
    AfterRun();
}

void CPulldockController::OnStartupTimer()
{
    const UnattendedScope nobodyAsked;
    DownloadLatestCommand();
}

// Like RunEndOfDayDownload, leaves the busy check and AfterRun to its callers. The end-of-day
// button gets back the state it had at the start on both ways out, whatever the run did to it.
bool CPulldockController::LatestCommand()
{
    BusyScope busy(m_latestCommandBusy);
    const bool endOfDayEnabled = m_view.IsControlEnabled(DownloadEndOfDay);
    m_view.EnableControl(DownloadEndOfDay, false);
    // The main program may have changed them before it sent its command.
    LoadCheckBoxSettings();
    if (!ConfirmLatestWithoutHistory()) {
        m_view.EnableControl(DownloadEndOfDay, endOfDayEnabled);
        return false;
    }
    // The timer starts before the run, so the period counts from the start of this download: 5
    // minutes give 300000 ms. A tick that comes while the run still lasts gets 0 from
    // RunLatestDownload and does nothing.
    if (m_view.IsChecked(GetContinuously))
        m_view.StartRepeatTimer(m_view.GetRepeatMinutes() * kMinuteMs);
    const bool downloaded = RunLatestDownload(false, true) > 0;
    if (downloaded && !m_view.IsChecked(UpdateAfterLatest))
        m_view.SetProgressText(kUpdateNowNotice, true);
    m_view.AppendLogLine(" ");
    m_view.EnableControl(DownloadEndOfDay, endOfDayEnabled);
    return downloaded;
}

bool CPulldockController::ConfirmLatestWithoutHistory()
{
    // Unattended work goes ahead without the question, since nobody could answer it.
    if (IsUnattended() || !ShouldWarnBeforeFirstLatest(HasEndOfDayCompleted()))
        return true;
    return m_view.AskYesNo(kFirstLatestQuestion, QuestionCaption::Program);
}

void CPulldockController::EnableRunButtons(bool enable)
{
    for (int id : kRunButtons)
        m_view.EnableControl(id, enable);
    // Stop is on exactly when the others are off.
    m_view.EnableControl(StopLatest, !enable);
}

// Does one latest-price run, for the command as well as for each tick of the repeat timer.
int CPulldockController::RunLatestDownload(bool closesOnly, bool startAfresh)
{
    // m_latestCommandBusy is left out of this test because LatestCommand has it set when it calls
    // here; testing IsBusy would refuse every such call.
    if (m_latestRunBusy || m_endOfDayBusy)
        return 0;
    int count = 0;
    {
        BusyScope busy(m_latestRunBusy);
        EnableRunButtons(false);
        EnableRepeatControls(false);
        // Has to follow EnableRunButtons, which turns this box off with the rest; it stays usable
        // during a latest-price run.
        m_view.EnableControl(UpdateAfterEndOfDay, true);
        count = m_runs->RunLatest(closesOnly, startAfresh);
        // Read after the run, so it includes a stop pressed while the prices were coming in.
        const bool stopped = StopRequested();
        const bool continuously = m_view.IsChecked(GetContinuously);
        if (stopped && continuously)
            m_view.StopRepeatTimer();
        else if (continuously)
            m_view.SetStatusText(ContinuousNextRunText(m_view.GetRepeatMinutes()), true);
        // While the download repeats, the buttons stay off and Stop stays on between runs;
        // OnStopLatest turns them round.
        if (!continuously) {
            EnableRunButtons(true);
            m_view.EnableControl(BetweenTimes, false);
        }
        if (m_view.IsChecked(CloseAfterLatest)) {
            // The window closes by itself only after a full success. A stop or a count of 0 keeps
            // it open, so the log can still be read.
            if (stopped || count == 0) {
                m_view.SetStatusText(
                    "Close program setting ignored due to errors or user requested stop.", true);
            } else {
                m_view.SetStatusText("Closing Pulldock due to user setting...", true);
                m_view.QuitAfter(kCloseDelayMs);
            }
        }
    }
    return count;
}

// Serves a run in progress and also the wait between two repeated runs. The buttons turned on here
// during a run start nothing yet, since their commands are refused until the busy flags are off.
void CPulldockController::OnStopLatest()
{
    StopRequested(true);
    m_view.EnableControl(StopLatest, false);
    for (int id : { DownloadLatest, EditSecuritiesList, DownloadEndOfDay })
        m_view.EnableControl(id, true);
    // A single download needs no more: RunLatestDownload turns the remaining controls on when it
    // ends.
    if (!m_view.IsChecked(GetContinuously))
        return;
    m_view.StopRepeatTimer();
    EnableRunButtons(true);
    EnableRepeatControls(true);
    m_view.SetStatusText("Continuous get stopped by user.", true);
}

void CPulldockController::OnRepeatTimer(int hour)
{
    const UnattendedScope nobodyAsked;
    // Skips this turn only. The timer is left running, so the download resumes by itself at the
    // first tick within the hours.
    if (m_view.IsChecked(BetweenTimes) && !IsWithinRepeatHours(hour)) {
        m_view.AppendLogLine(OutsideRepeatHoursLine());
        return;
    }
    // Goes past LatestCommand on purpose: the timer already runs, and a repeat neither asks the
    // first-download question nor reloads the boxes.
    RunLatestDownload(false, true);
    AfterRun();
}

void CPulldockController::OnUpdateRequest(bool closeWhenDone)
{
    const UnattendedScope forTheMainProgram;
    OnDownloadAndUpdate(closeWhenDone);
}

// Runs the end-of-day download, then the latest prices if still needed, hands over once and puts
// the boxes and settings back. The inner run methods are used, not the button commands, so
// requests that arrive meanwhile wait until the whole job is done.
void CPulldockController::OnDownloadAndUpdate(bool closeWhenDone)
{
    if (IsBusy()) {
        // Done as soon as the run in progress has ended, so the main program's request is not lost.
        m_downloadAndUpdatePending = true;
        // Several waiting requests become one job, and a single one that wants the window closed
        // is enough to close it.
        m_pendingCloseWhenDone = m_pendingCloseWhenDone || closeWhenDone;
        return;
    }
    const bool updateAfterEndOfDay = m_view.IsChecked(UpdateAfterEndOfDay);
    const bool updateAfterLatest = m_view.IsChecked(UpdateAfterLatest);
    // The runs below must not hand over by themselves: that is done once, at the end.
    for (const char* setting : { pulldock_setting::UpdateAfterLatest, pulldock_setting::UpdateAfterEndOfDay })
        SetPulldockSetting(setting, 0);
    // The boxes are cleared along with the settings: the runs look at the boxes, but LatestCommand
    // reloads those from the settings, which would otherwise switch them on again.
    m_view.SetChecked(UpdateAfterEndOfDay, false);
    m_view.SetChecked(UpdateAfterLatest, false);

    bool closesFetched = false;
    const bool histories = RunEndOfDayDownload(&closesFetched);
    bool latestRan = false;
    // Closing prices fetched by the end-of-day run stand in for the latest prices, so the second
    // run is left out.
    bool latest = false;
    // A close asked for meanwhile stops the work here.
    if (!closesFetched && !m_closePending) {
        latestRan = true;
        latest = LatestCommand();
    }
    // Histories already written are handed over even when no latest price could be had.
    const bool downloaded = histories || latest;
    // Taken before the hand-over and used twice: for the main program and, when the window closes,
    // for the log.
    const std::string why = downloaded ? std::string() : WhyNothingDownloaded(closesFetched, latestRan);
    if (downloaded && !m_closePending)
        HandOverToMainProgram(true);
    else
        m_view.TellMainProgramNoUpdateFiles(downloaded ? kClosedBeforeHandOver : why);

    m_view.SetChecked(UpdateAfterEndOfDay, updateAfterEndOfDay);
    m_view.SetChecked(UpdateAfterLatest, updateAfterLatest);
    // The settings have held 0 since the start, so they need the saved values as well as the
    // boxes.
    SetPulldockSetting(pulldock_setting::UpdateAfterEndOfDay, Flag(updateAfterEndOfDay));
    SetPulldockSetting(pulldock_setting::UpdateAfterLatest, Flag(updateAfterLatest));
    // Started for a scheduled update, the window closes whatever happened: nobody
    // else would close it, and the next scheduled run would find it still there.
    // Asked for the e-mail alerts meanwhile, it stays for them: the main program
    // closes it when it ends.
    const bool close = closeWhenDone && !m_closePending && (downloaded || m_unattended) && !m_servingEmailAlerts;
    if (close && !downloaded)
        ReportNothingDownloaded(why);
    if (close)
        Close(false);
    else
        AfterRun();
}

// Gives for instance "End of day data: X; latest prices: Y". Closing and latest prices share one
// reason, because at most one of the two was fetched in a job. A null reason points to the log
// lines instead.
std::string CPulldockController::WhyNothingDownloaded(bool closesFetched, bool latestRan) const
{
    const auto why = [](const char* text) { return std::string(text ? text : "see the lines above"); };
    std::string text = "End of day data: " + why(m_runs->WhyEndOfDayGotNothing());
    if (closesFetched || latestRan)
        text += std::string(closesFetched ? "; closing prices: " : "; latest prices: ")
            + why(m_runs->WhyLatestGotNothing());
    return text;
}

void CPulldockController::ReportNothingDownloaded(const std::string& why)
{
    const std::string line = "Nothing was downloaded, so Kelvane has not been updated. " + why + ".";
    m_view.SetProgressText(line, false);
    LogLine(line);
}

void CPulldockController::LogLine(const std::string& line)
{
    m_view.AppendLogLine(line);
    // The file needs its own line end; the list takes whole lines.
    GetDownloadLog().WriteToLastFile((line + "\n").c_str());
}

void CPulldockController::OnCancel()
{
    Close(true);
}

// Unlike OnCancel, asks for the stop before Close has looked whether a run is in progress.
void CPulldockController::OnCloseBox()
{
    StopRequested(true);
    Close(true);
}

void CPulldockController::OnQuit()
{
    // Set before the close, because Close reads it. It stays set, so a close put off until a run
    // ends asks nobody either.
    m_quitPending = true;
    OnCloseBox();
}

void CPulldockController::Close(bool usersOwn)
{
    // Closing now would take the window away from under the run. The wish is noted, and AfterRun
    // calls Close again when the run has returned.
    if (IsBusy()) {
        StopRequested(true);
        m_closePending = true;
        return;
    }
    // Cleared before the question, so a user who answers no does not find the window closing after
    // the next run.
    m_closePending = false;
    // Nobody is there when a scheduled download closes its window; a user who
    // closes it, during that download or after, is asked as always.
    const bool ask = (usersOwn || !m_unattended) && !m_quitPending && AreEmailAlertsConfigured()
        && GetPulldockSetting(pulldock_setting::CloseAfterLatest) == 0;
    if (ask && !m_view.AskYesNo(kCloseQuestion, QuestionCaption::Program))
        return;
    m_view.FinishClosing();
}

// Serves one waiting thing per call: a close first, then a download-and-update, then the e-mail
// alerts. The work it starts ends in AfterRun again unless it closes the window, so the next in
// line follows. Each flag is cleared before its work starts; otherwise the same request would be
// served again and again.
void CPulldockController::AfterRun()
{
    if (IsBusy())
        return;
    if (m_closePending) {
        // A close wins over the requests still waiting, which are dropped.
        m_downloadAndUpdatePending = false;
        m_emailAlertsPending = false;
        // The close (its box, Escape) was the user's: the user is asked, also after a run nobody asked for.
        const UsersOwnScope pressedByTheUser;
        Close(true);
    } else if (m_downloadAndUpdatePending) {
        m_downloadAndUpdatePending = false;
        const bool closeWhenDone = m_pendingCloseWhenDone;
        m_pendingCloseWhenDone = false;
        // The main program's request, waiting until now.
        OnUpdateRequest(closeWhenDone);
    } else if (m_emailAlertsPending) {
        m_emailAlertsPending = false;
        OnEmailAlertsRequest();
    }
}

bool CPulldockController::HasEndOfDayCompleted() const
{
    // Before the runs object is set this counts as not completed.
    return m_runs != nullptr && m_runs->HasEndOfDayCompleted();
}

bool CPulldockController::IsUnattended() const
{
    // True for the whole life of a scheduled start, or just while an UnattendedScope is open. The
    // leading colons pick the global function; without them the method would call itself.
    return m_unattended || ::IsUnattended();
}

void CPulldockController::ShowMessage(const std::string& text)
{
    if (!IsUnattended()) {
        m_view.ShowMessage(text);
        return;
    }
    // Nobody is there to close a message box, which would hold the scheduled
    // update up for good: the log list keeps what it said.
    std::istringstream lines(text);
    // Each line becomes its own log entry and blank ones are left out: "A\n\nB" gives two entries.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            LogLine(line);
}

bool CPulldockController::AskYesNo(const std::string& text)
{
    return m_view.AskYesNo(text, QuestionCaption::Information);
}

void CPulldockController::OpenInBrowser(const std::string& url)
{
    m_view.OpenInBrowser(url);
}

// Answers from the box as it stands now, not from the setting, so a change made during the run
// still counts.
bool CPulldockController::UpdateMainProgramAfterEndOfDay() const
{
    return m_view.IsChecked(UpdateAfterEndOfDay);
}

bool CPulldockController::UpdateMainProgramAfterLatest() const
{
    return m_view.IsChecked(UpdateAfterLatest);
}

void CPulldockController::HandOverToMainProgram(bool maximise)
{
    // A program being ended starts or tells nobody; the files wait for the next update.
    if (QuitRequested())
        return;
    // The view fills this in when the hand-over fails; it is used only then.
    std::string problem;
    if (m_view.HandOverToMainProgram(maximise, IsUnattended(), &problem))
        return;
    // Logged as well as shown: the files it should have applied still wait.
    LogLine(problem);
    // An unattended run stops at the log line, since a box would wait for someone to close it.
    if (!IsUnattended())
        m_view.ShowMessage(problem);
}
