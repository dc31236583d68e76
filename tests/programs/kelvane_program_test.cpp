// Runs the Kelvane program itself on a generated data folder and talks to it
// as the other programs do.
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
#include "monitoring/watch_list.h"
#include "monitoring/watch_record.h"
#include "pricedata/latest_price_time.h"
#include "pricedata/price_cache.h"
#include "tests/monitoring/monitoring_test_helpers.h"

using namespace programtests;

namespace {

TEST_F(KelvaneProgramTest, StartsOnTheSampleFolderShowsItsWindowAndQuitsWhenAsked)
{
    MakeSampleData(false);
    const std::string snapshot = ScreenshotFile("kelvane_main_window.png");
    auto kelvane = StartKelvane({ "KELVANE_SNAPSHOT=" + snapshot });
    ASSERT_TRUE(AwaitListening()) << Errors();
    ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
    const std::string png = ReadText(snapshot);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    const auto widthAt = [&png](int at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16)
            | (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_GE(widthAt(16), 600); // the window's width in the picture's header
    EXPECT_GE(widthAt(20), 400);

    char path[1024] = "";
    unsigned long size = sizeof path;
    ASSERT_EQ(
        GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ApplicationPath", path, &size), ERROR_SUCCESS);
    EXPECT_EQ(fs::canonical(path), fs::canonical(KelvanePath()));
    EXPECT_NE(Errors().find("Using command line specified data folder:" + m_data), std::string::npos);

    ASSERT_TRUE(QuitAndAwaitExit(*kelvane)) << Errors();
    EXPECT_FALSE(platform::IsProgramListening(Endpoint()));
    // All nine toolbars were there and shown.
    EXPECT_EQ(StoredInt("ToolBarSettings"), 511);
}

TEST_F(KelvaneProgramTest, UpdateQuestionAtStartCanBeAnsweredByAnotherProgram)
{
    MakeSampleData(true);
    ASSERT_GT(CountFiles("update"), 0);
    const std::string snapshot = m_temp.File("started.png");
    auto kelvane = StartKelvane({ "KELVANE_SNAPSHOT=" + snapshot });
    ASSERT_TRUE(Eventually([&] { return QuestionShown(*kelvane); })) << Errors();
    // The launcher's answer, once.
    ASSERT_TRUE(Post(platform::message_id::AnswerYes));
    ASSERT_TRUE(Eventually([&] { return CountFiles("update") == 0; })) << Errors();
    EXPECT_GT(CountFiles("processed"), 0);
    // Start-up is over, and the question was not asked again.
    ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
    EXPECT_EQ(CountShownWindowsTitled(kUpdateFilesCaption, kelvane->Pid()), 0);
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane)) << Errors();
    // The database loaded from the files is kept for the next start.
    EXPECT_TRUE(fs::exists(m_data + "/kvprices.cache"));
}

// "Open and update the default portfolio on program start up" on a data
// folder without a portfolio: the portfolio manager asks whether to make one,
// and nothing else shows: no update runs on no portfolio, and no box blames
// the internet connection for prices nobody asked for.
TEST_F(KelvaneProgramTest, OpeningTheDefaultPortfolioAtStartUpWithoutOneOnlyOffersToMakeOne)
{
    MakeSampleData(false);
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "OpenAndUpdatePortfolioOnProgramStart", 1);
    // Nothing at the start may reach out of this machine.
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ServerHostName", "127.0.0.1:9");
    auto kelvane = StartKelvane();
    std::set<std::string> shown;
    const auto question = [&] {
        for (const std::string& title : ShownWindowsTopFirst(kelvane->Pid()))
            shown.insert(title);
        // The main window and the question over the manager share the program's name.
        return CountShownWindowsTitled("Portfolio Manager", kelvane->Pid()) == 1
            && CountShownWindowsTitled("Kelvane", kelvane->Pid()) == 2;
    };
    ASSERT_TRUE(Eventually(question)) << testing::PrintToString(shown) << Errors();
    EXPECT_FALSE(Eventually(
        [&] {
            question();
            return shown.count("Updating Portfolio") > 0 || shown.count("Cannot Obtain Requested Information") > 0;
        },
        2s))
        << testing::PrintToString(shown);
    ASSERT_EQ(kill(kelvane->Pid(), SIGTERM), 0);
    EXPECT_EQ(kelvane->WaitForExit(), 0) << Errors();
}

TEST_F(KelvaneProgramTest, UpdateFilesReadyAppliesTheDownloadersFiles)
{
    auto kelvane = StartAndHandOver({ { "1270105.m", "NEWCO,12.34\n" } });
    EXPECT_GT(CountFiles("processed"), 0);
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane)) << Errors();
}

TEST_F(KelvaneProgramTest, AnUpdateSurvivesAKillRightAfterIt)
{
    StartAndHandOver({ { "1270105.m", "NEWCO,12.34\n" } })->Kill();

    auto again = StartKelvane();
    ASSERT_TRUE(AwaitListening()) << Errors();
    ASSERT_TRUE(QuitAndAwaitExit(*again)) << Errors();
    ASSERT_TRUE(SetDataDirectory(m_data.c_str()));
    InitializePriceData(nullptr);
    EXPECT_TRUE(GetPriceDataList()->CodeExists("NEWCO"));
    DeletePriceDataList();
}

// A hand-over whose files hold junk shows the "problems" box (nobody answers
// it), then Quit arrives: the box ends, the checks after the update ask
// nothing, and the frame closes once, from the outer loop.
TEST_F(KelvaneProgramTest, QuitDuringABoxOpenedByAHandOverExitsCleanly)
{
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "StopLossWarningsAfterDataUpdate", 1);
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "AlertsAfterDataUpdate", 1);
    auto kelvane = StartAndHandOver({ { "1270105.m", "NEWCO,12.34\n" },
        { "JUNK.csv", "<!DOCTYPE html><html>Service unavailable</html>\n" } });
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane, 2)) << Errors();
}

// Started by the downloader, the program has nobody in front of it: the
// problems of the files it was handed are logged, not put in a box.
TEST_F(KelvaneProgramTest, HandedOverProblemsAreLoggedInAProgramTheDownloaderStarted)
{
    auto kelvane = StartAndHandOver({ { "1270105.m", "NEWCO,12.34\n" },
                                        { "JUNK.csv", "<!DOCTYPE html><html>Service unavailable</html>\n" } },
        "/from:pulldock.exe");
    ASSERT_TRUE(Eventually([&] { return Errors().find("Some problems were encountered") != std::string::npos; }))
        << Errors();
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane)) << Errors();
}

