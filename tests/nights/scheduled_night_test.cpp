// The scheduled nights: the launcher's schedule runs the downloader and the
// update with the three programs as built side by side, against local
// stand-ins for the maker's server and a quote source; the schedule's own
// command line is run by hand, at a time the test sets.
#include "tests/programs/program_fixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "app/startup_checks.h"
#include "downloader/files/requires_update_list.h"
#include "foundation/pulldock_requests.h"
#include "monitoring/alert_email_sender.h"
#include "pricedata/latest_price_time.h"
#include "pricedata/price_cache.h"

using namespace programtests;

namespace {

// The programs on this test's settings store, by their executable's name. A
// process forked by one of them is not another: until it runs what it was
// forked for (a helper the toolkit starts, the leak checker's tracer at exit)
// it shows the same executable.
std::vector<pid_t> RunningProgramsNamed(const std::string& file)
{
    const std::string store = std::string("KELVANE_REGISTRY=") + std::getenv("KELVANE_REGISTRY");
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos
            || fs::read_symlink(entry.path() / "exe", error).filename() != file)
            continue;
        // "pid (name) state ppid ...": the name is the text between the outer brackets.
        const std::string stat = ReadText((entry.path() / "stat").string());
        const std::size_t fields = stat.rfind(") ");
        if (fields == std::string::npos || stat.compare(fields, 4, ") Z ") == 0)
            continue;
        const std::string parent = "/proc/" + std::to_string(std::atoi(stat.c_str() + fields + 4));
        if (fs::read_symlink(parent + "/exe", error).filename() != file
            && ReadText((entry.path() / "environ").string()).find(store + '\0') != std::string::npos)
            found.push_back(std::stoi(name));
    }
    return found;
}

class ScheduledUpdateChainTest : public KelvaneProgramTest {
protected:
    // Each log of a folder whose name starts so, under its name.
    static std::string LogsIn(const std::string& folder, const std::string& start = "")
    {
        std::string logs;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (entry.path().filename().string().starts_with(start))
                logs += "\n" + entry.path().filename().string() + ":\n" + ReadText(entry.path().string());
        return logs;
    }
    // Every log the downloader wrote in the data folder, to say where a run stood.
    std::string DownloaderLogs() const { return LogsIn(m_data + "/temp", "pulldockLog"); }

    void SetUp() override
    {
        KelvaneProgramTest::SetUp();
        MakeSampleData(false);
        // Made once the fixture's settings are emptied: it stores its hosts.
        m_servers = std::make_unique<webfixtures::SourceServers>();
        SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MainDataDirectory", m_data.c_str());
        // Codes go to the source as they are, without a market's suffix.
        SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "SimulateUSAInstall", 1);
        m_servers->Publish("dlparams06.cfg", webfixtures::SourceServers::Params(m_servers->yahoo));
        m_servers->yahoo.server.Route("/table.csv", History);
        // The check after the update lists a holding whose stop-loss every price
        // reaches; none runs at the start, so its window shows that the update ended.
        SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "StopLossWarningsAfterDataUpdate", 1);
        SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "StopLossWarningsAtStartup", 0);
        ASSERT_TRUE(SetDataDirectory(m_data.c_str()));
        fs::create_directories(GetPortfolioDirectory());
        ASSERT_TRUE(SaveStopLossPortfolio(std::string(GetPortfolioDirectory()) + "/Growth.kvp", "AMH", 1e9));
    }

    // Every security of the working list is quoted at its close of the day.
    void QuoteTheWorkingList(const std::string& closeText)
    {
        CNameTable working;
        ASSERT_EQ(working.LoadCodeNameText((m_data + "/wl/CodeNameList.txt").c_str()), 0);
        const CWebReaderParams params = webfixtures::SourceServers::Params(m_servers->yahoo);
        for (int i = 0; i < working.GetNumRecs(); ++i)
            m_servers->yahoo.Page(
                working.GetCode(i), webfixtures::QuotePage(params, working.GetName(i), "99.50", closeText, "1,000"));
    }

    // A close of 100 each weekday asked for, but none yet for the last one: that
    // day's close comes from the quote page.
    static testsupport::FixtureReply History(const testsupport::FixtureRequest& r)
    {
        CDate from, to;
        from.SetFromComponents(std::stoi(r.Param("b")), std::stoi(r.Param("a")), std::stoi(r.Param("c")));
        to.SetFromComponents(std::stoi(r.Param("e")), std::stoi(r.Param("d")), std::stoi(r.Param("f")));
        std::string csv = "Date,Open,High,Low,Close,Volume,Adj Close\n";
        for (CDate day = --to; day >= from; --day) {
            char sql[16] = {};
            day.SQLDateFormat(sql);
            csv += std::string(sql) + ",1,2,0.5,100,1000,100\n";
        }
        return testsupport::FixtureReply { .body = csv };
    }

    // The command the schedule dialog puts into the crontab for the launcher
    // beside the main program: the line without its five time fields and its marker.
    static std::string ScheduleCommand()
    {
        testsupport::FakeCommandRunner runner;
        const ScheduleUpdateLogic logic(runner, fs::path(KelvanePath()).parent_path().string());
        CScheduledTask task(runner);
        logic.FillTask(task, ScheduleChoices { true, 0, 18, 0, 5 }, platform::LocalNow());
        const std::string line = task.CronLine(kScheduledUpdateTaskName);
        std::size_t at = 0;
        for (int field = 0; field < 5; ++field)
            at = line.find(' ', at) + 1;
        return line.substr(at, line.rfind(" # kelvane task ") - at);
    }

    // The day the database reaches, once the program that updated it has written it.
    std::string LastDayOfData() const
    {
        if (!SetDataDirectory(m_data.c_str()))
            return {};
        InitializePriceData(nullptr);
        const CPriceDataList* list = GetPriceDataList();
        const std::string day = list && list->EndDate() ? list->EndDate() : "";
        DeletePriceDataList();
        return day;
    }

    // Histories that hold the close of the day too, as a source does once the
    // day has ended: the night's latest prices then bring the working list's names only.
    void ServeHistoriesThrough(const std::string& sqlDay)
    {
        m_servers->yahoo.server.Route("/table.csv", [sqlDay](const testsupport::FixtureRequest& r) {
            testsupport::FixtureReply reply = History(r);
            reply.body.insert(reply.body.find('\n') + 1, sqlDay + ",1,2,0.5,100,1000,100\n");
            return reply;
        });
    }

    // Runs the schedule's command with the programs' clock at `now`: the main
    // program it started, or -1 (the test has then failed).
    pid_t RunScheduleStartingKelvane(const std::string& now)
    {
        Program schedule("/bin/sh", { "-c", ScheduleCommand() }, m_temp.File("schedule-errors.txt"),
            { std::string(platform::kClockVariable) + "=" + now });
        EXPECT_EQ(schedule.WaitForExit(), 0) << ReadText(m_temp.File("schedule-errors.txt"));
        pid_t kelvane = -1;
        EXPECT_TRUE(Eventually([&] { return (kelvane = StartedKelvane()) > 0; }));
        return kelvane;
    }

    // What the launcher's log gains from now on: run whole, a test program's log
    // holds the nights of the tests before, whose last night is not this one's.
    static std::function<std::string()> LauncherLogFromNow()
    {
        const std::string log = KelvaneUserFolder() + "/tockmereLog.txt";
        const std::size_t earlier = ReadText(log).size();
        return [log, earlier] {
            const std::string text = ReadText(log);
            return text.substr(std::min(earlier, text.size()));
        };
    }

    // A night at 18:00 Monday 14 December that the downloader ends without
    // files: the launcher's log ends it with why, and no file waits for the next
    // start (a name table alone would be offered there as update files).
    void ExpectANightWithoutFilesSaying(const std::string& why)
    {
        const auto night = LauncherLogFromNow();
        const pid_t kelvane = RunScheduleStartingKelvane("2026-12-14 18:00");
        ASSERT_GT(kelvane, 0);
        ASSERT_TRUE(Eventually([&] { return night().find("Scheduled data update ended") != std::string::npos; },
            std::chrono::minutes(3)))
            << night() << DownloaderLogs();
        EXPECT_NE(night().find(
                      "Scheduled data update ended: the downloader had no update files to hand over. " + why),
            std::string::npos)
            << night();
        EXPECT_EQ(CountFiles("update"), 0) << DownloaderLogs();
        ASSERT_TRUE(EndKelvane(platform::EndpointName({ "Kelvane", "" })));
    }

    // Asks the main program to end, as the other programs ask it, until it has.
    static bool EndKelvane(const std::string& endpoint)
    {
        const auto gone = [&] {
            platform::PostProgramMessage(endpoint, platform::message_id::Quit);
            return RunningProgramsNamed("kelvane").empty();
        };
        return Eventually(gone, std::chrono::minutes(3));
    }

    // The main program the launcher started for this test (the one on its settings store).
    static pid_t StartedKelvane()
    {
        const std::vector<pid_t> found = RunningProgramsNamed("kelvane");
        return found.empty() ? -1 : found.front();
    }

    std::unique_ptr<webfixtures::SourceServers> m_servers;
};

