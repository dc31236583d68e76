/*
 * Drives the downloader's controller with a recording view in place of the window and scripted
 * runs in place of the downloads. A test sets what the two fakes answer, gives the controller a
 * command and then reads what the view recorded. Whatever has to happen during a download is put
 * in a hook that the fake run calls, so it reaches the controller while the outer command is still
 * on the stack. Settings and the stop flag live outside the fixture's objects, so they are reset
 * before each test.
 */
#include "downloader/pulldock_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "downloader/downloader_folders.h"
#include "downloader/pulldock_ids.h"
#include "downloader/pulldock_runs.h"
#include "downloader/pulldock_settings.h"
#include "downloader/pulldock_view.h"
#include "downloader/text_hooks.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/unattended_work.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace pulldock_id;

// Stands in for the window: queries answer from plain fields that a test can set beforehand, and
// commands leave their arguments in fields to be checked afterwards. Assigning a new RecordingView
// to the fixture's view resets it in place.
class RecordingView : public CPulldockView {
public:
    // A control that nobody has set counts as unchecked. The count comes first because at() throws
    // for a missing key.
    bool IsChecked(int id) const override { return checked.count(id) != 0 && checked.at(id); }
    void SetChecked(int id, bool value) override { checked[id] = value; }
    // The default is the opposite of IsChecked(): a control nobody has touched is enabled, so
    // false means that something disabled it.
    bool IsControlEnabled(int id) const override { return enabled.count(id) == 0 || enabled.at(id); }
    void EnableControl(int id, bool enable) override { enabled[id] = enable; }
    int GetRepeatMinutes() const override { return minutes; }
    void SetProgressText(const std::string& text, bool alsoLog) override { Show(progress, text, alsoLog); }
    void SetStatusText(const std::string& text, bool alsoLog) override { Show(status, text, alsoLog); }
    void AppendLogLine(const std::string& text) override { log.push_back(text); }
    void StartRepeatTimer(int milliseconds) override { repeatTimerMs = milliseconds; }
    void StopRepeatTimer() override { repeatTimerMs = 0; }
    // The prefix keeps boxes apart from plain log lines in the same list, so a test can tell which
    // way a text went.
    void ShowMessage(const std::string& text) override { log.push_back("message: " + text); }
    bool AskYesNo(const std::string& text, QuestionCaption) override
    {
        questions.push_back(text);
        // The window's box would not open: it logs the question and gives No.
        askedUnattended.push_back(IsUnattended());
        return answer;
    }
    void OpenInBrowser(const std::string&) override { }
    // The text in handOverProblem decides the outcome: empty succeeds, anything else is passed
    // back as the reason for failing. The attempt is recorded either way, so handOvers counts
    // tries, not successes.
    bool HandOverToMainProgram(bool maximise, bool unattended, std::string* problem) override
    {
        handOvers.push_back(maximise);
        handOversUnattended.push_back(unattended);
        *problem = handOverProblem;
        return handOverProblem.empty();
    }
    void TellMainProgramNoUpdateFiles(const std::string& why) override { toldNoUpdateFiles.push_back(why); }
    void FinishClosing() override { ++closed; }
    void QuitAfter(int milliseconds) override { quitAfterMs = milliseconds; }

    // Matches only the beginning of a line, since rfind() from position 0 can look no further. A
    // test can thus leave out a part that varies, such as the time of the next run.
    bool Logged(const std::string& prefix) const
    {
        for (const std::string& line : log)
            if (line.rfind(prefix, 0) == 0)
                return true;
        return false;
    }

    std::map<int, bool> checked;
    std::map<int, bool> enabled;
    int minutes = 20;
    std::string progress;
    std::string status;
    std::vector<std::string> log;
    // Zero means that no repeat is pending, so this one field shows both whether the timer is set
    // and its interval.
    int repeatTimerMs = 0;
    std::vector<std::string> questions;
    std::vector<bool> askedUnattended;
    bool answer = false;
    std::vector<bool> handOvers;
    std::vector<bool> handOversUnattended;
    std::vector<std::string> toldNoUpdateFiles; // why, each time
    std::string handOverProblem; // why the hand-over fails; empty: it does not
    // A count rather than a flag, so that closing twice fails a check for 1.
    int closed = 0;
    int quitAfterMs = 0;

private:
    // The line keeps only its newest text; an earlier one can still be found in the log if it was
    // to be logged.
    void Show(std::string& line, const std::string& text, bool alsoLog)
    {
        line = text;
        if (alsoLog)
            log.push_back(text);
    }
};