// The downloader hands files over twice at once: the second hand-over waits
// until the first one's stop-loss window has gone, so one window shows at a
// time, and the system's end still ends the program. The first applies every
// file; the second finds none and asks nothing.
TEST_F(KelvaneProgramTest, HandOversAskedTogetherShowOneWindowAtATimeAndTheSystemStillEndsTheProgram)
{
    MakeSampleData(false);
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "StopLossWarningsAfterDataUpdate", 1);
    ASSERT_TRUE(SetDataDirectory(m_data.c_str()));
    fs::create_directories(GetPortfolioDirectory());
    ASSERT_TRUE(SaveStopLossPortfolio(std::string(GetPortfolioDirectory()) + "/Growth.kvp", "AMH", 1e9));
    const std::string snapshot = m_temp.File("started.png");
    auto kelvane = StartKelvane({ "KELVANE_SNAPSHOT=" + snapshot });
    const pid_t pid = kelvane->Pid();
    ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
    int mostShown = 0;
    const auto shown = [&] {
        int windows = 0;
        for (const std::string& title : ShownWindowsTopFirst(pid))
            windows += title == "Stop Loss Warnings" || title == "No Update Files Found" || title == "Information"
                ? 1
                : 0;
        mostShown = std::max(mostShown, windows);
        return windows;
    };

    fs::create_directories(m_data + "/update/pt");
    std::ofstream(m_data + "/update/pt/1261211.m") << "AMH,12.34\n";
    ASSERT_TRUE(Post(platform::message_id::UpdateFilesReady));
    ASSERT_TRUE(Post(platform::message_id::UpdateFilesReady));
    ASSERT_TRUE(Eventually([&] { return shown() == 1 && CountShownWindowsTitled("Stop Loss Warnings", pid) == 1; }))
        << Errors();
    // The second hand-over waits for the window.
    EXPECT_FALSE(Eventually([&] { return shown() > 1; }, 2s)) << testing::PrintToString(ShownWindowsTopFirst(pid));

    ASSERT_EQ(CloseShownWindowsTitled("Stop Loss Warnings", pid), 1);
    ASSERT_TRUE(Eventually([&] { return shown() == 0; })) << testing::PrintToString(ShownWindowsTopFirst(pid));
    // Then it finds the update folder empty, as the first left it, and asks nothing.
    EXPECT_FALSE(Eventually([&] { return shown() > 0; }, 5s)) << testing::PrintToString(ShownWindowsTopFirst(pid));
    EXPECT_EQ(Occurrences(Errors(), "No update files could be found"), 0) << Errors();
    EXPECT_EQ(mostShown, 1);

    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_EQ(kelvane->WaitForExit(), 0) << Errors();
}

// Two scheduled updates asked together, and two hand-overs of an empty update
// folder: each hand-over answers one request unattended and ends it with its own
// line, which says why; a hand-over that brings no file asks nothing and logs
// nothing of its own.
TEST_F(KelvaneProgramTest, EachScheduledRequestStaysUnattendedUntilItsOwnHandOverEndsIt)
{
    MakeSampleData(false);
    InstallBesideDownloader("#!/bin/sh\nexit 0\n");
    const std::string snapshot = m_temp.File("started.png");
    auto kelvane = StartKelvane({ "KELVANE_SNAPSHOT=" + snapshot });
    ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
    const auto lines = [&](const std::string& text) { return Occurrences(Errors(), text); };
    ASSERT_TRUE(Post(platform::message_id::ScheduledUpdate));
    ASSERT_TRUE(Post(platform::message_id::ScheduledUpdate));
    ASSERT_TRUE(Eventually([&] { return lines("Scheduled data update started...") == 2; })) << Errors();

    for (int handOver = 1; handOver <= 2; ++handOver) {
        ASSERT_TRUE(Post(platform::message_id::UpdateFilesReady));
        ASSERT_TRUE(Eventually([&] { return lines("Scheduled data update ended") == handOver; })) << Errors();
    }
    EXPECT_EQ(lines("Scheduled data update ended: no data could be applied from the downloader's files."), 2)
        << Errors();
    EXPECT_EQ(lines("There are no files in the update folder"), 0) << Errors();
    EXPECT_EQ(ShownWindowsTopFirst(kelvane->Pid()), (std::vector<std::string> { "Message Window", "Kelvane" }));
    // A third hand-over answers no request: the user's own (a download with the update
    // ticked, after an earlier one applied the files), which asks nothing either.
    ASSERT_TRUE(Post(platform::message_id::UpdateFilesReady));
    EXPECT_FALSE(Eventually([&] { return ShownWindowsTopFirst(kelvane->Pid()).size() > 2; }, 5s))
        << testing::PrintToString(ShownWindowsTopFirst(kelvane->Pid())) << Errors();
    EXPECT_EQ(lines("No update files could be found"), 0) << Errors();
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane)) << Errors();
}

// The downloader the program started for the e-mail alerts on its
// command-line data folder (such a one holds no shared lock) ends with the
// program: nobody else tells it to.
TEST_F(KelvaneProgramTest, TheDownloaderOnItsFolderEndsWithTheProgram)
{
    MakeSampleData(false);
    TurnOnEmailAlerts();
    auto kelvane = StartKelvane();
    const std::string downloader = platform::EndpointName({ "Pulldock", m_data });
    ASSERT_TRUE(Eventually([&] { return platform::IsProgramListening(downloader); })) << Errors();
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane)) << Errors();
    EXPECT_TRUE(Eventually([&] { return !platform::IsProgramListening(downloader); }))
        << "the downloader runs on";
}

// Ended by the system (a logout) while the start-up's warnings window is
// open, the program ends there: it starts no downloader for its e-mail
// alerts, which would find no main program and start one again. The charts
// of the last close were not opened yet: the next start shows them still.
TEST_F(KelvaneProgramTest, EndedDuringTheStartUpsWarningsItGoesNoFurtherAndStartsNothing)
{
    MakeSampleData(false);
    const std::string record = m_temp.File("pulldock-started.txt");
    InstallBesideDownloader("#!/bin/sh\n: > '" + record + "'\n");
    TurnOnEmailAlerts();
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "StopLossWarningsAtStartup", 1);
    ASSERT_TRUE(SetDataDirectory(m_data.c_str()));
    fs::create_directories(GetPortfolioDirectory());
    ASSERT_TRUE(SaveStopLossPortfolio(std::string(GetPortfolioDirectory()) + "/Growth.kvp", "AMH", 1e9));
    const std::string chart = "AMH,700,10,100,900,0,1";

    for (const char* startedBy : { "", "/sched_dl_updt" }) {
        SCOPED_TRACE(*startedBy ? "a scheduled start" : "a start by hand");
        ASSERT_EQ(SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "DisplayedShareChart0", chart.c_str()), 0);
        auto kelvane = StartKelvane({}, "", startedBy);
        ASSERT_TRUE(Eventually([&] { return CountShownWindowsTitled("Stop Loss Warnings", kelvane->Pid()) == 1; }))
            << Errors();
        ASSERT_EQ(kill(kelvane->Pid(), SIGTERM), 0);
        EXPECT_EQ(kelvane->WaitForExit(), 0) << Errors();
        EXPECT_FALSE(Eventually([&] { return fs::exists(record); }, 2s)) << "the downloader was started";
        char kept[1024] = "";
        unsigned long size = sizeof kept;
        ASSERT_EQ(GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "DisplayedShareChart0", kept, &size), 0);
        EXPECT_EQ(std::string(kept).substr(0, 4), "AMH,") << kept;
    }
}

