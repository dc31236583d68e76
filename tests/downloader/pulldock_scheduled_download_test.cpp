// The scheduled update's road through the downloader: the pulldock program
// started with "/DL_UPDT" on a data folder downloads from local quote sources,
// writes the update files and tells a stand-in main program; and the same
// program driven at a user's screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <signal.h>

#include "downloader/files/day_update_file.h"
#include "downloader/files/requires_update_list.h"
#include "downloader/program_version.h"
#include "downloader/pulldock_settings.h"
#include "foundation/atomic_file.h"
#include "foundation/nothing_downloaded_note.h"
#include "foundation/program_link_file.h"
#include "foundation/registry_helpers.h"
#include "platform/messages.h"
#include "platform/named_mutex.h"
#include "platform/program_message.h"
#include "tests/downloader/download_fixture.h"
#include "tests/downloader/main_program_stand_in.h"
#include "tests/support/link_records.h"
#include "tests/support/managed_display.h"
#include "tests/support/running_program.h"
#include "tests/support/screen_windows.h"

namespace {

using namespace platform::message_id;
using testsupport::Eventually;
using testsupport::MainProgramStandIn;
using testsupport::RunningProgram;

std::string SqlDate(const CDate& date)
{
    char text[16] = {};
    date.SQLDateFormat(text);
    return text;
}

CDate WeekdaysBefore(CDate date, int weekdays)
{
    for (int i = 0; i < weekdays; ++i)
        --date;
    return date;
}

class PulldockScheduledDownloadTest : public downloadfixture::DownloadRunTest {
protected:
    void SetUp() override
    {
        DownloadRunTest::SetUp();
        // The program runs on the real clock, whatever the time of day: the
        // sources have no bar yet for the latest weekday, whose closing price
        // the quote pages give, so it goes into the day file in every case.
        platform::SetFixedNow(std::nullopt);
        latest.SetLatestWeekDay();
        servers.yahoo.server.Route("/table.csv", [this](const testsupport::FixtureRequest& r) {
            // The downloader holds the price data while it downloads histories.
            auto probe = DataCache();
            if (!probe || probe->Acquire(std::chrono::milliseconds(0)))
                dataCacheFreeDuringDownload = true;
            if (servers.yahoo.IsDown())
                return testsupport::FixtureReply { .status = servers.yahoo.DownStatus(),
                    .body = "not found" };
            CDate from, to;
            from.SetFromComponents(std::stoi(r.Param("b")), std::stoi(r.Param("a")), std::stoi(r.Param("c")));
            to.SetFromComponents(std::stoi(r.Param("e")), std::stoi(r.Param("d")), std::stoi(r.Param("f")));
            return testsupport::FixtureReply { .body
                = downloadfixture::HistoryBetween(from, WeekdaysBefore(to, 1), 100) };
        });
        const std::string closeText = std::string(GetMonthAbbreviation(latest.Month() - 1)) + " "
            + std::to_string(latest.Day()) + " Close";
        for (const char* code : { "VOD", "BARC", "TSCO" })
            Quote(code, closeText);
        // A main program that takes the newer update command, running on the data folder.
        SetRegValue(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane", "SoftwareVersion", "1.0.5.0");
        kelvane = std::make_unique<MainProgramStandIn>(
            platform::EndpointName({ "Kelvane", data.string() }), dir.File("kelvane.received"));
        ASSERT_TRUE(kelvane->IsListening());
        CProgramLinkFile(kelvane->Pid(), "Kelvane", data.string()).Register();
    }
    void TearDown() override
    {
        CProgramLinkFile(0, "Kelvane", data.string()).Unregister();
        kelvane.reset();
        DownloadRunTest::TearDown();
    }

    // The downloader as the main program starts it for the scheduled update; it
    // closes by itself once it has handed over, asking nothing.
    bool RunScheduledDownload()
    {
        RunningProgram pulldock(
            testsupport::PulldockProgramPath(), { "/DL_UPDT", "/DataFolder:\"" + data.string() + "\"" });
        return pulldock.WaitForExit(std::chrono::seconds(90)) == 0;
    }
    // The log file of the latest run.
    std::string RunLog() const
    {
        std::filesystem::path newest;
        for (const auto& entry : std::filesystem::directory_iterator(data / "temp"))
            if (entry.path().filename().string().rfind("pulldockLog", 0) == 0
                && (newest.empty() || entry.last_write_time() > std::filesystem::last_write_time(newest)))
                newest = entry.path();
        return newest.empty() ? std::string() : ReadFile(newest);
    }
    std::string ReadFile(const std::filesystem::path& path) const
    {
        return dir.Read(std::filesystem::relative(path, dir.Path()).string());
    }
    CDate LastDownload(const char* code) const
    {
        CRequiresUpdateList list;
        CDate from, to;
        return list.Load(Path("updatesInfo.bin").c_str()) && list.GetLastDownloadDate(code, &from, &to, 5)
            ? from
            : CDate();
    }

    CDate latest;
    std::atomic<bool> dataCacheFreeDuringDownload { false };
    std::unique_ptr<MainProgramStandIn> kelvane;
};

TEST_F(PulldockScheduledDownloadTest, DownloadsWritesUpdateFilesAndTellsTheMainProgramOnItsFolder)
{
    ASSERT_TRUE(RunScheduledDownload());

    const CDate lastBar = WeekdaysBefore(latest, 1);
    for (const char* code : { "VOD", "BARC", "TSCO" }) {
        SCOPED_TRACE(code);
        const std::string csv = Read(std::string("update/pt/") + code + ".csv");
        EXPECT_EQ(csv.rfind("Date,Open,High,Low,Close,Volume,Adj Close\n" + SqlDate(lastBar) + ",", 0), 0u);
        EXPECT_EQ(LastDownload(code), lastBar);
    }
    EXPECT_EQ(servers.yahoo.HistoryRequests(), 3);
    EXPECT_FALSE(dataCacheFreeDuringDownload);
    const std::string dayFile = CDayUpdateFile(latest, Path("update/pt").c_str(), true).GetPath();
    ASSERT_TRUE(std::filesystem::exists(dayFile)) << dayFile;
    EXPECT_EQ(ReadFile(dayFile),
        "VOD,0,99.50    ,0,0,1000\r\nBARC,0,99.50    ,0,0,1000\r\nTSCO,0,99.50    ,0,0,1000\r\n");
    EXPECT_EQ(Read("update/nt/nametable.csv"), "VOD,Vodafone\nBARC,Barclays\nTSCO,Tesco\n");
    EXPECT_NE(RunLog().find("A total of 3 were downloaded out of 3 requested\n"), std::string::npos);
    // The night's download is nobody's at the time: the main program applies it unattended.
    EXPECT_EQ(kelvane->Ids(3), (std::vector<uint32_t> { Raise, Maximize, UnattendedUpdateFilesReady }));
    // The maker's server sees which program fetches its parameter files.
    int parameterFiles = 0;
    for (const testsupport::FixtureRequest& request : servers.maker.Log())
        if (request.path.rfind("/params/", 0) == 0) {
            ++parameterFiles;
            EXPECT_EQ(request.userAgent, "Pulldock/" + GetProgramVersionText()) << request.path;
        }
    EXPECT_GT(parameterFiles, 0);
    const std::string list = Read("temp/PulldockLastRunListWindow.txt");
    EXPECT_NE(list.find("Using command line specified data folder: " + data.string()), std::string::npos);

    // The next scheduled update asks for no history already held, and still hands over the day's prices.
    ASSERT_TRUE(RunScheduledDownload());
    EXPECT_EQ(servers.yahoo.HistoryRequests(), 3);
    const std::string log = RunLog();
    for (const char* label : { "VOD Vodafone", "BARC Barclays", "TSCO Tesco" })
        EXPECT_NE(log.find(std::string("Data for ") + label + " is up to date\n"), std::string::npos) << log;
    EXPECT_EQ(kelvane->Ids(6).size(), 6u);
}

// Logout or shutdown ends it in the middle of a download: the run stops as
// when the user cancels it, leaving no half-downloaded file, and the program
// removes its link record.
TEST_F(PulldockScheduledDownloadTest, EndedByTheSystemMidRunItStopsAsCancelled)
{
    std::atomic<bool> asked { false };
    std::atomic<bool> signalled { false };
    servers.yahoo.server.Route("/table.csv", [&](const testsupport::FixtureRequest&) {
        asked = true;
        testsupport::Eventually([&] { return signalled.load(); });
        return testsupport::FixtureReply { .body = downloadfixture::HistoryBetween(
                                               WeekdaysBefore(latest, 20), WeekdaysBefore(latest, 1), 100) };
    });
    RunningProgram pulldock(
        testsupport::PulldockProgramPath(), { "/DL_UPDT", "/DataFolder:\"" + data.string() + "\"" });
    ASSERT_TRUE(testsupport::Eventually([&] { return asked.load(); }));
    ASSERT_TRUE(testsupport::LinkRecordLeft("Pulldock", data.string()));
    ASSERT_EQ(kill(pulldock.Pid(), SIGTERM), 0);
    signalled = true;

    EXPECT_EQ(pulldock.WaitForExit(testsupport::kPatience), 0);
    EXPECT_FALSE(testsupport::LinkRecordLeft("Pulldock", data.string()));
    EXPECT_NE(RunLog().find("Download process terminated by user"), std::string::npos) << RunLog();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data / "update"))
        EXPECT_NE(entry.path().extension(), ".new") << entry.path();
}