TEST_F(ScheduledUpdateChainTest, TheScheduleRunsTheDownloadAndUpdateWithTheMainProgramRunningOrNot)
{
    struct Case {
        const char* name;
        bool kelvaneRunning;
        const char* now; // the programs' clock at the start of the run
        const char* closeText; // the quote pages' time: the day's close
        int day; // of December 2026, the last day of data after the update
    };
    const Case cases[] = {
        { "the main program running", true, "2026-12-14 18:00", "Dec 14 Close", 14 },
        { "no main program running", false, "2026-12-15 18:30", "Dec 15 Close", 15 },
    };
    const std::string command = ScheduleCommand();
    const std::string endpoint = platform::EndpointName({ "Kelvane", "" });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuoteTheWorkingList(c.closeText);
        const int processed = CountFiles("processed");
        const std::string clock = std::string(platform::kClockVariable) + "=" + c.now;
        std::unique_ptr<Program> kelvane;
        if (c.kelvaneRunning) {
            const std::string snapshot = m_temp.File("started.png");
            fs::remove(snapshot);
            kelvane = std::make_unique<Program>(KelvanePath(), std::vector<std::string> {},
                m_temp.File("kelvane-errors.txt"), std::vector<std::string> { clock, "KELVANE_SNAPSHOT=" + snapshot });
            ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
        }

        // A library that warns as the programs start (GTK cannot load a module).
        Program schedule("/bin/sh", { "-c", command }, m_temp.File("schedule-errors.txt"),
            { clock, "GTK_MODULES=kelvane-test-missing-module" });
        EXPECT_EQ(schedule.WaitForExit(), 0) << ReadText(m_temp.File("schedule-errors.txt"));

        pid_t pid = kelvane ? kelvane->Pid() : -1;
        if (!kelvane) {
            ASSERT_TRUE(Eventually([&] { return (pid = StartedKelvane()) > 0; }));
        }
        // Downloaded and applied (the update folder empties into the processed one),
        // then checked: the stop-loss window, which closes itself, shows.
        const auto done = [&] {
            return CountFiles("processed") > processed && CountFiles("update") == 0
                && CountShownWindowsTitled("Stop Loss Warnings", pid) == 1;
        };
        ASSERT_TRUE(Eventually(done, std::chrono::minutes(5)))
            << "histories asked: " << m_servers->yahoo.HistoryRequests() << "\n" << Errors();
        EXPECT_GT(m_servers->yahoo.HistoryRequests(), 0);
        if (kelvane) {
            // The scheduled mode ends with its update.
            ASSERT_TRUE(Eventually([&] { return Errors().find("Scheduled data update finished.") != std::string::npos; }))
                << Errors();
            EXPECT_NE(Errors().find("Scheduled data update started..."), std::string::npos);
            ASSERT_TRUE(QuitAndAwaitExit(*kelvane, endpoint)) << Errors();
        } else {
            // The main program the launcher started writes its own lines into
            // the user's log, and the libraries' warnings nowhere there.
            const std::string log = ReadText(KelvaneUserFolder() + "/tockmereLog.txt");
            EXPECT_NE(log.find("Scheduled data update started..."), std::string::npos) << log;
            EXPECT_EQ(log.find("kelvane-test-missing-module"), std::string::npos) << log;
            // Asked to end as the other programs ask it.
            // Not its parent, the test cannot reap it: a zombie has ended too.
            const auto ended = [pid] {
                const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
                return stat.empty() || stat.find(") Z ") != std::string::npos;
            };
            // It writes its database first, which takes a while on a busy machine.
            ASSERT_TRUE(Eventually(
                [&] {
                    platform::PostProgramMessage(endpoint, platform::message_id::Quit);
                    return ended();
                },
                std::chrono::minutes(3)));
        }
        CDate last;
        last.SetFromComponents(c.day, 12, 2026);
        EXPECT_EQ(LastDayOfData(), last.CharDateInStandardFormat());
    }
}

// The moments of a scheduled night at which the system may end the main program.
enum class NightMoment { Downloads, HandOver, Checks };