// A hand-over of a download nobody asked for at the time (the e-mail alerts'
// downloader, its repeated runs) is unattended work: what a box would say
// goes to the message log and nothing waits for an answer; one that brings
// nothing (names alone) says nothing at all. The user's own hand-over of
// no file asks nothing either.
TEST_F(KelvaneProgramTest, AHandOverNobodyAskedForLogsItsNoticeInsteadOfAskingAnyone)
{
    MakeSampleData(false);
    const std::string snapshot = m_temp.File("started.png");
    auto kelvane = StartKelvane({ "KELVANE_SNAPSHOT=" + snapshot });
    ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
    const auto lines = [&](const std::string& text) { return Occurrences(Errors(), text); };
    fs::create_directories(m_data + "/update/nt");
    fs::create_directories(m_data + "/update/pt");
    for (int handOver = 1; handOver <= 2; ++handOver) {
        std::ofstream(m_data + "/update/nt/nametable.csv") << "AMH,Amhurst plc\n";
        ASSERT_TRUE(Post(platform::message_id::UnattendedUpdateFilesReady));
        ASSERT_TRUE(Eventually([&] { return CountFiles("update") == 0; })) << Errors();
    }
    // Hand-overs are applied in turn: once this one's problems are logged, the
    // two before it have said all they were going to.
    std::ofstream(m_data + "/update/pt/JUNK.csv") << "<!DOCTYPE html><html>Service unavailable</html>\n";
    ASSERT_TRUE(Post(platform::message_id::UnattendedUpdateFilesReady));
    ASSERT_TRUE(Eventually([&] { return lines("Some problems were encountered") == 1; })) << Errors();
    EXPECT_EQ(lines("The database was not updated."), 0) << Errors();
    EXPECT_EQ(lines("No update files could be found"), 0) << Errors();
    EXPECT_EQ(
        ShownWindowsTopFirst(kelvane->Pid()), (std::vector<std::string> { "Message Window", "Kelvane" }));
    ASSERT_TRUE(Post(platform::message_id::UpdateFilesReady));
    EXPECT_FALSE(Eventually([&] { return ShownWindowsTopFirst(kelvane->Pid()).size() > 2; }, 5s))
        << testing::PrintToString(ShownWindowsTopFirst(kelvane->Pid())) << Errors();
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane)) << Errors();
}

// The downloader is the one installed beside the program, not the one another
// copy of the programs (a build tree, another prefix) stored when it last ran.
TEST_F(KelvaneProgramTest, ScheduledUpdateIsLoggedAndStartsTheDownloaderBesideItToUpdate)
{
    MakeSampleData(false);
    // Stand-in downloaders that write down their arguments.
    const auto recording = [](const std::string& record) {
        return "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + ".part' && mv '" + record + ".part' '" + record
            + "'\n";
    };
    const std::string record = m_temp.File("pulldock-arguments.txt");
    InstallBesideDownloader(recording(record));
    const std::string otherRecord = m_temp.File("other-copy-arguments.txt");
    const std::string otherCopy = m_temp.Write("other-copy/pulldock", recording(otherRecord));
    fs::permissions(otherCopy, fs::perms::owner_exec, fs::perm_options::add);
    SetRegValue(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane\\Pulldock", "ApplicationPathPulldock",
        otherCopy.c_str());
    const std::string snapshot = m_temp.File("started.png");
    auto kelvane = StartKelvane({ "KELVANE_SNAPSHOT=" + snapshot });
    ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
    EXPECT_FALSE(fs::exists(record));

    ASSERT_TRUE(Post(platform::message_id::ScheduledUpdate));
    ASSERT_TRUE(Eventually([&] { return fs::exists(record) || fs::exists(otherRecord); })) << Errors();
    EXPECT_FALSE(fs::exists(otherRecord)) << "the other copy's downloader ran";
    ASSERT_TRUE(Eventually([&] { return fs::exists(record); })) << Errors();
    EXPECT_EQ(ReadText(record), "/DL_UPDT\n/DataFolder:\"" + m_data + "\"\n");
    // The line is logged once the downloader is on its way: the stand-in may be done first.
    EXPECT_TRUE(Eventually([&] { return Errors().find("Scheduled data update started...") != std::string::npos; }))
        << Errors();
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane)) << Errors();
}

TEST_F(KelvaneProgramTest, WithoutAChosenFolderTheSampleFolderIsUsedAndShowsItsFirstIndex)
{
    const std::string share = m_temp.File("share");
    m_data = share + "/Marrowgate/Kelvane/sample-data";
    MakeSampleData(false);
    const std::string snapshot = m_temp.File("started.png");
    Program kelvane(KelvanePath(), {}, m_temp.File("kelvane-errors.txt"),
        { "XDG_DATA_HOME=" + share, "KELVANE_SNAPSHOT=" + snapshot });
    ASSERT_TRUE(kelvane.Started());
    // The sample folder is the usual one for every program: the downloader and the
    // launcher find the main program without being told the folder.
    const std::string usual = platform::EndpointName({ "Kelvane", "" });
    ASSERT_TRUE(Eventually([&] { return platform::IsProgramListening(usual); })) << Errors();
    {
        testsupport::ScopedEnv dataHome("XDG_DATA_HOME", share.c_str());
        EXPECT_EQ(FindMainProgramFor(""), usual);
    }
    // The snapshot is taken once start-up, and with it the opening of the first chart, is over.
    ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
    ASSERT_TRUE(QuitAndAwaitExit(kelvane, usual)) << Errors();
    EXPECT_EQ(Errors().find("Using command line specified data folder"), std::string::npos);
    // The chart opened at start was still open at the close.
    char chart[1024] = "";
    unsigned long size = sizeof chart;
    ASSERT_EQ(GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "DisplayedShareChart0", chart, &size),
        ERROR_SUCCESS);
    EXPECT_EQ(chart[0], '^') << chart << Errors();

    // A chosen folder wins over the sample.
    const std::string chosen = m_temp.File("chosen");
    fs::create_directories(chosen);
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MainDataDirectory", chosen.c_str());
    Program again(KelvanePath(), {}, m_temp.File("kelvane-errors.txt"), { "XDG_DATA_HOME=" + share });
    ASSERT_TRUE(again.Started());
    ASSERT_TRUE(Eventually([&] { return platform::IsProgramListening(usual); })) << Errors();
    EXPECT_FALSE(platform::IsProgramListening(Endpoint()));
    EXPECT_TRUE(QuitAndAwaitExit(again, usual)) << Errors();
}