// Runs that download what the test says and can act while they "run".
class ScriptedRuns : public CPulldockRuns {
public:
    // The count goes up before the hook, so a hook can tell which run it is in. The outcome is
    // read after the hook, so a hook may still change what this run reports.
    bool RunEndOfDay(bool* closesFetched) override
    {
        ++endOfDayRuns;
        if (duringEndOfDay)
            duringEndOfDay();
        *closesFetched = endOfDayFetchesCloses;
        return endOfDayDownloads;
    }
    int RunLatest(bool, bool) override
    {
        ++latestRuns;
        // The stop flag is cleared before the hook, so a stop pressed during this run counts and
        // one left from earlier does not.
        StopRequested(false, true);
        if (duringLatest)
            duringLatest();
        return latestPrices;
    }
    // Needs a run as well as a successful script: false before the first run, although
    // endOfDayDownloads starts as true.
    bool HasEndOfDayCompleted() const override { return endOfDayDownloads && endOfDayRuns > 0; }
    // The reasons follow the outcome fields and are null on success. DownloadAndUpdateOutcomes
    // looks for these words in what the main program is told.
    const char* WhyEndOfDayGotNothing() const override { return endOfDayDownloads ? nullptr : "no list"; }
    const char* WhyLatestGotNothing() const override { return latestPrices > 0 ? nullptr : "no source"; }

    int endOfDayRuns = 0;
    int latestRuns = 0;
    bool endOfDayDownloads = true;
    bool endOfDayFetchesCloses = false;
    int latestPrices = 3;
    std::function<void()> duringEndOfDay;
    std::function<void()> duringLatest;
};

// Keeps one view and one set of runs for the test, while the controller is made by Start(). A test
// that loops over cases changes the settings or the fakes and calls Start() again, because the
// controls take their first state from the settings there.
class PulldockControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are stored outside the fixture, so they start from known values and a test
        // turns on only what it is about.
        for (const char* name : { pulldock_setting::GetLatestContinuously, pulldock_setting::BetweenTimes,
                 pulldock_setting::UpdateAfterLatest, pulldock_setting::UpdateAfterEndOfDay,
                 pulldock_setting::LatestAtStartup, pulldock_setting::CloseAfterLatest })
            SetPulldockSetting(name, 0);
        // An end-of-day run has completed once: no question before the latest prices.
        SetPulldockSetting(pulldock_setting::EndOfDayCompleted, 1);
        ConfigureEmailAlerts(false);
        // A stop asked for in an earlier test would otherwise still stand in this one.
        StopRequested(false, true);
    }

    // With alerts on, closing by hand asks a question first, which is what the closing tests turn
    // them on for.
    static void ConfigureEmailAlerts(bool on)
    {
        SetRegValueInt(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane", "AlertsNotificationEmailsRequired",
            on ? 1 : 0);
    }

    // A controller over the view and runs, with its controls set up as at start-up.
    CPulldockController& Start(bool unattended = false)
    {
        // A further call replaces the controller, so a reference returned by an earlier call must
        // not be used after this.
        m_controller = std::make_unique<CPulldockController>(view, unattended);
        m_controller->SetRuns(&runs);
        m_controller->InitControls();
        return *m_controller;
    }

    RecordingView view;
    ScriptedRuns runs;
    // Declared last and so destroyed first, before the view and the runs that the controller was
    // given.
    std::unique_ptr<CPulldockController> m_controller;
};