class NightEndingTest : public ScheduledUpdateChainTest, public ::testing::WithParamInterface<NightMoment> {
protected:
    // A line of the library's day log, written once the main program got there.
    bool DayLogSays(const std::string& text) const
    {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(m_data + "/logs", error))
            if (ReadText(entry.path().string()).find(text) != std::string::npos)
                return true;
        return false;
    }
};

// A log's lines from the last night's start on (a log may hold earlier
// nights, and a sanitized program's report follows its own last line).
std::string LastNight(const std::string& text)
{
    const std::size_t start = text.rfind("Scheduled data update started...");
    return start == std::string::npos ? std::string() : text.substr(start);
}

// Ended by the system (a logout, a shutdown) at any moment of a scheduled
// night, the main program ends at once and ends the night's downloader with
// it, which asks its slow quote source nothing more; the launcher's log, where
// the main program started for the night writes, ends the night saying how.
// While the downloader fetches the histories it holds the price data, so a
// hand-over meanwhile (the latest prices of the downloader serving the e-mail
// alerts, say) waits for the data: a program being ended waits for nothing.
TEST_P(NightEndingTest, TheSystemEndsTheNightAtOnceAndTheLaunchersLogSaysHow)
{
    const NightMoment moment = GetParam();
    QuoteTheWorkingList("Dec 14 Close");
    if (moment != NightMoment::Checks)
        m_servers->yahoo.server.Route("/table.csv", [](const testsupport::FixtureRequest& r) {
            testsupport::FixtureReply reply = History(r);
            reply.stallMs = 4000;
            return reply;
        });
    const pid_t kelvane = RunScheduleStartingKelvane("2026-12-14 18:00");
    ASSERT_GT(kelvane, 0);
    const std::string log = KelvaneUserFolder() + "/tockmereLog.txt";

    if (moment == NightMoment::Checks) {
        ASSERT_TRUE(Eventually([&] { return CountShownWindowsTitled("Stop Loss Warnings", kelvane) == 1; },
            std::chrono::minutes(5)))
            << ReadText(log) << DownloaderLogs();
    } else {
        ASSERT_TRUE(Eventually([&] { return m_servers->yahoo.HistoryRequests() > 0; }, std::chrono::minutes(3)))
            << ReadText(log) << DownloaderLogs();
    }
    // A hand-over that waits for the checks' window to close (another update
    // the downloader brought meanwhile) waits for the next start instead; one
    // during the downloads waits for the price data the downloader holds.
    const std::string waiting = m_data + "/update/pt/AMH.csv";
    if (moment != NightMoment::Downloads) {
        std::ofstream(waiting) << "Date,Open,High,Low,Close,Volume\n2026-12-14,1,2,0.5,100,1000\n";
        ASSERT_TRUE(platform::PostProgramMessage(
            platform::EndpointName({ "Kelvane", "" }), platform::message_id::UnattendedUpdateFilesReady));
    }
    if (moment == NightMoment::HandOver) {
        ASSERT_TRUE(Eventually([&] { return DayLogSays("(DataCacheMutex); the update waits"); }))
            << ReadText(log);
    }
    const int asked = m_servers->yahoo.server.Requests();
    ASSERT_EQ(kill(kelvane, SIGTERM), 0);

    EXPECT_TRUE(Eventually([] { return RunningProgramsNamed("kelvane").empty(); })) << ReadText(log);
    EXPECT_TRUE(Eventually([] { return RunningProgramsNamed("pulldock").empty(); })) << DownloaderLogs();
    // Told at once, the downloader gave up the request under way: it may have
    // started one more just before it heard, but not one every 4 s.
    EXPECT_LE(m_servers->yahoo.server.Requests(), asked + 1) << DownloaderLogs();
    if (moment != NightMoment::Downloads) {
        EXPECT_TRUE(fs::exists(waiting)) << "the waiting hand-over ran";
    }
    EXPECT_NE(LastNight(ReadText(log)).find("Scheduled data update ended: Kelvane was ended by SIGTERM."),
        std::string::npos)
        << ReadText(log);
}

const char* NightMomentText(NightMoment moment)
{
    switch (moment) {
    case NightMoment::Downloads:
        return "DuringTheDownloads";
    case NightMoment::HandOver:
        return "DuringTheHandOver";
    case NightMoment::Checks:
        break;
    }
    return "DuringTheChecksAfterTheUpdate";
}

void PrintTo(NightMoment moment, std::ostream* out)
{
    *out << NightMomentText(moment);
}

std::string NightMomentName(const ::testing::TestParamInfo<NightMoment>& info)
{
    return NightMomentText(info.param);
}

INSTANTIATE_TEST_SUITE_P(Moments, NightEndingTest,
    ::testing::Values(NightMoment::Downloads, NightMoment::HandOver, NightMoment::Checks), NightMomentName);

// Started by the schedule with e-mail alerts on, the program asks for the
// alerts' downloads and for the night's update at once: one downloader does
// both, no box waits for anyone, the update ends, and the alerts' downloader
// stays until the program ends. The second request goes to the downloader the
// first one started; only when that one takes longer than the program's
// patience to come up (a machine far too busy) does a second downloader start,
// and it passes its request on and ends by itself, without a box.
TEST_F(ScheduledUpdateChainTest, AScheduledStartWithEmailAlertsHasOneDownloaderServeBoth)
{
    TurnOnEmailAlerts();
    // The check e-mails its warnings without a window that would hold the update's end 15 s.
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "StopLossWarningsAfterDataUpdate", 0);
    QuoteTheWorkingList("Dec 14 Close");
    const int processed = CountFiles("processed");
    auto kelvane = StartKelvane({ std::string(platform::kClockVariable) + "=2026-12-14 18:00" }, "", "/sched_dl_updt");
    std::set<pid_t> downloaders;
    int mostBoxes = 0;
    const auto watch = [&] {
        for (pid_t pid : RunningProgramsNamed("pulldock"))
            downloaders.insert(pid);
        // The downloader's window and a box of its own would share the caption.
        mostBoxes = std::max(mostBoxes, CountShownWindowsTitled("Pulldock", kAnyProcess) - 1);
    };
    const auto updated = [&] {
        watch();
        return CountFiles("processed") > processed && CountFiles("update") == 0
            && Errors().find("Scheduled data update finished.") != std::string::npos;
    };
    ASSERT_TRUE(Eventually(updated, std::chrono::minutes(3)))
        << "histories asked: " << m_servers->yahoo.HistoryRequests() << "\n" << Errors() << DownloaderLogs();
    const std::string downloader = platform::EndpointName({ "Pulldock", m_data });
    EXPECT_TRUE(platform::IsProgramListening(downloader)) << "the alerts' downloader closed with the update";
    EXPECT_TRUE(Eventually([&] { return RunningProgramsNamed("pulldock").size() == 1; }))
        << downloaders.size() << " downloaders started; more than one still runs\n" << DownloaderLogs();
    EXPECT_LE(downloaders.size(), 2u);
    EXPECT_LE(mostBoxes, 0);
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane)) << Errors();
    EXPECT_TRUE(Eventually([&] { return RunningProgramsNamed("pulldock").empty(); })) << "it outlived the program";
}