// A kill in the middle of a history download leaves the file being written
// under its temporary name in the update folder; the next run removes it, as
// soon as it starts, and leaves the user's own files there as they are.
TEST_F(PulldockScheduledDownloadTest, TheNextRunRemovesTheHalfWrittenFileOfAKilledOne)
{
    std::atomic<int> asked { 0 };
    servers.yahoo.server.Route("/table.csv", [&](const testsupport::FixtureRequest&) {
        testsupport::FixtureReply reply { .body
            = downloadfixture::HistoryBetween(WeekdaysBefore(latest, 20), WeekdaysBefore(latest, 1), 100) };
        // The first answer stops after its first piece, for longer than the test takes.
        if (asked++ == 0) {
            reply.mode = testsupport::FixtureReply::Mode::Chunked;
            reply.chunkPauseMs = 600000;
        }
        return reply;
    });
    const auto halfWritten = [this] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(data / "update" / "pt"))
            if (IsAtomicFileTemporaryName(entry.path().filename().string()))
                names.push_back(entry.path().filename().string());
        return names;
    };
    dir.Write("data/update/pt/my notes.txt", "mine");
    {
        RunningProgram pulldock(
            testsupport::PulldockProgramPath(), { "/DL_UPDT", "/DataFolder:\"" + data.string() + "\"" });
        ASSERT_TRUE(testsupport::Eventually([&] { return !halfWritten().empty(); }));
        ASSERT_EQ(kill(pulldock.Pid(), SIGKILL), 0);
        EXPECT_EQ(pulldock.WaitForExit(testsupport::kPatience), -1);
    }
    ASSERT_EQ(halfWritten().size(), 1u);
    EXPECT_EQ(halfWritten()[0].rfind("VOD.csv.new.tmp-", 0), 0u) << halfWritten()[0];

    ASSERT_TRUE(RunScheduledDownload());
    EXPECT_EQ(halfWritten(), std::vector<std::string> {});
    EXPECT_EQ(Read("update/pt/my notes.txt"), "mine");
    EXPECT_TRUE(Exists("update/pt/VOD.csv"));
}

