// Runs the Kelvane program itself on a generated data folder and talks to it
// as the other programs do.
#include "tests/programs/program_fixture.h"

#include <algorithm>
#include <functional>
#include <set>

#include "app/startup_checks.h"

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