// Closes the check windows of the program as they show, once each, as their
// user would: each would hold the night up to 30 s. A program the user started
// asks about the update files a failed night left (its name table): closed, No.
class CheckWindowsCloser {
public:
    explicit CheckWindowsCloser(pid_t pid)
        : m_pid(pid)
    {
    }
    void operator()()
    {
        for (auto& [title, asked] : m_asked) {
            const bool shown = CountShownWindowsTitled(title, m_pid) > 0;
            if (shown && !asked)
                asked = CloseShownWindowsTitled(title, m_pid) > 0;
            else if (!shown)
                asked = false;
        }
    }

private:
    pid_t m_pid;
    std::map<std::string, bool> m_asked { { "Stop Loss Warnings", false }, { "Alerts", false },
        { kUpdateFilesCaption, false } };
};

// Nights as the schedule runs them, with the stop-loss and alert e-mails on:
// each check mails once for the night that brings a new close, though the
// alerts' downloader and the night's download both bring it;
// the night of a weekend, which brings Friday's close again, mails nothing and
// ends in the message log as a good night, and the downloader's hand-over of
// nothing that nobody asked for says nothing.
class ScheduledNightsTest : public ScheduledUpdateChainTest {
protected:
    struct Night {
        const char* name;
        const char* now;
        const char* closeText; // the quote pages' close; null: the source answers HTTP 500
        bool kelvaneRunning; // started before the night, as the user leaves it running
        int mails; // of each check
    };

    void SetUp() override
    {
        ScheduledUpdateChainTest::SetUp();
        // No source gives histories: every close comes from the quote pages, as
        // a day file the same whichever download brings it.
        m_servers->yahoo.server.Serve("/table.csv", 404, "no history");
        m_servers->maker.Serve(std::string("/") + CAlertEmailSender::kRelayPage, 200, "Message sent");
        TurnOnEmailAlerts();
        SetRegValue(
            HKEY_CURRENT_USER, kKelvaneSettingsKey, "AlertsNotificationEmailAddresses", "me@example.com");
        SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "AlertsNotificationEmailsRequired", 1);
        SetPulldockUpForEmails();
        // The checks after an update e-mail without a window that would hold the night 15 s.
        SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "StopLossWarningsAfterDataUpdate", 0);
        ASSERT_NO_FATAL_FAILURE(SaveWatchListAlertingAtAnyPrice());
    }

    int Mails(const std::string& subject) const
    {
        int mails = 0;
        for (const testsupport::FixtureRequest& request : m_servers->maker.Log())
            mails += request.path == std::string("/") + CAlertEmailSender::kRelayPage
                && request.Param("subject") == subject;
        return mails;
    }
    // The updates the main program applied, as its day logs count them.
    int UpdatesApplied() const
    {
        int applied = 0;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(m_data + "/logs", error))
            applied += Occurrences(ReadText(entry.path().string()), " update files; ");
        return applied;
    }
    // The main program's day logs, to say what became of each hand-over.
    std::string DayLogs() const { return LogsIn(m_data + "/logs"); }
    // The scheduled updates a log tells the end of, well or not.
    static int NightsEnded(const std::string& log)
    {
        return Occurrences(log, "Scheduled data update finished.") + Occurrences(log, "Scheduled data update ended");
    }

    // One night by the schedule's own command line, the programs then asked to
    // end as the other programs ask them; the e-mails it sent counted.
    void RunNight(const Night& night)
    {
        if (night.closeText)
            QuoteTheWorkingList(night.closeText);
        m_servers->yahoo.SetDown(night.closeText == nullptr, 500);
        const std::string clock = std::string(platform::kClockVariable) + "=" + night.now;
        const std::string endpoint = platform::EndpointName({ "Kelvane", "" });
        const std::string userLog = KelvaneUserFolder() + "/tockmereLog.txt";
        const int stopLossMails = Mails("Kelvane Stop-loss Notification");
        const int alertMails = Mails("Kelvane Alerts");
        const int ended = NightsEnded(ReadText(userLog));
        const int quotesAsked = m_servers->yahoo.QuoteRequests();
        int applied = UpdatesApplied();
        std::unique_ptr<Program> kelvane;
        std::optional<CheckWindowsCloser> closeChecks;
        if (night.kelvaneRunning) {
            kelvane = std::make_unique<Program>(KelvanePath(), std::vector<std::string> {},
                m_temp.File("kelvane-errors.txt"), std::vector<std::string> { clock });
            closeChecks.emplace(kelvane->Pid());
            // Its e-mail alerts' downloader asks for the quotes and hands over what it got.
            ASSERT_TRUE(Eventually(
                [&] {
                    (*closeChecks)();
                    return night.closeText ? UpdatesApplied() > applied
                                           : m_servers->yahoo.QuoteRequests() > quotesAsked;
                },
                std::chrono::minutes(2)))
                << Errors() << DownloaderLogs();
            applied = UpdatesApplied();
        }
        Program schedule("/bin/sh", { "-c", ScheduleCommand() }, m_temp.File("schedule-errors.txt"), { clock });
        ASSERT_EQ(schedule.WaitForExit(), 0) << ReadText(m_temp.File("schedule-errors.txt"));
        const pid_t pid = kelvane ? kelvane->Pid() : StartedKelvane();
        ASSERT_GT(pid, 0);
        if (!closeChecks)
            closeChecks.emplace(pid);
        // The night's download, and the alerts' downloader's of a program the
        // schedule started, each hand their files over. Two that come together
        // are applied as one, and the hand-over that finds its files applied
        // already says nothing: the night is done once it ended and no update
        // file waits. Files handed over after that wait for the next night,
        // and no check mails a close twice (counted below).
        const auto log = [&] { return kelvane ? Errors() : ReadText(userLog); };
        const bool newFiles = night.closeText != nullptr;
        ASSERT_TRUE(Eventually(
            [&] {
                (*closeChecks)();
                // A failed night leaves its name table waiting for the next hand-over.
                return NightsEnded(log()) > (kelvane ? 0 : ended)
                    && (!newFiles || (UpdatesApplied() > applied && CountFiles("update") == 0));
            },
            std::chrono::minutes(3)))
            << log() << "\nupdates applied: " << UpdatesApplied() - applied
            << "; update files waiting: " << CountFiles("update") << DownloaderLogs() << DayLogs();
        if (kelvane && newFiles) {
            EXPECT_NE(log().find("The update files brought no new prices"), std::string::npos) << log();
            EXPECT_EQ(log().find("The database was not updated."), std::string::npos) << log();
        }
        // Asked to end as the other programs ask it; its downloader ends with it.
        ASSERT_TRUE(Eventually(
            [&] {
                (*closeChecks)();
                platform::PostProgramMessage(endpoint, platform::message_id::Quit);
                return RunningProgramsNamed("kelvane").empty();
            },
            std::chrono::minutes(3)));
        ASSERT_TRUE(Eventually([&] { return RunningProgramsNamed("pulldock").empty(); })) << DownloaderLogs();
        EXPECT_EQ(Mails("Kelvane Stop-loss Notification") - stopLossMails, night.mails) << log();
        EXPECT_EQ(Mails("Kelvane Alerts") - alertMails, night.mails) << log();
    }
};