// Repeating and closing after the latest prices exclude each other. With both stored as 1,
// start-up checks GetContinuously, leaves CloseAfterLatest unchecked and writes 0 back to its
// setting; in the other rows the stored value stays as it was.
TEST_F(PulldockControllerTest, StartUpChecksFollowTheSettings)
{
    struct Case {
        const char* name;
        int continuously;
        int closeAfterLatest;
        bool expectContinuously;
        bool expectClose;
        int expectStoredClose;
    };
    const Case cases[] = {
        { "neither", 0, 0, false, false, 0 },
        { "repeating wins over closing, which is cleared", 1, 1, true, false, 0 },
        { "closing only", 0, 1, false, true, 1 },
        { "repeating only", 1, 0, true, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPulldockSetting(pulldock_setting::GetLatestContinuously, c.continuously);
        SetPulldockSetting(pulldock_setting::CloseAfterLatest, c.closeAfterLatest);
        view = RecordingView();
        Start();
        EXPECT_EQ(view.IsChecked(GetContinuously), c.expectContinuously);
        EXPECT_EQ(view.IsChecked(CloseAfterLatest), c.expectClose);
        EXPECT_EQ(GetPulldockSetting(pulldock_setting::CloseAfterLatest), c.expectStoredClose);
        // The interval matters only while repeating, so its control follows that check box.
        EXPECT_EQ(view.IsControlEnabled(Minutes), c.expectContinuously);
        // No download has been started yet, so neither Stop button has anything to stop.
        EXPECT_FALSE(view.IsControlEnabled(StopLatest));
        EXPECT_FALSE(view.IsControlEnabled(StopEndOfDay));
    }
}

// A command that arrives while a run is on the stack must not start another one. The two nested
// commands report false and the repeat is dropped, which leaves one end-of-day run and no latest
// run.
TEST_F(PulldockControllerTest, NoSecondDownloadStartsInsideARun)
{
    CPulldockController& controller = Start();
    // Both start as true, so they end as false only if the nested calls were made and refused.
    bool nestedEndOfDay = true;
    bool nestedLatest = true;
    runs.duringEndOfDay = [&] {
        EXPECT_TRUE(view.IsControlEnabled(StopEndOfDay));
        for (int id : { DownloadEndOfDay, DownloadLatest, EditSecuritiesList, StopLatest, GetContinuously })
            EXPECT_FALSE(view.IsControlEnabled(id)) << id;
        nestedEndOfDay = controller.OnDownloadEndOfDay();
        nestedLatest = controller.DownloadLatestCommand();
        // The limit on hours is off here, so only the running download can hold this repeat back.
        controller.OnRepeatTimer(12);
    };
    EXPECT_TRUE(controller.OnDownloadEndOfDay());
    EXPECT_FALSE(nestedEndOfDay);
    EXPECT_FALSE(nestedLatest);
    EXPECT_EQ(runs.endOfDayRuns, 1);
    EXPECT_EQ(runs.latestRuns, 0);
    EXPECT_FALSE(view.IsControlEnabled(StopEndOfDay));
    // StopLatest is not in this list: no latest run or repetition is under way, so it stays
    // disabled after the run, as checked below.
    for (int id : { DownloadEndOfDay, DownloadLatest, EditSecuritiesList, GetContinuously })
        EXPECT_TRUE(view.IsControlEnabled(id)) << id;
    EXPECT_FALSE(view.IsControlEnabled(StopLatest));
    // Once it has ended, the next one starts.
    runs.duringEndOfDay = nullptr;
    EXPECT_TRUE(controller.OnDownloadEndOfDay());
    EXPECT_EQ(runs.endOfDayRuns, 2);
}

// A close during a run acts at first only as a stop, because the run is still on the stack and
// would return into a closed window. The closing itself follows once the run is over, and with
// alert e-mails off no question comes before it.
TEST_F(PulldockControllerTest, ClosingDuringARunStopsItAndClosesWhenItHasEnded)
{
    CPulldockController& controller = Start();
    for (const bool closeBox : { false, true }) {
        SCOPED_TRACE(closeBox ? "close box" : "Escape");
        // One controller serves both passes, so the count, and at the end of the pass the stop
        // flag, are put back by hand.
        view.closed = 0;
        bool stopSeen = false;
        runs.duringEndOfDay = [&] {
            if (closeBox)
                controller.OnCloseBox();
            else
                controller.OnCancel();
            stopSeen = StopRequested();
            EXPECT_EQ(view.closed, 0) << "closed under the running download";
        };
        controller.OnDownloadEndOfDay();
        EXPECT_TRUE(stopSeen);
        EXPECT_EQ(view.closed, 1);
        StopRequested(false, true);
    }
}

// Alerts are on, so a close by the user would bring a question; this one must not. The stop also
// ends the rest of the update: neither the latest run nor the hand-over follows, although the
// end-of-day run reports a successful download.
TEST_F(PulldockControllerTest, QuitFromTheMainProgramStopsARunAndClosesWithoutAsking)
{
    ConfigureEmailAlerts(true);
    CPulldockController& controller = Start();
    runs.duringEndOfDay = [&] {
        controller.OnQuit();
        EXPECT_TRUE(StopRequested());
        EXPECT_EQ(view.closed, 0) << "closed under the running download";
    };
    controller.OnDownloadAndUpdate(false);
    EXPECT_EQ(runs.latestRuns, 0);
    EXPECT_TRUE(view.handOvers.empty());
    EXPECT_TRUE(view.questions.empty());
    EXPECT_EQ(view.closed, 1);
}

// Attended, the text goes whole into one box. Unattended, it is split at its line break, so that
// both of its lines begin a log entry of their own, as the last two checks need.
TEST_F(PulldockControllerTest, UnattendedMessagesGoToTheLogList)
{
    const std::string message = "There is a problem reading the code-name file.\nCheck that the file x is in "
                                "the correct format.";
    for (const bool unattended : { false, true }) {
        SCOPED_TRACE(unattended ? "unattended" : "attended");
        view = RecordingView();
        Start(unattended).ShowMessage(message);
        EXPECT_EQ(view.Logged("message: "), !unattended);
        EXPECT_EQ(view.Logged("There is a problem reading the code-name file."), unattended);
        EXPECT_EQ(view.Logged("Check that the file x is in the correct format."), unattended);
    }
}

// The question comes only with alerts on and the close-after-latest setting off. Having been
// started unattended does not suppress it, because Escape is pressed by a person.
TEST_F(PulldockControllerTest, ClosingAsksOnlyWhenAlertEmailsWouldStop)
{
    struct Case {
        const char* name;
        bool emailAlerts;
        int closeAfterLatest;
        bool unattended;
        bool answer;
        bool expectQuestion;
        int expectClosed;
    };
    const Case cases[] = {
        { "no alerts: closes", false, 0, false, false, false, 1 },
        { "alerts: No keeps it open", true, 0, false, false, true, 0 },
        { "alerts: Yes closes", true, 0, false, true, true, 1 },
        { "alerts, closing after latest anyway", true, 1, false, false, false, 1 },
        { "alerts, started for a scheduled update: Escape is still the user's", true, 0, true, false, true, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigureEmailAlerts(c.emailAlerts);
        view = RecordingView();
        view.answer = c.answer;
        CPulldockController& controller = Start(c.unattended);
        // Changed after Start(), so the check box still shows the row before. In the fourth row
        // the box was set up from 0 while the setting is now 1, and no question is expected:
        // closing goes by the stored setting.
        SetPulldockSetting(pulldock_setting::CloseAfterLatest, c.closeAfterLatest);
        controller.OnCancel();
        EXPECT_EQ(view.questions.size(), c.expectQuestion ? 1u : 0u);
        EXPECT_EQ(view.closed, c.expectClosed);
    }
}

// The close box pressed during work that nobody asked for at the time (the
// e-mail alerts' download, the start-up's, a repeat, the main program's
// update, the scheduled update's) stops it, and its question then asks the
// user, who is there; No keeps the window.
TEST_F(PulldockControllerTest, AClosePressedDuringUnattendedWorkAsksTheUserOnceItHasStopped)
{
    ConfigureEmailAlerts(true);
    const struct {
        const char* name;
        bool scheduled; // started with "/DL_UPDT"
        std::function<void(CPulldockController&)> work;
    } cases[] = {
        { "the e-mail alerts' download", false, [](CPulldockController& c) { c.OnEmailAlertsRequest(); } },
        { "the start-up's download", false, [](CPulldockController& c) { c.OnStartupTimer(); } },
        { "a repeated download", false, [](CPulldockController& c) { c.OnRepeatTimer(12); } },
        { "the main program's update", false, [](CPulldockController& c) { c.OnUpdateRequest(false); } },
        { "the scheduled update's download", true, [](CPulldockController& c) { c.OnUpdateRequest(true); } },
    };
    for (const auto& c : cases) {
        for (const bool answer : { true, false }) {
            SCOPED_TRACE(std::string(c.name) + (answer ? ", Yes" : ", No"));
            view = RecordingView();
            view.answer = answer;
            CPulldockController& controller = Start(c.scheduled);
            runs.duringEndOfDay = [&] { controller.OnCloseBox(); };
            // The cases do not all begin with the same kind of run, so both kinds press the close
            // box.
            runs.duringLatest = runs.duringEndOfDay;
            c.work(controller);
            // Comparing the whole list demands exactly one question, and that the unattended state
            // had been lifted by the time it was asked.
            EXPECT_EQ(view.askedUnattended, std::vector<bool> { false });
            EXPECT_EQ(view.closed, answer ? 1 : 0);
            // The close left the stop flag set, and the next pass has to begin without it.
            StopRequested(false, true);
        }
    }
}

// A download and update hands over once, after both of its runs. While it is going on, the
// end-of-day run's own request to update the main program is therefore turned down.
TEST_F(PulldockControllerTest, ScheduledDownloadAndUpdateHandsOverAndClosesWithoutAsking)
{
    ConfigureEmailAlerts(true);
    SetPulldockSetting(pulldock_setting::UpdateAfterLatest, 1);
    CPulldockController& controller = Start(true);
    // Starts as true, so the check below also fails if the hook is never called.
    bool handedOverByRun = true;
    runs.duringEndOfDay = [&] { handedOverByRun = controller.UpdateMainProgramAfterEndOfDay(); };

    controller.OnDownloadAndUpdate(true);

    EXPECT_FALSE(handedOverByRun) << "the run would hand over a second time";
    EXPECT_EQ(runs.endOfDayRuns, 1);
    EXPECT_EQ(runs.latestRuns, 1);
    // One entry holding true: a single hand-over, with maximise set.
    EXPECT_EQ(view.handOvers, std::vector<bool> { true });
    EXPECT_TRUE(view.questions.empty());
    EXPECT_EQ(view.closed, 1);
    // The user's choices are back as they were.
    EXPECT_TRUE(view.IsChecked(UpdateAfterLatest));
    EXPECT_EQ(GetPulldockSetting(pulldock_setting::UpdateAfterLatest), 1);
    EXPECT_EQ(GetPulldockSetting(pulldock_setting::UpdateAfterEndOfDay), 0);
}

// What the end-of-day run says about the closes decides whether a latest run follows, and its
// success alone is enough for a hand-over. In the fourth row the closes were fetched, so
// RunLatest() is not called, yet WhyLatestGotNothing() still supplies "no source", which the text
// then gives under closing prices instead of latest prices.
TEST_F(PulldockControllerTest, DownloadAndUpdateOutcomes)
{
    struct Case {
        const char* name;
        bool endOfDayDownloads;
        bool fetchesCloses;
        int latestPrices;
        bool closeWhenDone;
        int expectLatestRuns;
        int expectClosed;
        // Why nothing was downloaded, as the main program is told; null: it gets the files.
        const char* expectWhy;
        // Whether the plain line that ends a run started for it says that why.
        bool expectNothingLine;
    };
    const Case cases[] = {
        { "closing prices already fetched: no latest run", true, true, 0, true, 0, 1, nullptr, false },
        { "histories are handed over without latest prices", true, false, 0, true, 1, 1, nullptr, false },
        { "started for it, nothing downloaded: says why and closes", false, false, 0, true, 1, 1,
            "End of day data: no list; latest prices: no source", true },
        // After the close the end-of-day run fetched the day's closes itself: their reason is said too.
        { "closing prices fetched, nothing else: says why and closes", false, true, 0, true, 0, 1,
            "End of day data: no list; closing prices: no source", true },
        { "asked while running: hands over, stays open", true, false, 2, false, 1, 0, nullptr, false },
        { "asked while running, nothing downloaded: stays open", false, false, 0, false, 1, 0,
            "End of day data: no list; latest prices: no source", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view = RecordingView();
        runs = ScriptedRuns();
        runs.endOfDayDownloads = c.endOfDayDownloads;
        runs.endOfDayFetchesCloses = c.fetchesCloses;
        runs.latestPrices = c.latestPrices;
        // One flag sets both sides: a downloader started for the update is unattended and closes
        // when done, while one asked during use is neither.
        Start(c.closeWhenDone).OnDownloadAndUpdate(c.closeWhenDone);
        // The main program gets either the hand-over or a reason, so the two checks on the view's
        // lists below are opposites.
        const bool handOver = c.expectWhy == nullptr;
        EXPECT_EQ(runs.latestRuns, c.expectLatestRuns);
        EXPECT_EQ(view.handOvers.size(), handOver ? 1u : 0u);
        // A main program waiting for the files (a scheduled update) learns that none come, and why.
        EXPECT_EQ(view.toldNoUpdateFiles,
            handOver ? std::vector<std::string> {} : std::vector<std::string> { c.expectWhy });
        EXPECT_EQ(view.closed, c.expectClosed);
        EXPECT_EQ(view.Logged("Nothing was downloaded"), c.expectNothingLine);
        if (c.expectNothingLine) {
            // The progress line keeps only its newest text, so nothing may have been shown over
            // the reason by the end.
            EXPECT_EQ(view.progress,
                std::string("Nothing was downloaded, so Kelvane has not been updated. ") + c.expectWhy + ".");
        }
        // Only the row with 2 latest prices may log this; end-of-day data alone, as in the first
        // two rows, does not bring it.
        EXPECT_EQ(view.Logged("You can now do a data update"), c.latestPrices > 0) << "after a failed run";
    }
}

// The scripted runs succeed by default, so the hand-over is tried and fails for the given reason.
// The reason is logged in both passes, and the prefix shows that the box appears only in the
// attended one.
TEST_F(PulldockControllerTest, AMainProgramThatCannotBeStartedIsLoggedAndShownOnlyToAPerson)
{
    const std::string problem = "Could not run Kelvane (/opt/kelvane): No such file or directory";
    for (const bool unattended : { false, true }) {
        SCOPED_TRACE(unattended ? "unattended" : "attended");
        view = RecordingView();
        runs = ScriptedRuns();
        view.handOverProblem = problem;
        Start(unattended).OnDownloadAndUpdate(unattended);
        // One entry is one try: a hand-over that fails is not repeated.
        EXPECT_EQ(view.handOvers.size(), 1u);
        EXPECT_TRUE(view.Logged(problem));
        EXPECT_EQ(view.Logged("message: " + problem), !unattended);
    }
}

// A download and update asked for during a run is kept, not refused as a plain download command
// is. The repeat's latest run ends first; then come the update's end-of-day run, its own latest
// run and one hand-over, hence the counts 1, 2 and 1.
TEST_F(PulldockControllerTest, DownloadAndUpdateAskedDuringARunFollowsIt)
{
    CPulldockController& controller = Start();
    runs.duringLatest = [&] {
        // The update has a latest run too, which calls this hook again. Only the first run may
        // ask, or each update would bring on another.
        if (runs.latestRuns == 1) {
            controller.OnDownloadAndUpdate(false);
            EXPECT_EQ(runs.endOfDayRuns, 0) << "started inside the running download";
        }
    };
    controller.OnRepeatTimer(12);
    EXPECT_EQ(runs.endOfDayRuns, 1);
    EXPECT_EQ(runs.latestRuns, 2);
    EXPECT_EQ(view.handOvers.size(), 1u);
}

// Started for the night's update, the downloader is asked for the e-mail
// alerts while it downloads: the request waits for the run instead of being
// lost, and the downloader stays open for the alerts afterwards.
TEST_F(PulldockControllerTest, AnEmailRequestDuringTheScheduledRunFollowsItAndKeepsTheDownloaderOpen)
{
    CPulldockController& controller = Start(true);
    runs.duringEndOfDay = [&] {
        // The main program sets the downloader up for the alerts, then asks.
        SetPulldockSetting(pulldock_setting::GetLatestContinuously, 1);
        // Changed while the controller is already running, so the alerts' request has to act on
        // settings that were 0 when Start() set up the controls.
        SetPulldockSetting(pulldock_setting::UpdateAfterLatest, 1);
        controller.OnEmailAlertsRequest();
        EXPECT_EQ(runs.latestRuns, 0) << "started inside the running download";
    };
    // True asks for closing when done. The alerts' request that waits behind the run overrides it,
    // so closed and quitAfterMs both stay 0.
    controller.OnUpdateRequest(true);
    // This one is the update's: the scripted latest runs do not hand over by themselves here.
    EXPECT_EQ(view.handOvers.size(), 1u);
    EXPECT_EQ(view.closed, 0);
    EXPECT_EQ(view.quitAfterMs, 0);
    EXPECT_EQ(runs.latestRuns, 2) << "the update's latest prices, then the alerts'";
    // With the view's default of 20 minutes this is 1200000 milliseconds.
    EXPECT_EQ(view.repeatTimerMs, view.minutes * 60000) << "the alerts' prices repeat";
}

// A download is the user's only when the user started it here; the main
// program's requests and the timers' runs tell the main program, as they hand
// over, that nobody is there to answer.
TEST_F(PulldockControllerTest, WhoAskedForADownloadDecidesWhetherItsHandOverIsAttended)
{
    const struct {
        const char* by;
        std::function<void(CPulldockController&)> start;
        bool unattended;
    } cases[] = {
        { "the Download Latest button", [](CPulldockController& c) { c.DownloadLatestCommand(); }, false },
        { "the list editor's download", [](CPulldockController& c) { c.OnDownloadAndUpdate(false); }, false },
        { "the main program's update", [](CPulldockController& c) { c.OnUpdateRequest(false); }, true },
        { "the main program's e-mail alerts", [](CPulldockController& c) { c.OnEmailAlertsRequest(); }, true },
        { "the repeat timer", [](CPulldockController& c) { c.OnRepeatTimer(12); }, true },
        { "the start-up timer", [](CPulldockController& c) { c.OnStartupTimer(); }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.by);
        view = RecordingView();
        runs = ScriptedRuns();
        // Started as attended, so an unattended hand-over can come only from the kind of request.
        CPulldockController& controller = Start();
        // The latest-price run hands over as it ends, as a real one does.
        runs.duringLatest = [&] {
            EXPECT_EQ(controller.IsUnattended(), c.unattended);
            controller.HandOverToMainProgram(true);
        };
        c.start(controller);
        // An empty list would pass the loop below without checking anything. There can be more
        // than one entry, because an update also hands over by itself after its runs, and they
        // must all agree.
        ASSERT_FALSE(view.handOversUnattended.empty());
        for (const bool unattended : view.handOversUnattended)
            EXPECT_EQ(unattended, c.unattended);
        EXPECT_FALSE(controller.IsUnattended()) << "the work's end ends its unattended state";
    }
}

// The hour is an argument, so the test does not depend on the clock. With the box checked the
// hours run from 8 up to, but not including, 19: 7 is skipped, 8 and 18 run, 19 is skipped.
// Unchecked, even 3 runs.
TEST_F(PulldockControllerTest, RepeatTimerKeepsToTheHoursWhenAsked)
{
    struct Case {
        bool betweenTimes;
        int hour;
        bool expectRun;
    };
    const Case cases[] = { { true, 7, false }, { true, 8, true }, { true, 18, true }, { true, 19, false },
        { false, 19, true }, { false, 3, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "between times " << c.betweenTimes << ", hour " << c.hour);
        view = RecordingView();
        runs = ScriptedRuns();
        CPulldockController& controller = Start();
        // Set after Start(), which sets up the controls; the box is read when the timer fires.
        view.SetChecked(BetweenTimes, c.betweenTimes);
        controller.OnRepeatTimer(c.hour);
        EXPECT_EQ(runs.latestRuns, c.expectRun ? 1 : 0);
        EXPECT_EQ(view.Logged("Not getting latest data as settings specify not to before   8.00 and not to "
                              "after  19.00"),
            !c.expectRun);
    }
}

// Follows one repetition from its first run to its stop, with an update from the main program in
// between. The view only records the timer, so the test calls OnRepeatTimer() in its place.
TEST_F(PulldockControllerTest, ContinuousGetRepeatsUntilStopped)
{
    SetPulldockSetting(pulldock_setting::GetLatestContinuously, 1);
    // Differs from the view's default of 20, so the interval checked below, 45 * 60000 = 2700000
    // milliseconds, must have been read from the view.
    view.minutes = 45;
    CPulldockController& controller = Start();

    EXPECT_TRUE(controller.DownloadLatestCommand());
    EXPECT_EQ(view.repeatTimerMs, 45 * 60000);
    EXPECT_TRUE(view.Logged("Set to get latest data every 45 minutes, next run will be at "));
    // Between runs Stop stays on, the buttons off.
    EXPECT_TRUE(view.IsControlEnabled(StopLatest));
    EXPECT_FALSE(view.IsControlEnabled(GetContinuously));

    // The main program's download-and-update meanwhile leaves the repetition as it was.
    runs.endOfDayFetchesCloses = true;
    // The closes count as fetched, so this update makes no latest run of its own; the checks below
    // therefore show that the update alone leaves the Stop button and the timer as they were.
    controller.OnDownloadAndUpdate(false);
    EXPECT_EQ(runs.endOfDayRuns, 1);
    EXPECT_TRUE(view.IsControlEnabled(StopLatest));
    EXPECT_FALSE(view.IsControlEnabled(GetContinuously));
    EXPECT_EQ(view.repeatTimerMs, 45 * 60000);

    // Stop pressed during the next run ends the run and the repetition.
    runs.duringLatest = [&] { controller.OnStopLatest(); };
    // Stop is pressed inside this run, so no new repeat may be set when it ends: the timer goes
    // from 2700000 to 0 and the buttons come back.
    controller.OnRepeatTimer(12);
    EXPECT_EQ(view.repeatTimerMs, 0);
    EXPECT_FALSE(view.IsControlEnabled(StopLatest));
    EXPECT_TRUE(view.IsControlEnabled(DownloadEndOfDay));
    EXPECT_TRUE(view.IsControlEnabled(GetContinuously));
}

// Quitting depends on the run having brought prices: 3 sets the quit for 8000 milliseconds later,
// while 0 leaves quitAfterMs at 0 and logs that the setting was ignored.
TEST_F(PulldockControllerTest, CloseAfterLatestQuitsOnlyAfterASuccessfulRun)
{
    for (const int prices : { 3, 0 }) {
        SCOPED_TRACE(prices);
        view = RecordingView();
        runs = ScriptedRuns();
        runs.latestPrices = prices;
        // Stored before Start() so that the controls are set up with it. Repeating is off from
        // SetUp(); with both on, start-up would clear this setting.
        SetPulldockSetting(pulldock_setting::CloseAfterLatest, 1);
        Start().DownloadLatestCommand();
        EXPECT_EQ(view.quitAfterMs, prices > 0 ? 8000 : 0);
        EXPECT_EQ(
            view.Logged("Close program setting ignored due to errors or user requested stop."), prices == 0);
    }
}

// Without any history the command asks before it gets latest prices. It goes straight on when an
// end-of-day run has completed before, when the price cache is large enough to hold data, or when
// nobody is there to answer. Of the sizes tried, 100 bytes count as no history and 100000 as a
// database.
TEST_F(PulldockControllerTest, LatestWithoutAnyHistoryAsksFirst)
{
    struct Case {
        const char* name;
        int endOfDayCompleted;
        std::size_t priceCacheBytes; // 0: no cache file
        bool unattended;
        bool answer;
        bool expectQuestion;
        int expectLatestRuns;
    };
    const Case cases[] = {
        { "no history: No ends the command", 0, 0, false, false, true, 0 },
        { "no history: Yes goes on", 0, 0, false, true, true, 1 },
        { "an empty price cache holds no history", 0, 100, false, false, true, 0 },
        { "an end-of-day run completed before", 1, 0, false, false, false, 1 },
        { "the main program has a database", 0, 100000, false, false, false, 1 },
        { "unattended: nobody to ask", 0, 0, true, false, false, 1 },
    };
    testsupport::TempDir data;
    // Points the data folder at the temporary directory, so that the cache the test writes is the
    // one looked at and the machine's own data plays no part.
    SetCommandLineDataFolder(data.Path().string().c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPulldockSetting(pulldock_setting::EndOfDayCompleted, c.endOfDayCompleted);
        std::filesystem::remove_all(data.Path() / "cache");
        if (c.priceCacheBytes > 0)
            data.Write("kvprices.cache", std::string(c.priceCacheBytes, 'x'));
        view = RecordingView();
        runs = ScriptedRuns();
        view.answer = c.answer;
        view.enabled[DownloadEndOfDay] = true;
        // The result follows the run: false only where the answer No ended the command before it
        // started.
        EXPECT_EQ(Start(c.unattended).DownloadLatestCommand(), c.expectLatestRuns > 0);
        // Stops here on a wrong count, because the next block reads the first question.
        ASSERT_EQ(view.questions.size(), c.expectQuestion ? 1u : 0u);
        if (c.expectQuestion) {
            EXPECT_EQ(
                view.questions[0].rfind("You ideally should complete a 'Download End of Day Data'", 0), 0u);
        }
        EXPECT_EQ(runs.latestRuns, c.expectLatestRuns);
        // Holds for a refused command too: answering No must not leave the button disabled.
        EXPECT_TRUE(view.IsControlEnabled(DownloadEndOfDay));
    }
    // Takes the folder setting back while the temporary directory still exists, since it would
    // outlast this test.
    SetCommandLineDataFolder(nullptr);
}

} // namespace