// A quote source that holds a request without answering must not hold the
// window: its close box is taken at once, the request is given up and the run
// ends as cancelled, long before the source's time-out. With the main
// program's e-mail alerts on, the close is still the user's: the closing
// question shows over the window, as after any other download, until the
// system's SIGTERM ends both.
TEST_F(PulldockScheduledDownloadTest, ClosedWhileASourceHoldsARequestItStopsAtOnce)
{
    SetRegValueInt(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane", "QuoteSourceTimeoutMs", 120000);
    servers.yahoo.server.Serve("/table.csv", testsupport::FixtureReply { .body = "late", .stallMs = 600000 });
    for (const bool emailAlerts : { false, true }) {
        SCOPED_TRACE(emailAlerts ? "e-mail alerts on" : "e-mail alerts off");
        SetRegValueInt(
            HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane", "StopLossNotificationEmailsRequired", emailAlerts);
        const int asked = servers.yahoo.HistoryRequests();
        RunningProgram pulldock(
            testsupport::PulldockProgramPath(), { "/DL_UPDT", "/DataFolder:\"" + data.string() + "\"" });
        ASSERT_TRUE(testsupport::Eventually([&] { return servers.yahoo.HistoryRequests() > asked; }));
        ASSERT_EQ(CloseShownWindowsTitled("Pulldock", pulldock.Pid()), 1);
        if (emailAlerts) {
            ASSERT_TRUE(
                testsupport::Eventually([&] { return CountShownWindowsTitled("Pulldock", pulldock.Pid()) == 2; }))
                << RunLog();
            ASSERT_EQ(kill(pulldock.Pid(), SIGTERM), 0);
        }

        EXPECT_EQ(pulldock.WaitForExit(testsupport::kPatience), 0);
        EXPECT_EQ(servers.yahoo.HistoryRequests(), asked + 1) << "the next security was asked for";
        EXPECT_NE(RunLog().find("Download process terminated by user"), std::string::npos) << RunLog();
    }
}

TEST_F(PulldockScheduledDownloadTest, WaitingHistoryFilesKeepTheirDays)
{
    // The last scheduled update fetched VOD up to a week ago; the main program has not applied it.
    const CDate waitingFrom = WeekdaysBefore(latest, 10);
    const CDate waitingTo = WeekdaysBefore(latest, 5);
    dir.Write("data/update/pt/VOD.csv", downloadfixture::HistoryBetween(waitingFrom, waitingTo, 90));
    CRequiresUpdateList updates;
    for (const char* code : { "VOD", "BARC", "TSCO" })
        updates.SetLastDownloadDate(code, waitingTo);
    ASSERT_TRUE(updates.Save(Path("updatesInfo.bin").c_str()));

    // Nobody answers a question: the run goes on by itself.
    ASSERT_TRUE(RunScheduledDownload());

    const std::string vod = Read("update/pt/VOD.csv");
    for (CDate day = waitingFrom; day < latest; ++day)
        EXPECT_NE(vod.find("\n" + SqlDate(day) + ","), std::string::npos) << SqlDate(day) << "\n" << vod;
    const std::string barc = Read("update/pt/BARC.csv");
    EXPECT_EQ(barc.find("\n" + SqlDate(WeekdaysBefore(waitingTo, 1)) + ","), std::string::npos);
    EXPECT_NE(barc.find("\n" + SqlDate(waitingTo) + ","), std::string::npos);
}

// A night against a source that sends bad data: rows it must not store are refused
// and named in the run's log, a waiting file keeps its good prices, and a source that
// trickles is dropped, so the night ends by itself within its limit.
TEST_F(PulldockScheduledDownloadTest, BadDataFromTheSourceIsRefusedAndTheNightEnds)
{
    const CDate waitingFrom = WeekdaysBefore(latest, 10);
    const CDate waitingTo = WeekdaysBefore(latest, 5);
    const std::string waiting = downloadfixture::HistoryBetween(waitingFrom, waitingTo, 90);
    dir.Write("data/update/pt/VOD.csv", waiting);
    CRequiresUpdateList updates;
    for (const char* code : { "VOD", "BARC", "TSCO" })
        updates.SetLastDownloadDate(code, waitingTo);
    ASSERT_TRUE(updates.Save(Path("updatesInfo.bin").c_str()));
    SetRegValueInt(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane", "QuoteSourceTransferLimitMs", 2000);
    const CDate lastBar = WeekdaysBefore(latest, 1);
    servers.yahoo.server.Route("/table.csv", [&](const testsupport::FixtureRequest& r) {
        CDate from;
        from.SetFromComponents(std::stoi(r.Param("b")), std::stoi(r.Param("a")), std::stoi(r.Param("c")));
        const std::string code = r.Param("s");
        if (code == "VOD") // negative closes
            return testsupport::FixtureReply { .body = downloadfixture::HistoryBetween(from, lastBar, -100) };
        std::string good = downloadfixture::HistoryBetween(from, lastBar, 100);
        if (code == "TSCO") // ten bytes a second
            return testsupport::FixtureReply { .body = good,
                .mode = testsupport::FixtureReply::Mode::Chunked,
                .chunkPauseMs = 100,
                .chunkBytes = 1 };
        good.insert(good.find('\n') + 1, "2099-01-02,1,2,0.5,101,1000,101\n");
        return testsupport::FixtureReply { .body = good };
    });

    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunScheduledDownload()) << "the run did not end by itself";
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 60.0);

    const std::string log = RunLog();
    EXPECT_EQ(Read("update/pt/VOD.csv"), waiting);
    EXPECT_NE(log.find("for VOD Vodafone is refused: a price is negative."), std::string::npos) << log;
    EXPECT_NE(log.find("The waiting update file of VOD is kept."), std::string::npos) << log;
    EXPECT_EQ(SqlDate(LastDownload("VOD")), SqlDate(waitingTo));

    EXPECT_NE(log.find("The row of 2099-01-02 for BARC Barclays is refused: it is dated after today."),
        std::string::npos)
        << log;
    EXPECT_EQ(Read("update/pt/BARC.csv").find("2099-01-02"), std::string::npos);
    EXPECT_EQ(SqlDate(LastDownload("BARC")), SqlDate(lastBar));

    EXPECT_NE(log.find("Could not download data for TSCO (Tesco)"), std::string::npos) << log;
    EXPECT_FALSE(Exists("update/pt/TSCO.csv"));
}

TEST_F(PulldockScheduledDownloadTest, AProblemIsLoggedNotShownInABoxNobodyCloses)
{
    WriteWorkingList("; nothing but a comment\n");
    // Nothing was downloaded, and still it ends by itself.
    ASSERT_TRUE(RunScheduledDownload());
    const std::string list = Read("temp/PulldockLastRunListWindow.txt");
    EXPECT_NE(list.find("There is a problem reading the code-name file.\n"), std::string::npos);
    EXPECT_NE(RunLog().find("There is a problem reading the code-name file.\n"), std::string::npos);
    EXPECT_NE(list.find("Nothing was downloaded, so Kelvane has not been updated."), std::string::npos);
    EXPECT_EQ(servers.yahoo.HistoryRequests(), 0);
}

TEST_F(PulldockScheduledDownloadTest, FailedNightsEndByThemselvesAndTheNextNightRuns)
{
    const std::string parametersMissing = "the download parameters could not be had from the Kelvane server "
                                          "(the server may be down or the internet connection not working)";
    const std::string noSource = "no quote source gave data for any security";
    const std::string serverErrors = "the quote sources answered with server errors (HTTP 500 and above)";
    struct Night {
        const char* name;
        bool makerReachable;
        int sourcesStatus; // 200: up
        // Why nothing was downloaded: the end-of-day run's reason, then the latest prices'.
        std::string why;
    };
    const Night nights[] = {
        // First, as the day's parameter files are kept once fetched.
        { "the maker's server cannot be reached", false, 200,
            "End of day data: " + parametersMissing + "; latest prices: " + parametersMissing },
        // After the market's close the end-of-day run fetches the closing prices itself and no
        // latest-price run follows: the second reason is the closes' then, so only the first is sure.
        { "every source answers 404", true, 404, "End of day data: " + noSource },
        { "every source answers 500", true, 500, "End of day data: " + serverErrors + "; " },
        { "a good night", true, 200, "" },
    };
    const std::string makerHost = servers.maker.Host();
    // The ids the main program received since the last look, once there are count of them.
    std::size_t seen = 0;
    const auto NewIds = [&](std::size_t count) {
        const std::vector<uint32_t> ids = kelvane->Ids(seen + count);
        const std::vector<uint32_t> added(ids.begin() + static_cast<std::ptrdiff_t>(std::min(seen, ids.size())), ids.end());
        seen = ids.size();
        return added;
    };
    for (const Night& night : nights) {
        SCOPED_TRACE(night.name);
        // Nothing listens on port 1.
        SetRegValue(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane", "ServerHostName",
            night.makerReachable ? makerHost.c_str() : "127.0.0.1:1");
        servers.yahoo.SetDown(night.sourcesStatus != 200, night.sourcesStatus);

        ASSERT_TRUE(RunScheduledDownload()) << "the run did not end by itself";

        const std::string list = Read("temp/PulldockLastRunListWindow.txt");
        const std::string log = RunLog();
        if (night.why.empty()) {
            EXPECT_EQ(list.find("Nothing was downloaded"), std::string::npos) << list;
            EXPECT_TRUE(Exists("update/pt/VOD.csv"));
            EXPECT_TRUE(Exists("update/nt/nametable.csv"));
            EXPECT_EQ(NewIds(3), (std::vector<uint32_t> { Raise, Maximize, UnattendedUpdateFilesReady }));
            continue;
        }
        EXPECT_EQ(list.find("You can now do a data update"), std::string::npos) << list;
        const std::string line = "Nothing was downloaded, so Kelvane has not been updated. " + night.why;
        EXPECT_NE(list.find(line), std::string::npos) << list;
        EXPECT_NE(log.find(line), std::string::npos) << log;
        EXPECT_FALSE(Exists("update/pt/VOD.csv"));
        // Nor a name table, which the main program's next start would offer alone as update files.
        EXPECT_FALSE(Exists("update/nt/nametable.csv"));
        // Told that no files come, so that a scheduled update waiting for them ends, and why.
        EXPECT_EQ(NewIds(1), std::vector<uint32_t> { NoUpdateFiles });
        EXPECT_EQ(TakeNothingDownloadedNote(data.string()).rfind(night.why, 0), 0u);
    }
}

} // namespace