TEST_F(ScheduledNightsTest, EachNightMailsTheWarningsOfItsNewPricesOnce)
{
    const Night nights[] = {
        { "Friday: a new close, brought twice", "2026-12-11 18:30", "Dec 11 Close", false, 1 },
        { "Saturday: Friday's close again", "2026-12-12 18:30", "Dec 11 Close", true, 0 },
        { "Monday: a new close after the weekend", "2026-12-14 18:30", "Dec 14 Close", false, 1 },
    };
    for (const Night& night : nights) {
        SCOPED_TRACE(night.name);
        ASSERT_NO_FATAL_FAILURE(RunNight(night));
    }
}

// A week of nights (Monday to Monday) with the checks at start-up on as well,
// the main program left running (started before each night) or nothing running
// (a start-up by the schedule mails at once what the data held): each warning
// is mailed once for each new close, and a weekend, a day whose quotes stalled
// at the day before's close and a night the source failed mail nothing.
enum class NightsProgram { LeftRunning, NothingRunning };

class ScheduledWeekTest : public ScheduledNightsTest, public ::testing::WithParamInterface<NightsProgram> {
protected:
    void SetUp() override
    {
        ScheduledNightsTest::SetUp();
        SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "StopLossWarningsAtStartup", 1);
        SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "AlertsAtStartup", 1);
    }
};

TEST_P(ScheduledWeekTest, EachWarningIsMailedOnceForEachNewClose)
{
    const bool running = GetParam() == NightsProgram::LeftRunning;
    // The sample data end on Monday 30 November: started by the schedule on the
    // first night, the program's start-up mails that close, never mailed before.
    const Night nights[] = {
        { "Monday: a new close", "2026-12-07 18:30", "Dec 07 Close", running, running ? 1 : 2 },
        { "Tuesday: a new close", "2026-12-08 18:30", "Dec 08 Close", running, 1 },
        { "Wednesday: the quotes stalled at Tuesday's close", "2026-12-09 18:30", "Dec 08 Close", running, 0 },
        { "Thursday: the source fails", "2026-12-10 18:30", nullptr, running, 0 },
        { "Friday: a new close", "2026-12-11 18:30", "Dec 11 Close", running, 1 },
        { "Saturday: Friday's close again", "2026-12-12 18:30", "Dec 11 Close", running, 0 },
        { "Sunday: Friday's close again", "2026-12-13 18:30", "Dec 11 Close", running, 0 },
        { "Monday: a new close after the weekend", "2026-12-14 18:30", "Dec 14 Close", running, 1 },
    };
    for (const Night& night : nights) {
        SCOPED_TRACE(night.name);
        ASSERT_NO_FATAL_FAILURE(RunNight(night));
    }
}

std::string NightsProgramName(const ::testing::TestParamInfo<NightsProgram>& info)
{
    return info.param == NightsProgram::LeftRunning ? "MainProgramLeftRunning" : "NothingRunning";
}

INSTANTIATE_TEST_SUITE_P(Programs, ScheduledWeekTest,
    ::testing::Values(NightsProgram::LeftRunning, NightsProgram::NothingRunning), NightsProgramName);

// The main program and the downloader keep one working list of securities,
// {data}/wl/CodeNameList.txt: codes that a portfolio import adds, or that a
// list of an earlier version (kept in the data folder itself) holds, are the
// ones the main program's own update of the working list asks the price source for.
class OneWorkingListTest : public ScheduledUpdateChainTest {
protected:
    void SetUp() override
    {
        ScheduledUpdateChainTest::SetUp();
        // The main program first asks whether the maker's site answers.
        m_servers->maker.Serve("/", testsupport::FixtureReply { .body = "ok" });
        m_servers->yahoo.server.Route("/table.csv", [this](const testsupport::FixtureRequest& r) {
            std::lock_guard lock(m_mutex);
            m_asked.insert(r.Param("s"));
            return History(r);
        });
    }
    std::set<std::string> Asked()
    {
        std::lock_guard lock(m_mutex);
        return m_asked;
    }
    std::set<std::string> WorkingListCodes() const
    {
        CNameTable list;
        list.LoadCodeNameText((m_data + "/wl/CodeNameList.txt").c_str());
        std::set<std::string> codes;
        for (int i = 0; i < list.GetNumRecs(); ++i)
            if (list.GetCode(i) && *list.GetCode(i))
                codes.insert(list.GetCode(i));
        return codes;
    }

    std::mutex m_mutex;
    std::set<std::string> m_asked;
};

TEST_F(OneWorkingListTest, TheLatestDataUpdateAsksForExactlyTheWorkingList)
{
    std::ofstream(m_data + "/CodeNameList.txt") << "OLDCO,Old Company\nAMH,Amberlyn Holdings\n";
    // What a portfolio import adds for the downloader.
    CPortfolio imported;
    CPMSRecord buy;
    buy.SetTransactionType(PMS_BUY);
    buy.SetName("Imported Co");
    buy.SetCode("QIFCO");
    buy.SetTransactionDate("04/01/2026");
    buy.SetNumberOfShares(10);
    buy.SetTransactionPrice(5);
    ASSERT_GE(imported.AddRecord(buy), 0);
    ASSERT_TRUE(AddPortfolioCodesToWorkingList(imported));
    const std::set<std::string> listed = WorkingListCodes();
    EXPECT_EQ(listed.size(), 41u);
    for (const char* code : { "QIFCO", "OLDCO", "AMH", "^KVALL" })
        EXPECT_EQ(listed.count(code), 1u) << code;
    EXPECT_EQ(ReadText(m_data + "/CodeNameList.txt_merged"), "OLDCO,Old Company\nAMH,Amberlyn Holdings\n");

    const std::string snapshot = m_temp.File("started.png");
    auto kelvane = StartKelvane(
        { std::string(platform::kClockVariable) + "=2026-12-14 18:00", "KELVANE_SNAPSHOT=" + snapshot });
    ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
    // Data > Update Database with Latest Data for Working List, from the keyboard:
    // pressed again when a busy display lost the keys. The update's progress
    // window shows that they arrived, before its first request on a busy machine.
    const auto started = [&] {
        return !Asked().empty()
            || CountShownWindowsTitled("Downloading Data and Updating Database", kelvane->Pid()) > 0;
    };
    bool pressed = false;
    for (int attempt = 0; attempt < 5 && !pressed; ++attempt) {
        PressKeysIn("Kelvane( - .*)?", kelvane->Pid(), "--delay 700 alt+d Down Return");
        pressed = Eventually(started, std::chrono::seconds(15));
    }
    ASSERT_TRUE(pressed) << Errors();
    ASSERT_TRUE(Eventually([&] { return !Asked().empty(); }, std::chrono::minutes(3))) << Errors();
    // The update ends with the checks after it: the stop-loss window shows.
    ASSERT_TRUE(Eventually([&] { return CountShownWindowsTitled("Stop Loss Warnings", kelvane->Pid()) == 1; },
        std::chrono::minutes(3)))
        << Errors();
    EXPECT_EQ(Asked(), listed);
    EXPECT_TRUE(QuitAndAwaitExit(*kelvane)) << Errors();
}