TEST_F(KelvaneProgramTest, QuitWhileTheUpdateQuestionIsOpenEndsTheQuestionFirst)
{
    MakeSampleData(true);
    auto kelvane = StartKelvane();
    ASSERT_TRUE(Eventually([&] { return QuestionShown(*kelvane); })) << Errors();
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane)) << Errors();
    // Answered No: the files wait for the next start.
    EXPECT_GT(CountFiles("update"), 0);
}

// A second main program on the folder where one runs would keep a database of
// its own and write it over the first's updates: it brings the first forward
// and ends, whatever spelling of the folder it was given and whichever login
// (with a runtime folder of its own) it was started in. On another folder a
// second one runs.
TEST_F(KelvaneProgramTest, SecondProgramOnTheSameFolderBringsTheFirstForwardAndEnds)
{
    MakeSampleData(false);
    const std::string snapshot = m_temp.File("started.png");
    auto first = StartKelvane({ "KELVANE_SNAPSHOT=" + snapshot });
    ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();

    const std::string link = m_temp.File("link to the data");
    fs::create_directory_symlink(m_data, link);
    const std::string otherLogin = m_temp.File("runtime of another login");
    fs::create_directories(otherLogin);
    const struct {
        std::string spelling;
        std::vector<std::string> environment;
    } cases[] = {
        { m_data, {} },
        { m_data + "/", {} },
        { link, {} },
        { m_data, { "XDG_RUNTIME_DIR=" + otherLogin } },
        { link + "/", { "XDG_RUNTIME_DIR=" + otherLogin } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spelling + (c.environment.empty() ? "" : " in another login"));
        const std::string errors = m_temp.File("second-errors.txt");
        Program second(KelvanePath(), { "/DataFolder:" + c.spelling }, errors, c.environment);
        ASSERT_TRUE(second.Started());
        EXPECT_EQ(second.WaitForExit(), 0) << ReadText(errors);
        EXPECT_NE(ReadText(errors).find("brought to the front"), std::string::npos) << ReadText(errors);
    }
    // The first is still the one the other programs find for the folder, also
    // those of the other login, which reach it at its socket.
    EXPECT_EQ(FindMainProgramFor(m_data), Endpoint());
    EXPECT_EQ(FindMainProgramFor(link), Endpoint());
    {
        const std::string socket = platform::EndpointSocketPath(Endpoint());
        testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", otherLogin.c_str());
        EXPECT_EQ(FindMainProgramFor(m_data), socket);
    }

    const std::string other = m_temp.File("other");
    fs::create_directories(other);
    Program elsewhere(KelvanePath(), { "/DataFolder:" + other }, m_temp.File("other-errors.txt"));
    const std::string otherEndpoint = platform::EndpointName({ "Kelvane", other });
    ASSERT_TRUE(Eventually([&] { return platform::IsProgramListening(otherEndpoint); }))
        << ReadText(m_temp.File("other-errors.txt"));
    EXPECT_TRUE(QuitAndAwaitExit(elsewhere, otherEndpoint)) << ReadText(m_temp.File("other-errors.txt"));
    ASSERT_TRUE(QuitAndAwaitExit(*first)) << Errors();
}

// Quit while a box of the start-up is open ends the box with its safe answer,
// and the window closes once when the start-up is over. A chart that cannot
// open is a line in the message window, not a box of the desktop's own, which
// the program could not end.
TEST_F(KelvaneProgramTest, QuitEndsEachBoxTheStartUpShows)
{
    const auto dayFiles = [this] {
        fs::create_directories(m_data + "/update/pt");
        for (const char* day : { "1270104.m", "1270105.m", "1270106.m" })
            std::ofstream(m_data + "/update/pt/" + day) << "AMF,123.45\nBOX,2.5\n";
    };
    const struct {
        const char* name;
        std::function<void()> prepare;
        const char* title; // the box, once it is on the screen
        int windows; // shown windows of that title, the box with them
        bool answerYesFirst; // to the update question that comes before the box
        const char* logged; // a line the message window shows instead of a box
    } cases[] = {
        { "a chart that cannot open",
            [this] {
                MakeSampleData(false);
                SetRegValue(
                    HKEY_CURRENT_USER, kKelvaneSettingsKey, "DisplayedShareChart0", "NOPE,0,0,0,0,0,1");
            },
            nullptr, 0, false, "Could not open chart for NOPE" },
        { "the small-database warning", dayFiles, "Kelvane", 2, true, nullptr },
        { "the data suggestions", [] {}, "Data Suggestions", 1, false, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_data);
        fs::create_directories(m_data);
        platform::DeleteRegistryKey(platform::RegistryHive::CurrentUser, kKelvaneSettingsKey);
        SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "StopLossWarningsAfterDataUpdate", 0);
        c.prepare();
        const std::string snapshot = m_temp.File("started.png");
        fs::remove(snapshot);
        auto kelvane = StartKelvane({ "KELVANE_SNAPSHOT=" + snapshot });
        if (c.answerYesFirst) {
            ASSERT_TRUE(Eventually([&] { return QuestionShown(*kelvane); })) << Errors();
            ASSERT_TRUE(Post(platform::message_id::AnswerYes));
        }
        if (c.title)
            ASSERT_TRUE(Eventually([&] {
                return CountShownWindowsTitled(c.title, kelvane->Pid()) == c.windows;
            })) << Errors();
        else
            ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
        ASSERT_TRUE(QuitAndAwaitExit(*kelvane)) << Errors();
        if (c.logged) {
            EXPECT_NE(Errors().find(c.logged), std::string::npos) << Errors();
        }
    }
}

TEST_F(KelvaneProgramTest, ClosingSavesPlacementAndToolbarsWhichTheNextStartRestores)
{
    MakeSampleData(false);
    // The corner 0, 0 is a place like any other, not "never saved".
    for (const int corner : { 30, 0 }) {
        const struct {
            const char* name;
            int value;
        } stored[] = { { "ToolBarSettings", 0x155 }, { "MainFrameWinPlacementShowCmd", 1 },
            { "MainFrameWinPlacementFlags", 0 }, { "MainFrameWinPlacementNormalPositionLeft", corner * 2 },
            { "MainFrameWinPlacementNormalPositionTop", corner },
            { "MainFrameWinPlacementNormalPositionRight", corner * 2 + 800 },
            { "MainFrameWinPlacementNormalPositionBottom", corner + 600 } };
        for (const auto& value : stored)
            SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, value.name, value.value);

        auto kelvane = StartKelvane();
        ASSERT_TRUE(AwaitListening()) << Errors();
        ASSERT_TRUE(QuitAndAwaitExit(*kelvane)) << Errors();

        for (const auto& value : stored)
            EXPECT_EQ(StoredInt(value.name), value.value) << value.name << " at " << corner;
        EXPECT_EQ(StoredInt("DetailedCompanyListWndShown"), 0);
    }
}