// The same program at a user's screen, on a display with a window manager of
// its own, driven by keys (xdotool) as a user drives it.
class PulldockAtTheScreenTest : public PulldockScheduledDownloadTest {
protected:
    void SetUp() override
    {
        if (!testsupport::ManagedDisplay::Available() || !testsupport::ManagedDisplay::CanDrive())
            GTEST_SKIP() << "no window manager or xdotool to try";
        PulldockScheduledDownloadTest::SetUp();
        display = std::make_unique<testsupport::ManagedDisplay>();
        ASSERT_TRUE(display->Ready()) << display->Errors();
        // A finished download would hand over: the main program must then get the files.
        SetPulldockSetting(pulldock_setting::UpdateAfterEndOfDay, 1);
    }

    std::unique_ptr<RunningProgram> StartPulldock()
    {
        return std::make_unique<RunningProgram>(testsupport::PulldockProgramPath(),
            std::vector<std::string> { "/DataFolder:\"" + data.string() + "\"" },
            std::vector<std::string> { display->Environment() });
    }
    // The program's shown windows titled "Pulldock": its own.
    std::vector<std::string> Windows(pid_t pid) const { return display->ShownWindows(pid, "Pulldock"); }

    // The window's "Download End of Day Data" clicked (at its place in the
    // window) once, while no download has started, and the download shown to
    // have started; the window's id in `own`. Once: a click that comes while
    // the first download runs waits until it has ended and starts another.
    void DownloadEndOfDay(pid_t pid, const std::function<bool()>& started, std::string* own = nullptr) const
    {
        std::vector<std::string> windows;
        ASSERT_TRUE(Eventually([&] { return (windows = Windows(pid)).size() == 1; }))
            << windows.size() << " windows";
        ASSERT_FALSE(started()) << "a download started before the click";
        display->Click(windows[0], 118, 159);
        ASSERT_TRUE(Eventually(started)) << "the click started no download";
        if (own)
            *own = windows[0];
    }
    // The downloads the window ran, as its list, written when it closed, shows them.
    int Runs() const
    {
        const std::string list = Read("temp/PulldockLastRunListWindow.txt");
        int runs = 0;
        for (std::size_t at = list.find("Start download "); at != std::string::npos;
             at = list.find("Start download ", at + 1))
            ++runs;
        return runs;
    }