// On a day whose prices the database holds already (the sample ends on Monday
// 30 November; at 11:00 the last close expected is Friday's), the update of the
// working list asks no source for a history and ends without a failure: the
// database is written as after any update that obtained its prices.
TEST_F(ScheduledUpdateChainTest, AnUpdateOfADayWhosePricesAreHeldAsksForNoHistory)
{
    m_servers->maker.Serve("/", testsupport::FixtureReply { .body = "ok" });
    const auto cacheFile = [this] {
        struct stat info { };
        return stat((m_data + "/kvprices.cache").c_str(), &info) == 0 ? info.st_ino : 0;
    };
    const auto historiesAsked = [this] {
        int asked = 0;
        for (const webfixtures::QuoteSource* source :
            { &m_servers->yahoo, &m_servers->google, &m_servers->bloomberg, &m_servers->yahooUK })
            asked += source->HistoryRequests();
        return asked;
    };
    const auto before = cacheFile();
    ASSERT_NE(before, 0u);
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "DownloadAndUpdateAtProgramStartup", 1);

    auto kelvane = StartKelvane({ std::string(platform::kClockVariable) + "=2026-11-30 11:00" });
    const auto nothingObtained
        = [&] { return CountShownWindowsTitled("Cannot Obtain Requested Information", kelvane->Pid()) > 0; };
    ASSERT_TRUE(
        Eventually([&] { return cacheFile() != before || nothingObtained(); }, std::chrono::minutes(3)))
        << Errors();
    EXPECT_FALSE(nothingObtained());
    EXPECT_NE(cacheFile(), before) << "the update obtained nothing";
    EXPECT_EQ(historiesAsked(), 0);
    EXPECT_TRUE(QuitAndAwaitExit(*kelvane)) << Errors();
}

// A kill -9 in the middle of an update from the web loses none of the prices
// it had fetched: the next start applies them, and keeps them in one run folder.
// The source holds the last security's history until the test has killed the
// program, so the kill falls after the other securities' fetches.
TEST_F(ScheduledUpdateChainTest, AKillDuringAnUpdateFromTheWebLosesNoPriceItFetched)
{
    m_servers->maker.Serve("/", testsupport::FixtureReply { .body = "ok" });
    const std::vector<std::string> fetched { "WAA", "WBB", "WCC" };
    std::ofstream(m_data + "/wl/CodeNameList.txt")
        << "WAA,Webb Alpha\nWBB,Webb Beta\nWCC,Webb Gamma\nWHELD,Webb Held\n";
    m_servers->yahoo.server.Route("/table.csv", [](const testsupport::FixtureRequest& r) {
        testsupport::FixtureReply reply = History(r);
        if (r.Param("s") == "WHELD")
            reply.stallMs = testsupport::FixtureReply::kUntilReleased;
        return reply;
    });
    const auto heldAsked = [this] {
        for (const testsupport::FixtureRequest& request : m_servers->yahoo.server.Log())
            if (request.path == "/table.csv" && request.Param("s") == "WHELD")
                return true;
        return false;
    };
    const auto runFolders = [this] {
        std::set<std::string> runs;
        for (const auto& entry : fs::directory_iterator(m_data + "/processed"))
            if (entry.is_directory() && entry.path().filename() != "rejected")
                runs.insert(entry.path().filename().string());
        return runs;
    };
    const auto cached = [this](const std::string& code) {
        CPriceDataList list;
        price_cache::Read(m_data + "/kvprices.cache", &list);
        CDate friday("11/12/2026");
        return list.PriceInt(code.c_str(), friday.ToIntValue());
    };
    const std::set<std::string> runsBefore = runFolders();
    const std::string clock = std::string(platform::kClockVariable) + "=2026-12-14 19:00";
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "DownloadAndUpdateAtProgramStartup", 1);

    auto kelvane = StartKelvane({ clock });
    ASSERT_TRUE(Eventually(heldAsked, std::chrono::minutes(3))) << Errors();
    kelvane->Kill();
    m_servers->yahoo.server.Release();
    for (const std::string& code : fetched)
        ASSERT_EQ(cached(code), 0) << code << ": the kill fell after the update was written";

    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "DownloadAndUpdateAtProgramStartup", 0);
    const std::string snapshot = ScreenshotFile("restarted_after_the_kill.png");
    kelvane = StartKelvane({ clock, "KELVANE_SNAPSHOT=" + snapshot });
    ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane)) << Errors();
    for (const std::string& code : fetched)
        EXPECT_DOUBLE_EQ(cached(code), 100) << code;
    EXPECT_EQ(CountFiles("update/web"), 0);
    std::set<std::string> runsAfter = runFolders();
    for (const std::string& run : runsBefore)
        runsAfter.erase(run);
    ASSERT_EQ(runsAfter.size(), 1u);
    std::set<std::string> kept;
    for (const auto& entry : fs::directory_iterator(m_data + "/processed/" + *runsAfter.begin()))
        kept.insert(entry.path().filename().string().substr(0, 4));
    EXPECT_EQ(kept, (std::set<std::string> { "WAA.", "WBB.", "WCC.", "name" }));
}