// Logout, shutdown and a closed terminal end it from outside: it closes as on
// Quit, writing its settings and removing its record from the link file.
TEST_F(KelvaneProgramTest, EndedByTheSystemItClosesAsOnQuit)
{
    MakeSampleData(false);
    for (const int signal : { SIGTERM, SIGHUP, SIGINT }) {
        SCOPED_TRACE(signal);
        platform::DeleteRegistryKey(platform::RegistryHive::CurrentUser, kKelvaneSettingsKey);
        auto kelvane = StartKelvane();
        ASSERT_TRUE(Eventually([&] {
            return CProgramLinkFile(0, "Kelvane", "").FindWindowHandle("Kelvane", m_data) == kelvane->Pid();
        })) << Errors();
        ASSERT_EQ(kill(kelvane->Pid(), signal), 0);
        EXPECT_EQ(kelvane->WaitForExit(), 0) << Errors();
        EXPECT_FALSE(testsupport::LinkRecordLeft("Kelvane", m_data));
        EXPECT_EQ(StoredInt("DetailedCompanyListWndShown"), 0) << "the close wrote the settings";
    }
}

TEST_F(KelvaneProgramTest, EndedByTheSystemWhileAStartUpBoxIsOpenItEndsTheBoxFirst)
{
    MakeSampleData(true);
    auto kelvane = StartKelvane();
    ASSERT_TRUE(Eventually([&] { return QuestionShown(*kelvane); })) << Errors();
    ASSERT_EQ(kill(kelvane->Pid(), SIGTERM), 0);
    EXPECT_EQ(kelvane->WaitForExit(), 0) << Errors();
    // Answered No: the files wait for the next start.
    EXPECT_GT(CountFiles("update"), 0);
    EXPECT_FALSE(testsupport::LinkRecordLeft("Kelvane", m_data));
}

// A chart file of a sample security, written as the program writes one.
void WriteChartFileOf(const char* code, const char* name, const std::string& path)
{
    auto* doc = new CKelvaneDoc;
    auto* view = new CKelvaneView;
    view->SetDocument(doc);
    auto* prices = new CPDCurve(PDCT_PRICE, 60);
    for (int i = 0; i < 60; ++i)
        prices->AddPoint(8000 + i, 10.0 + (i % 7) * 0.5);
    prices->SetCode(code);
    prices->SetName(name);
    prices->SetColour(0x00FFFF, false);
    doc->SetMainCurve(prices);
    view->SetChartTitle("Saved chart");
    view->SetLegendPosition(80, 60);
    EXPECT_EQ(doc->WriteChartFile(path.c_str()), 0);
    doc->Modify(false);
    delete view; // and its document
}

bool IsDisplayedChart(const std::string& key)
{
    for (const DisplayedChartEntry& entry : DisplayedChartList::Load())
        if (entry.key == key)
            return true;
    return false;
}

// Presses keys in the process's window of that title, as a user at the keyboard.
bool PressKeysIn(const std::string& title, pid_t pid, const std::string& keys)
{
    const std::string command = "xdotool search --onlyvisible --pid " + std::to_string(pid) + " --name '^" + title
        + "$' windowfocus --sync key " + keys + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

constexpr const char* kKeptChangesCaption = "Unsaved Chart Changes";

// Answers Restore to the question about a chart's kept changes, as a user at the keyboard.
bool RestoreKeptChanges(const Program& kelvane)
{
    return Eventually([&] { return CountShownWindowsTitled(kKeptChangesCaption, kelvane.Pid()) == 1; })
        && Eventually([&] {
               PressKeysIn(kKeptChangesCaption, kelvane.Pid(), "alt+r");
               return CountShownWindowsTitled(kKeptChangesCaption, kelvane.Pid()) == 0;
           });
}

// Quit, or the system's end, with a chart whose changes are not saved: nobody
// may be there to answer, so the changes are kept beside the chart file and
// offered at its next opening, and the program ends.
TEST_F(KelvaneProgramTest, EndingWithAModifiedChartKeepsItsChangesForTheNextOpening)
{
    MakeSampleData(false);
    const std::string chart = m_temp.File("saved/kept.cht");
    const std::string kept = chart + ".unsaved";
    fs::create_directories(fs::path(chart).parent_path());
    WriteChartFileOf("AMH", "Amberlyn Holdings", chart);
    const std::string saved = ReadText(chart);
    for (const bool bySignal : { false, true }) {
        SCOPED_TRACE(bySignal ? "SIGTERM" : "Quit");
        // Changes kept before, restored: the chart is open and modified.
        fs::copy_file(chart, kept, fs::copy_options::overwrite_existing);
        auto kelvane = StartKelvane({}, chart);
        ASSERT_TRUE(RestoreKeptChanges(*kelvane)) << Errors();
        if (bySignal) {
            ASSERT_EQ(kill(kelvane->Pid(), SIGTERM), 0);
        }
        EXPECT_TRUE(bySignal ? kelvane->WaitForExit() == 0 : QuitAndAwaitExit(*kelvane, 2)) << Errors();
        EXPECT_TRUE(fs::exists(kept));
        EXPECT_EQ(ReadText(chart), saved);
    }
}

// A security's chart has no file: its changes kept at the system's end wait in
// the user's folder and are offered when that security's chart next opens.
// Restored, they are still unsaved: their copy stays, so a crash then loses
// nothing, and the system's end keeps them again in that same copy.
TEST_F(KelvaneProgramTest, ChangesKeptForASecuritysChartAreOfferedAtItsNextOpening)
{
    MakeSampleData(false);
    const fs::path folder = fs::path(KelvaneUserFolder()) / "Unsaved charts";
    fs::create_directories(folder);
    const std::string kept = (folder / "AMH.cht").string();
    WriteChartFileOf("AMH", "Amberlyn Holdings", kept);
    auto crashed = StartKelvane({}, "AMH");
    ASSERT_TRUE(RestoreKeptChanges(*crashed)) << Errors();
    ASSERT_TRUE(Eventually([&] { return Errors().find(kept + " are restored") != std::string::npos; })) << Errors();
    crashed->Kill();
    ASSERT_TRUE(fs::exists(kept)) << "restored changes not saved yet";

    auto kelvane = StartKelvane({}, "AMH");
    ASSERT_TRUE(RestoreKeptChanges(*kelvane)) << "offered again after the crash\n" << Errors();
    ASSERT_EQ(kill(kelvane->Pid(), SIGTERM), 0);
    EXPECT_EQ(kelvane->WaitForExit(), 0) << Errors();
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1) << "kept in the same copy";
    fs::remove_all(folder);
}