    std::unique_ptr<testsupport::ManagedDisplay> display;
};

// Escape closes the window after a download as it does before one.
TEST_F(PulldockAtTheScreenTest, EscapeClosesTheWindowAfterADownload)
{
    SetPulldockSetting(pulldock_setting::UpdateAfterEndOfDay, 0);
    auto pulldock = StartPulldock();
    std::string own;
    ASSERT_NO_FATAL_FAILURE(
        DownloadEndOfDay(pulldock->Pid(), [this] { return servers.yahoo.HistoryRequests() > 0; }, &own));
    ASSERT_TRUE(Eventually([&] { return RunLog().find("A total of 3 were downloaded") != std::string::npos; }));
    display->PressKeys(own, "Escape");
    const std::optional<int> status = pulldock->WaitForExit(testsupport::kPatience);
    ASSERT_TRUE(status.has_value()) << "Escape did not close the window";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(RunLog().find("Download process terminated by user"), std::string::npos);
    EXPECT_EQ(Runs(), 1);
}

// A stop while the maker's server holds the day's parameters is the user's
// own (the close box) or the system's (SIGTERM): no box blames the server, the
// log says the download was stopped, and the program ends at once.
TEST_F(PulldockAtTheScreenTest, EndedWhileTheParametersStallItStopsWithoutABox)
{
    const std::string parameters = "/params/dlparams06.cfg";
    servers.maker.Serve(parameters,
        testsupport::FixtureReply { .status = 503, .body = "busy", .stallMs = testsupport::FixtureReply::kUntilReleased });
    for (const bool closeBox : { true, false }) {
        SCOPED_TRACE(closeBox ? "the close box" : "SIGTERM");
        const int asked = servers.maker.Requests(parameters);
        std::filesystem::remove_all(data / "temp");
        std::filesystem::create_directories(data / "temp");
        auto pulldock = StartPulldock();
        ASSERT_NO_FATAL_FAILURE(
            DownloadEndOfDay(pulldock->Pid(), [&] { return servers.maker.Requests(parameters) > asked; }));
        if (closeBox)
            ASSERT_EQ(CloseShownWindowsTitled("Pulldock", pulldock->Pid(), display->Name()), 1);
        else
            ASSERT_EQ(kill(pulldock->Pid(), SIGTERM), 0);
        std::size_t mostWindows = 0;
        std::optional<int> status;
        EXPECT_TRUE(Eventually([&] {
            mostWindows = std::max(mostWindows, Windows(pulldock->Pid()).size());
            return (status = pulldock->WaitForExit(std::chrono::milliseconds(0))).has_value();
        })) << "still running, windows: " << Windows(pulldock->Pid()).size();
        EXPECT_EQ(status, 0);
        EXPECT_LE(mostWindows, 1u) << "a box was shown";
        const std::string log = RunLog();
        EXPECT_NE(log.find("Download process terminated by user"), std::string::npos) << log;
        EXPECT_EQ(log.find("Problem connecting to remote server"), std::string::npos) << log;
    }
    servers.maker.Release();
}