// Ended by the system during a scheduled start's own start-up checks, before
// its update began, the main program still ends the launcher's entry for the
// night saying how, as it does later in the night.
TEST_F(ScheduledUpdateChainTest, EndedDuringItsStartUpChecksAScheduledStartEndsTheLaunchersEntry)
{
    // The start-up check's window (it closes itself after 15 s) holds the start-up.
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "StopLossWarningsAtStartup", 1);
    const auto thisNight = LauncherLogFromNow();
    const pid_t kelvane = RunScheduleStartingKelvane("2026-12-14 18:00");
    ASSERT_GT(kelvane, 0);
    EXPECT_TRUE(Eventually([&] { return CountShownWindowsTitled("Stop Loss Warnings", kelvane) == 1; }))
        << thisNight();
    EXPECT_EQ(thisNight().find("Scheduled data update started..."), std::string::npos) << thisNight();
    ASSERT_EQ(kill(kelvane, SIGTERM), 0);

    EXPECT_TRUE(Eventually([] { return RunningProgramsNamed("kelvane").empty(); })) << thisNight();
    const std::string text = thisNight();
    const std::size_t asked = text.find("Asking Kelvane for the scheduled data update.");
    ASSERT_NE(asked, std::string::npos) << text;
    EXPECT_NE(
        text.find("Scheduled data update ended: Kelvane was ended by SIGTERM.", asked), std::string::npos)
        << text;
}

// A night whose quote sources all answer with server errors says so where
// the user looks, in the launcher's log where the main program started for
// the night writes its message log, and not only in the downloader's run log;
// and it leaves the update folder as it found it.
TEST_F(ScheduledUpdateChainTest, ANightOfServerErrorsIsNamedInTheLaunchersLog)
{
    m_servers->yahoo.server.Serve("/table.csv", 500, "Internal Server Error");
    m_servers->yahoo.SetDown(true, 500);
    ASSERT_NO_FATAL_FAILURE(
        ExpectANightWithoutFilesSaying("End of day data: the quote sources answered with server errors"));
}

// A night whose quote pages still show a price of the day with its time, not
// the close, and whose histories hold every day before: the downloader has no
// closing price to hand over, and the launcher's log says they are not
// available yet, as it names a night of failing sources.
TEST_F(ScheduledUpdateChainTest, ANightWhoseQuotesShowATimeOfDaySaysTheClosesAreNotAvailableYet)
{
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "StopLossWarningsAfterDataUpdate", 0);
    CNameTable working;
    ASSERT_EQ(working.LoadCodeNameText((m_data + "/wl/CodeNameList.txt").c_str()), 0);
    CRequiresUpdateList downloaded;
    for (int i = 0; i < working.GetNumRecs(); ++i)
        downloaded.SetLastDownloadDate(working.GetCode(i), CDate("11/12/2026"));
    ASSERT_TRUE(downloaded.Save((m_data + "/updatesInfo.bin").c_str()));
    QuoteTheWorkingList("16:20");
    ASSERT_NO_FATAL_FAILURE(ExpectANightWithoutFilesSaying(
        "End of day data: every security was already up to date; closing prices: not available yet (the quote "
        "sources show prices of the day with their time, not its close)"));
}

// The prices a download-and-update hands over before the close are the day's
// latest, not its closes: the database the main program leaves behind says so
// when it is loaded again.
TEST_F(ScheduledUpdateChainTest, LatestPricesHandedOverAreNoClosesAfterARestart)
{
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "StopLossWarningsAfterDataUpdate", 0);
    QuoteTheWorkingList("11:00");
    const auto night = LauncherLogFromNow();
    const pid_t kelvane = RunScheduleStartingKelvane("2026-12-14 11:00");
    ASSERT_GT(kelvane, 0);
    ASSERT_TRUE(Eventually([&] { return night().find("Scheduled data update finished.") != std::string::npos; },
        std::chrono::minutes(3)))
        << night() << DownloaderLogs();
    ASSERT_TRUE(EndKelvane(platform::EndpointName({ "Kelvane", "" })));

    ASSERT_TRUE(SetDataDirectory(m_data.c_str()));
    InitializePriceData(nullptr);
    const CPriceDataList* list = GetPriceDataList();
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->EndDate(), "14/12/2026");
    EXPECT_EQ(list->LatestDataDayForCode("AMH").ToIntValue(), CDate("14/12/2026").ToIntValue());
    EXPECT_EQ(list->GetLatestDataTime("AMH", 0), kLatestPriceTimeUnknown);
    DeletePriceDataList();

    // Its chart, to be looked at: the header says the price's time is not known.
    const std::string snapshot = ScreenshotFile("latest_price_chart.png");
    auto restarted = StartKelvane(
        { std::string(platform::kClockVariable) + "=2026-12-14 11:30", "KELVANE_SNAPSHOT=" + snapshot }, "AMH");
    ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
    EXPECT_TRUE(QuitAndAwaitExit(*restarted)) << Errors();
}

// What a night did, said alike whether the main program was running or the
// launcher started it: the same day run twice, when the histories hold the
// day's close already, hands over only the working list's names the second
// time. The message log says the files brought no new prices, and the night
// ends as finished, not as one whose files could not be applied.
TEST_F(ScheduledUpdateChainTest, TheSameDayRunTwiceSaysItBroughtNoNewPricesWithTheMainProgramRunningOrNot)
{
    // The checks run without a window that would hold each night 15 s.
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "StopLossWarningsAfterDataUpdate", 0);
    ServeHistoriesThrough("2026-12-14");
    QuoteTheWorkingList("Dec 14 Close");
    const std::string clock = std::string(platform::kClockVariable) + "=2026-12-14 18:30";
    const std::string command = ScheduleCommand();
    const std::string endpoint = platform::EndpointName({ "Kelvane", "" });
    const std::string userLog = KelvaneUserFolder() + "/tockmereLog.txt";
    for (const bool running : { true, false }) {
        SCOPED_TRACE(running ? "the main program running" : "nothing running");
        std::unique_ptr<Program> kelvane;
        if (running) {
            const std::string snapshot = m_temp.File("started.png");
            kelvane = std::make_unique<Program>(KelvanePath(), std::vector<std::string> {},
                m_temp.File("kelvane-errors.txt"),
                std::vector<std::string> { clock, "KELVANE_SNAPSHOT=" + snapshot });
            ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
        }
        const auto log = [&] { return running ? Errors() : ReadText(userLog); };
        const auto nightsEnded = [&] {
            return Occurrences(log(), "Scheduled data update finished.")
                + Occurrences(log(), "Scheduled data update ended");
        };
        for (int night = 0; night < 2; ++night) {
            const int ended = nightsEnded();
            Program schedule("/bin/sh", { "-c", command }, m_temp.File("schedule-errors.txt"), { clock });
            ASSERT_EQ(schedule.WaitForExit(), 0) << ReadText(m_temp.File("schedule-errors.txt"));
            ASSERT_TRUE(Eventually([&] { return nightsEnded() > ended; }, std::chrono::minutes(3)))
                << log() << DownloaderLogs();
            if (!running) {
                ASSERT_TRUE(EndKelvane(endpoint));
            }
            ASSERT_TRUE(Eventually([&] { return RunningProgramsNamed("pulldock").empty(); }))
                << DownloaderLogs();
        }
        // Each night's update asked the maker's server for the latest versions, for its notices.
        EXPECT_GE(m_servers->maker.Requests("/kvswvers20.php"), running ? 2 : 4);
        const std::string second = LastNight(log());
        EXPECT_NE(second.find("The update files brought no new prices"), std::string::npos) << second;
        EXPECT_NE(second.find("Scheduled data update finished."), std::string::npos) << second;
        EXPECT_EQ(second.find("The database was not updated."), std::string::npos) << second;
        if (kelvane) {
            ASSERT_TRUE(QuitAndAwaitExit(*kelvane, endpoint)) << Errors();
        }
    }
}