TEST_F(KelvaneProgramTest, OpensTheChartOfASecurityCodeAndOfAChartFile)
{
    MakeSampleData(false);

    // The charts open at the end of start-up; the snapshot is taken after them.
    const std::string byCode = ScreenshotFile("kelvane_chart_by_code.png");
    auto first = StartKelvane({ "KELVANE_SNAPSHOT=" + byCode }, "AMH");
    ASSERT_TRUE(Eventually([&] { return fs::exists(byCode); })) << Errors();
    ASSERT_TRUE(QuitAndAwaitExit(*first)) << Errors();
    EXPECT_TRUE(IsDisplayedChart("AMH")) << "the chart was open when the program ended";

    const std::string chart = m_temp.File("saved/amberlyn.cht");
    fs::create_directories(fs::path(chart).parent_path());
    WriteChartFileOf("AMH", "Amberlyn Holdings", chart);
    DisplayedChartList::Save({});
    const std::string byFile = ScreenshotFile("kelvane_chart_by_file.png");
    auto second = StartKelvane({ "KELVANE_SNAPSHOT=" + byFile }, chart);
    ASSERT_TRUE(Eventually([&] { return fs::exists(byFile); })) << Errors();
    ASSERT_TRUE(QuitAndAwaitExit(*second)) << Errors();
    EXPECT_TRUE(IsDisplayedChart(chart)) << "a chart file is remembered by its path";
    EXPECT_FALSE(IsDisplayedChart("AMH"));
}

// Another program may send Quit again and again without a pause until the
// program has gone: however it was started, it ends.
TEST_F(KelvaneProgramTest, EndsOnQuitsSentWithoutAPauseHoweverItWasStarted)
{
    MakeSampleData(false);
    // The scheduled start runs the downloader: a stand-in that does nothing.
    InstallBesideDownloader("#!/bin/sh\n");
    const std::string chart = m_temp.File("amberlyn.cht");
    WriteChartFileOf("AMH", "Amberlyn Holdings", chart);
    const struct {
        const char* name;
        std::string open; // a code or a chart file
        const char* startedBy;
    } cases[] = {
        { "on its folder alone", "", "" },
        { "with a security code", "AMH", "" },
        { "with a chart file", chart, "" },
        { "by the desktop", "", "/dde" },
        { "by the downloader", "", "/from:pulldock.exe" },
        { "by the schedule", "", "/sched_dl_updt" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string snapshot = m_temp.File("started.png");
        fs::remove(snapshot);
        auto kelvane = StartKelvane({ "KELVANE_SNAPSHOT=" + snapshot }, c.open, c.startedBy);
        ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
        int code = -1;
        ASSERT_TRUE(Eventually(
            [&] {
                Post(platform::message_id::Quit);
                code = kelvane->WaitForExit(0ms);
                return code != -1;
            },
            std::chrono::minutes(2)))
            << Errors();
        EXPECT_EQ(code, 0) << Errors();
    }
}

// Two main programs on two data folders, each with its portfolio manager
// reopened at start: the one on B must not open A's last portfolio, where its
// saves would meet A's, but asks for a portfolio of its own; and each folder
// then keeps its own last portfolio.
TEST_F(KelvaneProgramTest, EachDataFolderReopensItsOwnLastPortfolio)
{
    const std::string a = m_data;
    const std::string b = MakeSampleDataOnTwoFolders();
    const std::string cut = a + "/portfolios/Cut.kvp";
    fs::create_directories(a + "/portfolios");
    ASSERT_TRUE(SaveStopLossPortfolio(cut, "AMH", 5));
    // As earlier versions kept it: one setting for every folder.
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PortfolioManagerLastPortfolioFile", cut.c_str());
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PortfolioManagerWndShown", 1);
    const std::string onCut = "Portfolio Manager - [" + cut + "]";

    Program first(m_kelvane, { "/DataFolder:" + a }, m_temp.File("a-errors.txt"));
    ASSERT_TRUE(Eventually([&] { return CountShownWindowsTitled(onCut, first.Pid()) == 1; }))
        << ReadText(m_temp.File("a-errors.txt"));
    Program second(m_kelvane, { "/DataFolder:" + b }, m_temp.File("b-errors.txt"));
    // No portfolio of B's own yet: its manager asks whether to make one, in a
    // box captioned as the main window.
    EXPECT_TRUE(Eventually([&] { return CountShownWindowsTitled("Kelvane", second.Pid()) == 2; }))
        << ReadText(m_temp.File("b-errors.txt"));
    EXPECT_EQ(CountShownWindowsTitled(onCut, second.Pid()), 0);
    EXPECT_TRUE(QuitAndAwaitExit(second, platform::EndpointName({ "Kelvane", b }), 2));
    EXPECT_TRUE(QuitAndAwaitExit(first, platform::EndpointName({ "Kelvane", a })));

    // Each folder keeps its own from now on.
    ASSERT_TRUE(SetDataDirectory(a.c_str()));
    char last[512];
    ASSERT_TRUE(CPortfolio::GetLastPortfolioFilePath(last, sizeof last));
    EXPECT_EQ(std::string(last), cut);
    ASSERT_TRUE(SetDataDirectory(b.c_str()));
    ASSERT_TRUE(CPortfolio::GetLastPortfolioFilePath(last, sizeof last));
    EXPECT_NE(std::string(last), cut);
}

// The downloader's lists come with the sample folder, so a download or a
// scheduled update can be tried on it; a master list the user already has is kept.
TEST_F(KelvaneProgramTest, TheSampleFolderHasTheDownloadersWorkingAndMasterLists)
{
    const std::string master = KelvaneUserFolder() + "/Pulldock/" + GetMasterSecuritiesListFileName();
    fs::remove(master);
    MakeSampleData(true);
    CNameTable working;
    ASSERT_EQ(working.LoadCodeNameText((m_data + "/wl/CodeNameList.txt").c_str()), 0);
    EXPECT_EQ(working.GetNumRecs(), 39);
    EXPECT_STREQ(working.GetName(working.FindCode("AMH")), "Amberlyn Holdings");
    EXPECT_GE(working.FindCode("^KVALL"), 0);
    EXPECT_EQ(ReadText(master), ReadText(m_data + "/wl/CodeNameList.txt"));

    std::ofstream(master) << "ZZZ,A real list\n";
    MakeSampleData(true);
    EXPECT_EQ(ReadText(master), "ZZZ,A real list\n");
    fs::remove(master);
}

// The words of a unit file's setting as systemd reads them: quoted words lose
// their quotes and backslashes, "%%" is "%" and, in a command, "$$" is "$".
std::vector<std::string> UnitWords(const std::string& text)
{
    std::vector<std::string> words;
    for (size_t at = 0; at < text.size();) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        std::string word;
        const bool quoted = text[at] == '"';
        for (at += quoted ? 1 : 0; at < text.size() && (quoted ? text[at] != '"' : text[at] != ' '); ++at) {
            if (text[at] == '\\' || ((text[at] == '%' || text[at] == '$') && text[at + 1] == text[at]))
                ++at;
            word += text[at];
        }
        at += quoted ? 1 : 0;
        words.push_back(word);
    }
    return words;
}