// SIGTERM (logout, shutdown) ends a download at a user's screen as cancelled
// in every phase, also once the waiting-files question has been answered:
// nothing more is fetched, nothing is handed over, and the log says so.
TEST_F(PulldockAtTheScreenTest, EndedByTheSystemAtAnyPhaseItStopsAsCancelled)
{
    std::atomic<bool> signalled { false };
    servers.yahoo.server.Route("/table.csv", [&](const testsupport::FixtureRequest&) {
        testsupport::Eventually([&] { return signalled.load(); });
        return testsupport::FixtureReply { .body = downloadfixture::HistoryBetween(
                                               WeekdaysBefore(latest, 20), WeekdaysBefore(latest, 1), 100) };
    });
    const struct {
        const char* name;
        bool answerYes; // else the question is still open
    } phases[] = {
        { "the waiting-files question open", false },
        { "a history being fetched after Yes", true },
    };
    for (const auto& phase : phases) {
        SCOPED_TRACE(phase.name);
        signalled = false;
        dir.Write("data/update/pt/VOD.csv", downloadfixture::HistoryBetween(
                                                WeekdaysBefore(latest, 10), WeekdaysBefore(latest, 5), 90));
        const int historiesBefore = servers.yahoo.HistoryRequests();
        const int quotesBefore = servers.yahoo.QuoteRequests();
        const std::size_t idsBefore = kelvane->Ids(0).size();
        auto pulldock = StartPulldock();
        std::vector<std::string> questions;
        ASSERT_NO_FATAL_FAILURE(DownloadEndOfDay(pulldock->Pid(),
            [&] { return !(questions = display->ShownWindows(pulldock->Pid(), "Information")).empty(); }));
        ASSERT_EQ(questions.size(), 1u);
        const std::string& question = questions[0];
        if (phase.answerYes) {
            display->PressKeys(question, "alt+y");
            ASSERT_TRUE(Eventually([&] { return servers.yahoo.HistoryRequests() > historiesBefore; }))
                << "Yes fetched no history";
        }
        ASSERT_EQ(kill(pulldock->Pid(), SIGTERM), 0);
        signalled = true;

        EXPECT_EQ(pulldock->WaitForExit(testsupport::kPatience), 0);
        EXPECT_FALSE(testsupport::LinkRecordLeft("Pulldock", data.string()));
        EXPECT_NE(RunLog().find("Download process terminated by user"), std::string::npos) << RunLog();
        EXPECT_LE(servers.yahoo.HistoryRequests() - historiesBefore, 1) << "the next history was fetched";
        EXPECT_EQ(servers.yahoo.QuoteRequests(), quotesBefore) << "the latest prices were fetched";
        EXPECT_EQ(kelvane->Ids(idsBefore + 1, std::chrono::milliseconds(300)).size(), idsBefore)
            << "the main program was told";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data / "update"))
            EXPECT_NE(entry.path().extension(), ".new") << entry.path();
    }
}