// Impossible prices of a night stay out of the database, through the three
// programs: a history close written "1e3" and a day whose high is below its low
// are refused, so the quote page's close of the day is fetched instead; a quote
// page's negative close is no close at all, whatever the page's digits say.
TEST_F(ScheduledUpdateChainTest, ImpossiblePricesOfANightStayOutOfTheDatabase)
{
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "StopLossWarningsAfterDataUpdate", 0);
    CNameTable working;
    ASSERT_EQ(working.LoadCodeNameText((m_data + "/wl/CodeNameList.txt").c_str()), 0);
    ASSERT_GE(working.GetNumRecs(), 4);
    const std::string exponent = working.GetCode(0), inverted = working.GetCode(1), negative = working.GetCode(2),
                      sound = working.GetCode(3);
    const std::map<std::string, std::string> todaysRows {
        { exponent, "2026-12-14,1,2,0.5,1e3,1000,1e3" },
        { inverted, "2026-12-14,450.10,1.00,449.88,458.57,1000,458.57" },
    };
    m_servers->yahoo.server.Route("/table.csv", [todaysRows](const testsupport::FixtureRequest& r) {
        testsupport::FixtureReply reply = History(r);
        if (auto row = todaysRows.find(r.Param("s")); row != todaysRows.end())
            reply.body.insert(reply.body.find('\n') + 1, row->second + "\n");
        return reply;
    });
    QuoteTheWorkingList("Dec 14 Close");
    const CWebReaderParams params = webfixtures::SourceServers::Params(m_servers->yahoo);
    m_servers->yahoo.Page(negative, webfixtures::QuotePage(params, "Minus plc", "-123.45", "Dec 14 Close", "1,000"));

    const auto log = LauncherLogFromNow();
    Program schedule("/bin/sh", { "-c", ScheduleCommand() }, m_temp.File("schedule-errors.txt"),
        { std::string(platform::kClockVariable) + "=2026-12-14 18:30" });
    ASSERT_EQ(schedule.WaitForExit(), 0) << ReadText(m_temp.File("schedule-errors.txt"));
    ASSERT_TRUE(Eventually([&] { return Occurrences(log(), "Scheduled data update finished.") == 1; },
        std::chrono::minutes(3)))
        << log() << DownloaderLogs();
    ASSERT_TRUE(EndKelvane(platform::EndpointName({ "Kelvane", "" })));
    ASSERT_TRUE(Eventually([&] { return RunningProgramsNamed("pulldock").empty(); })) << DownloaderLogs();

    const std::string runLogs = DownloaderLogs();
    EXPECT_EQ(Occurrences(runLogs, "The row of 2026-12-14 for " + exponent), 1) << runLogs;
    EXPECT_EQ(Occurrences(runLogs, "is refused: its high is below its low."), 1) << runLogs;
    ASSERT_TRUE(SetDataDirectory(m_data.c_str()));
    InitializePriceData(nullptr);
    const CPriceDataList* list = GetPriceDataList();
    ASSERT_NE(list, nullptr);
    const CDate night("14/12/2026");
    EXPECT_DOUBLE_EQ(list->Price(exponent.c_str(), night), 99.50) << "not 1000";
    EXPECT_DOUBLE_EQ(list->Price(inverted.c_str(), night), 99.50) << "not 458.57";
    EXPECT_DOUBLE_EQ(list->Price(negative.c_str(), night), 0) << "not 123.45";
    EXPECT_STREQ(list->LatestDataDayForCode(negative.c_str()).CharDateInStandardFormat(), "11/12/2026");
    EXPECT_DOUBLE_EQ(list->Price(sound.c_str(), night), 99.50);
    DeletePriceDataList();
}

// The night after one whose main program was killed: the files that night
// left are applied as the main program starts, and the message log says how
// many days they brought; the night's own download, names only as the
// histories held the close, then brought no new prices. The night ends as
// finished, never as one whose database was not updated.
TEST_F(ScheduledUpdateChainTest, TheNightAfterAKilledOneSaysWhatItsStartApplied)
{
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "StopLossWarningsAfterDataUpdate", 0);
    ServeHistoriesThrough("2026-12-14");
    QuoteTheWorkingList("Dec 14 Close");
    const std::string endpoint = platform::EndpointName({ "Kelvane", "" });
    const auto ended = [](const std::string& text) {
        return text.find("Scheduled data update finished.") != std::string::npos
            || text.find("Scheduled data update ended") != std::string::npos;
    };
    const auto firstNight = LauncherLogFromNow();
    ASSERT_GT(RunScheduleStartingKelvane("2026-12-14 18:30"), 0);
    ASSERT_TRUE(Eventually([&] { return ended(firstNight()); }, std::chrono::minutes(3)))
        << firstNight() << DownloaderLogs();
    ASSERT_TRUE(EndKelvane(endpoint));
    // What the killed night left: a close of the day other than the one applied.
    std::ofstream(m_data + "/update/pt/1261214.m") << "AMH,123.45\n";
    const auto thisNight = LauncherLogFromNow();

    ASSERT_GT(RunScheduleStartingKelvane("2026-12-14 19:30"), 0);
    EXPECT_TRUE(Eventually([&] { return ended(thisNight()); }, std::chrono::minutes(3)))
        << thisNight() << DownloaderLogs();
    const std::string night = thisNight();
    EXPECT_NE(night.find("Data base updated with 1 days of data"), std::string::npos) << night;
    EXPECT_NE(night.find("The update files brought no new prices"), std::string::npos) << night;
    EXPECT_NE(night.find("Scheduled data update finished."), std::string::npos) << night;
    EXPECT_EQ(night.find("The database was not updated."), std::string::npos) << night;
    ASSERT_TRUE(EndKelvane(endpoint));
}

} // namespace