// The scheduled update made in a session whose data folder comes from its
// XDG_DATA_HOME, without a "MainDataDirectory" setting, runs as the timer or
// cron runs it (without that session's variables) and still works on that
// folder: the launcher logs into it, and the main program it starts finds it.
TEST_F(KelvaneProgramTest, TheScheduledRunServesTheFolderOfTheSessionThatMadeIt)
{
    const std::string session = m_temp.File("session data");
    testsupport::ScopedEnv dataHome("XDG_DATA_HOME", session.c_str());
    const std::string usual = session + "/Marrowgate/Kelvane";
    // The launcher as built, beside a stand-in main program that says which folder it was given.
    const std::string programs = m_temp.File("programs");
    const std::string seen = m_temp.File("seen.txt");
    fs::create_directories(programs);
    fs::copy_file(testsupport::BuiltProgramPath("tockmere"), programs + "/tockmere");
    m_temp.Write("programs/kelvane", "#!/bin/sh\necho \"$XDG_DATA_HOME\" > '" + seen + "'\n");
    fs::permissions(programs + "/kelvane", fs::perms::owner_exec, fs::perm_options::add);
    // What the system gives a run whatever the session had (and what a sanitized launcher needs).
    const std::string home = std::getenv("HOME");
    std::vector<std::string> system { "-i", "-C", programs, "HOME=" + home, "PATH=/usr/bin:/bin",
        "LSAN_OPTIONS=suppressions=" + home + "/gtk-leaks.supp" };
    for (const char* name : { "ASAN_OPTIONS", "UBSAN_OPTIONS", "GDK_GL" })
        if (const char* value = std::getenv(name))
            system.push_back(std::string(name) + "=" + value);

    for (const bool byTimer : { true, false }) {
        SCOPED_TRACE(byTimer ? "systemd timer" : "crontab line");
        fs::remove_all(session);
        fs::remove(seen);
        testsupport::FakeCommandRunner runner;
        if (!byTimer)
            runner.failing.insert("systemctl --user show-environment");
        const ScheduleUpdateLogic logic(runner, programs);
        CScheduledTask task(runner);
        logic.FillTask(task, ScheduleChoices { true, 0, 18, 0, 5 }, platform::LocalNow());
        ASSERT_EQ(task.SaveTask(kScheduledUpdateTaskName, false), kTaskOk);

        std::vector<std::string> run(system);
        if (byTimer) {
            std::ifstream unit(UserUnitFolder() + "/" + kScheduledUpdateTaskName + ".service");
            std::vector<std::string> command;
            for (std::string line; std::getline(unit, line);) {
                if (line.rfind("Environment=", 0) == 0)
                    run.push_back(UnitWords(line.substr(12)).at(0));
                else if (line.rfind("ExecStart=", 0) == 0)
                    command = UnitWords(line.substr(10));
            }
            ASSERT_FALSE(command.empty());
            run.insert(run.end(), command.begin(), command.end());
        } else {
            ASSERT_TRUE(runner.crontab.has_value());
            const std::string line = runner.crontab->substr(0, runner.crontab->find('\n'));
            std::size_t at = 0;
            for (int field = 0; field < 5; ++field)
                at = line.find(' ', at) + 1;
            run.insert(run.end(), { "/bin/sh", "-c", line.substr(at) });
        }
        Program launcher("/usr/bin/env", run, m_temp.File("launcher-errors.txt"));
        ASSERT_EQ(launcher.WaitForExit(), 0) << ReadText(m_temp.File("launcher-errors.txt"));
        EXPECT_TRUE(fs::exists(usual + "/tockmereLog.txt")) << ReadText(m_temp.File("launcher-errors.txt"));
        EXPECT_TRUE(Eventually([&] { return ReadText(seen) == session + "\n"; })) << ReadText(seen);
    }
}

// The whole scheduled update with the three programs as built side by side,
// against local stand-ins for the maker's server and a quote source: the
// schedule's own command line is run by hand, at a time the test sets.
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

// The programs as installed, started for the first time on an empty home
// folder: the data archives beside them are unpacked where the programs look
// for each file, and a second start keeps what the user has made of them.
class FirstStartTest : public KelvaneProgramTest {
protected:
    void SetUp() override
    {
        KelvaneProgramTest::SetUp();
        // Nothing at the start may reach out of this machine.
        SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ServerHostName", "127.0.0.1:9");
    }
    // The program started as a user starts it, on the home folder alone.
    std::unique_ptr<Program> StartInHome(
        const std::string& name, const std::vector<std::string>& environment = {})
    {
        std::vector<std::string> variables { "HOME=" + m_home, "XDG_DATA_HOME=" + m_home + "/.local/share",
            "XDG_CONFIG_HOME=" + m_home + "/.config" };
        variables.insert(variables.end(), environment.begin(), environment.end());
        auto program = std::make_unique<Program>(testsupport::BuiltProgramPath(name),
            std::vector<std::string> {}, m_temp.File(name + "-errors.txt"), variables);
        EXPECT_TRUE(program->Started());
        return program;
    }
    // Each program's first start of this version has left its marker.
    bool Marked(const std::string& folder) const
    {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (entry.path().extension() == ".iif")
                return true;
        return false;
    }
    // Started and, its first-run step over (its window is up), asked to end.
    void StartAndQuit(const std::string& name, const std::string& window)
    {
        auto program = StartInHome(name);
        ASSERT_TRUE(Eventually([&] { return CountShownWindowsTitled(window, program->Pid()) == 1; }))
            << ReadText(m_temp.File(name + "-errors.txt"));
        const std::string tag = name == "kelvane" ? "Kelvane" : "Pulldock";
        EXPECT_TRUE(QuitAndAwaitExit(*program, platform::EndpointName({ tag, "" })));
    }
    static std::string Shipped(const std::string& file)
    {
        return ReadText((fs::path(std::getenv("KELVANE_TEST_DATA")) / "../../resources/data" / file).string());
    }

    std::string m_home = m_temp.File("home");
    std::string User() const { return m_home + "/.local/share/Marrowgate/Kelvane"; }
};

TEST_F(FirstStartTest, UnpacksEveryDataFileWhereTheProgramsLookAndASecondStartKeepsTheUsers)
{
    struct Case {
        const char* name;
        bool usa;
        const char* workingList; // the shipped list the working list starts as
    };
    for (const Case& c : { Case { "United Kingdom", false, "CodeNameList-UK.txt" },
             Case { "United States", true, "CodeNameList-US.txt" } }) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_home);
        fs::create_directories(m_home);
        platform::DeleteRegistryKey(platform::RegistryHive::CurrentUser, kKelvaneSettingsKey);
        SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ServerHostName", "127.0.0.1:9");
        SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "SimulateUSAInstall", c.usa ? 1 : 0);
        SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "StopLossWarningsAfterDataUpdate", 0);

        // The main program: an empty database, so it offers the ways to get data.
        StartAndQuit("kelvane", "Data Suggestions");
        EXPECT_TRUE(Marked(User()));
        const std::pair<const char*, const char*> landed[] = { { "data/KVNotes.txt", "KVNotes.txt" },
            { "data/SavedCharts/example.cht", "example.cht" }, { "data/wl/CodeNameList.txt", c.workingList },
            { "data/wl/CodeNameList-US.txt", "CodeNameList-US.txt" },
            { "data/wl/CodeNameList-UK.txt", "CodeNameList-UK.txt" }, { "Pulldock/msl.snt", "msl.snt" },
            { "Pulldock/mslus.snt", "mslus.snt" } };
        for (const auto& [where, shipped] : landed) {
            EXPECT_FALSE(Shipped(shipped).empty()) << shipped;
            EXPECT_EQ(ReadText(User() + "/" + where), Shipped(shipped)) << where;
        }
        // The downloader's own first start puts back master lists that have gone.
        fs::remove(User() + "/Pulldock/msl.snt");
        fs::remove(User() + "/Pulldock/mslus.snt");
        StartAndQuit("pulldock", "Pulldock");
        EXPECT_TRUE(Marked(User() + "/Pulldock"));
        for (const char* list : { "msl.snt", "mslus.snt" })
            EXPECT_EQ(ReadText(User() + "/Pulldock/" + list), Shipped(list)) << list;

        // What the user makes of the files stays through the next starts.
        for (const auto& [where, shipped] : landed)
            std::ofstream(User() + "/" + where) << "the user's own " << shipped;
        StartAndQuit("pulldock", "Pulldock");
        StartAndQuit("kelvane", "Data Suggestions");
        for (const auto& [where, shipped] : landed)
            EXPECT_EQ(ReadText(User() + "/" + where), std::string("the user's own ") + shipped) << where;
    }
}

// As the README has it for installed programs: a first start before the sample
// folder is made (no data: the data suggestions), then the sample folder, then
// a start that shows the sample's first index, and keeps it for the next.
TEST_F(FirstStartTest, TheFirstStartWithDataShowsAChartWhateverAStartWithoutDataStored)
{
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "StopLossWarningsAfterDataUpdate", 0);
    StartAndQuit("kelvane", "Data Suggestions");
    EXPECT_TRUE(DisplayedChartList::Load().empty());

    m_data = User() + "/sample-data";
    MakeSampleData(false);
    const fs::path screenshots = fs::path(BuildFolder()) / "screenshots";
    fs::create_directories(screenshots);
    const std::string snapshot = (screenshots / "kelvane_first_start_with_data.png").string();
    fs::remove(snapshot);
    auto kelvane = StartInHome("kelvane", { "KELVANE_SNAPSHOT=" + snapshot });
    ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); }))
        << ReadText(m_temp.File("kelvane-errors.txt"));
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane, platform::EndpointName({ "Kelvane", "" })));
    const std::vector<DisplayedChartEntry> shown = DisplayedChartList::Load();
    ASSERT_EQ(shown.size(), 1u) << "no chart was open at the close";
    EXPECT_EQ(shown[0].key[0], '^') << shown[0].key;
}

} // namespace

// Quote sources that hold every request without answering must not hold the
// program: the start-up update's progress window takes its close box (Cancel)
// at once, the run ends without asking about the other securities, and the
// program goes on (it quits when asked).
TEST_F(KelvaneProgramTest, CancelEndsAnUpdateWhoseQuoteSourcesStall)
{
    MakeSampleData(false);
    const std::string list = "VOD,Vodafone\nBARC,Barclays\nTSCO,Tesco\nBP,BP Amoco\nRIO,Rio Tinto\n";
    for (const char* at : { "/CodeNameList.txt", "/wl/CodeNameList.txt" }) {
        fs::create_directories(fs::path(m_data + at).parent_path());
        std::ofstream(m_data + at) << list;
    }
    webfixtures::SourceServers servers;
    servers.maker.Serve("/", 200, "home");
    std::vector<webfixtures::QuoteSource*> sources { &servers.yahoo, &servers.google, &servers.bloomberg,
        &servers.yahooUK };
    for (webfixtures::QuoteSource* source : sources)
        for (const char* path : { "/q", "/table.csv" })
            source->server.Serve(path, testsupport::FixtureReply { .body = "late", .stallMs = 600000 });
    // Long enough that only Cancel can end the first security within the test's patience.
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "QuoteSourceTimeoutMs", 120000);
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "DownloadAndUpdateAtProgramStartup", 1);
    const auto asked = [&sources] {
        int n = 0;
        for (webfixtures::QuoteSource* source : sources)
            n += source->server.Requests();
        return n;
    };
    const auto askedBeyondTheFirst = [&sources] {
        for (webfixtures::QuoteSource* source : sources)
            for (const testsupport::FixtureRequest& request : source->server.Log())
                for (const char* code : { "BARC", "TSCO", "BP", "RIO" })
                    if (request.target.find(code) != std::string::npos)
                        return true;
        return false;
    };
    const char* progress = "Downloading Data and Updating Database";

    auto kelvane = StartKelvane();
    ASSERT_TRUE(Eventually([&] { return asked() > 0; })) << Errors();
    ASSERT_TRUE(Eventually([&] { return CountShownWindowsTitled(progress, kelvane->Pid()) == 1; }));
    ASSERT_EQ(CloseShownWindowsTitled(progress, kelvane->Pid()), 1);

    EXPECT_TRUE(Eventually([&] { return CountShownWindowsTitled(progress, kelvane->Pid()) == 0; }))
        << "the update went on waiting";
    EXPECT_FALSE(askedBeyondTheFirst()) << "the update went on after Cancel";
    EXPECT_TRUE(QuitAndAwaitExit(*kelvane)) << Errors();
}
