// The programs on a desktop with a window manager, as a user sees them: which
// window lies above which wherever the user clicks, and where the keys go.
#include "monitoring/watch_list.h"
#include "monitoring/watch_record.h"
#include "tests/monitoring/monitoring_test_helpers.h"
#include "tests/programs/program_fixture.h"
#include "tests/support/fixture_server.h"
#include "tests/web/code_lookup_fixture.h"

using namespace programtests;

namespace {

// Under a window manager wxWidgets holds the first show back until it knows the
// frame's borders, which the tests' bare X server never does.
TEST_F(KelvaneProgramTest, StartsUnderAWindowManagerWithoutGtkComplaints)
{
    if (!testsupport::ManagedDisplay::Available())
        GTEST_SKIP() << "no window manager to try";
    MakeSampleData(false);
    testsupport::ManagedDisplay display;
    ASSERT_TRUE(display.Ready()) << display.Errors();

    // With a chart opened at start-up too: its tab comes before the window manager
    // has given the main window a size.
    for (const char* open : { "", "AMH" }) {
        SCOPED_TRACE(open);
        const std::string snapshot = m_temp.File("managed.png");
        fs::remove(snapshot);
        auto kelvane = StartKelvane({ display.Environment(), "KELVANE_SNAPSHOT=" + snapshot }, open);
        ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
        // The message window, which says that the command line chose the folder, is seen.
        EXPECT_TRUE(Eventually([&] { return Above(display, kelvane->Pid(), "Message Window", "Kelvane*"); }))
            << Stacking(display, kelvane->Pid());
        ASSERT_TRUE(QuitAndAwaitExit(*kelvane)) << Errors();
        EXPECT_EQ(Errors().find("Gtk-CRITICAL"), std::string::npos) << Errors();
        EXPECT_EQ(Errors().find("Gtk-WARNING"), std::string::npos) << Errors();
    }
}

// With the start-up's stop-loss and alert checks on, their e-mails too, the
// two warning windows close themselves after their 30 s; the charts of the
// last run then reopen, one of them closing again at once (its code is not in
// the data), without a complaint of GTK: the status bar's text painted the
// window before GTK had sized the chart notebook for its new tab.
TEST_F(KelvaneProgramTest, ChartsReopenedAfterTheStartUpsWarningsCloseThemselvesDrawWithoutGtkComplaints)
{
    if (!OpenManagedDisplay())
        GTEST_SKIP() << "no window manager to try";
    const testsupport::ManagedDisplay& display = *m_display;
    MakeSampleData(false);
    TurnOnEmailAlerts();
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "AlertsNotificationEmailAddresses", "me@example.com");
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "AlertsNotificationEmailsRequired", 1);
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "StopLossWarningsAtStartup", 1);
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "AlertsAtStartup", 1);
    fs::create_directories(m_data + "/portfolios");
    ASSERT_TRUE(SaveStopLossPortfolio(m_data + "/portfolios/Portfolio.kvp", "AMH", 1000000));
    ASSERT_NO_FATAL_FAILURE(SaveWatchListAlertingAtAnyPrice());
    DisplayedChartList::Save({ { "AMH" }, { "BAR" }, { "AMH" } });
    // The downloader the e-mails start finds its maker's server busy.
    testsupport::FixtureServer maker;
    maker.Serve("/params/dlparams06.cfg", 503, "busy");
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ServerHostName", maker.Host().c_str());

    const std::string snapshot = m_temp.File("started.png");
    auto kelvane = StartKelvane({ display.Environment(), "KELVANE_SNAPSHOT=" + snapshot });
    const pid_t pid = kelvane->Pid();
    const auto stacking = [&] { return Stacking(display, pid); };
    for (const char* title : { "Stop Loss Warnings", "Alerts" }) {
        SCOPED_TRACE(title);
        ASSERT_TRUE(Eventually([&] { return CountShownWindowsTitled(title, pid, display.Name()) == 1; }))
            << stacking() << Errors();
        EXPECT_TRUE(Eventually([&] { return CountShownWindowsTitled(title, pid, display.Name()) == 0; }, 45s))
            << stacking();
    }
    ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane, 3)) << Errors();
    EXPECT_TRUE(EndTheDownloader());
}

// The portfolio manager reopened at start, with the question about the changes
// a forced close kept, comes above the main window; the question on top. A
// click on the main window's toolbar leaves the manager above it.
TEST_F(KelvaneProgramTest, TheReopenedPortfolioManagerAndItsQuestionStayAboveTheMainWindow)
{
    if (!OpenManagedDisplay())
        GTEST_SKIP() << "no window manager to try";
    const testsupport::ManagedDisplay& display = *m_display;
    MakeSampleData(false);
    ReopenPortfolioManagerWithKeptChanges();

    auto kelvane = StartKelvane({ display.Environment() });
    const pid_t pid = kelvane->Pid();
    // The question and the manager's own window share the caption while it opens.
    ASSERT_TRUE(Eventually([&] { return CountShownWindowsTitled("Portfolio Manager", pid, display.Name()) == 2; }))
        << Stacking(display, pid) << Errors();
    EXPECT_TRUE(Eventually([&] { return OnTop(display, pid, "Portfolio Manager"); })) << Stacking(display, pid);
    CloseShownWindowsTitled("Portfolio Manager", pid, display.Name());
    ASSERT_TRUE(Eventually([&] { return CountShownWindowsTitled("Portfolio Manager", pid, display.Name()) <= 1; }))
        << Stacking(display, pid);
    EXPECT_TRUE(Eventually([&] { return Above(display, pid, "Portfolio Manager*", "Kelvane"); }))
        << Stacking(display, pid);

    display.Xdotool("mousemove 300 60 click 1");
    EXPECT_FALSE(Eventually([&] { return !Above(display, pid, "Portfolio Manager*", "Kelvane"); }, 2s))
        << Stacking(display, pid);
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane, 3)) << Errors();
}

// A portfolio opened on one data folder is that folder's: a main program on
// another folder neither offers it in its portfolio manager nor checks it for
// stop losses, at prices and price factors that are not its.
TEST_F(KelvaneProgramTest, EachDataFolderChecksAndOffersOnlyItsOwnPortfolios)
{
    if (!OpenManagedDisplay())
        GTEST_SKIP() << "no window manager to try";
    const testsupport::ManagedDisplay& display = *m_display;
    const std::string a = m_data;
    const std::string b = MakeSampleDataOnTwoFolders();
    // A's default portfolio, its holding below its stop loss at any price.
    const std::string portfolio = a + "/portfolios/Portfolio.kvp";
    fs::create_directories(a + "/portfolios");
    ASSERT_TRUE(SaveStopLossPortfolio(portfolio, "AMH", 1000000));
    const auto started = [&](const std::string& name) {
        const std::string snapshot = m_temp.File(name + "-started.png");
        auto program = StartKelvane({ display.Environment(), "KELVANE_SNAPSHOT=" + snapshot });
        EXPECT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
        return program;
    };
    const auto recentFilesOf = [](const std::string& folder) {
        EXPECT_TRUE(SetDataDirectory(folder.c_str()));
        return portfolio_recent_files::ExistingFiles();
    };

    // On A: Tools > Portfolio Manager, which shows that portfolio; its File >
    // Open... offers the file, and Enter opens it.
    auto first = started("a");
    const pid_t firstPid = first->Pid();
    display.PressKeys(ShownWindow(display, firstPid, "Kelvane"), "alt+t p");
    const std::string manager = ShownWindow(display, firstPid, "Portfolio Manager - [" + portfolio + "]");
    ASSERT_FALSE(manager.empty()) << Stacking(display, firstPid);
    // F10 opens the File menu: Alt+F is also the letter of a button.
    display.PressKeys(manager, "F10 Down Down Return");
    const std::string open = ShownWindow(display, firstPid, "Open");
    ASSERT_FALSE(open.empty()) << Stacking(display, firstPid);
    display.PressKeys(open, "Return");
    EXPECT_TRUE(Eventually([&] { return CountShownWindowsTitled("Open", firstPid, display.Name()) == 0; }));
    ASSERT_TRUE(QuitAndAwaitExit(*first, 3)) << Errors();
    ASSERT_EQ(recentFilesOf(a), std::vector<std::string> { portfolio });
    // B starts without the manager, which A left open.
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PortfolioManagerWndShown", 0);

    // On B: Tools > Do Stop-loss Checks finds nothing of B's.
    m_data = b;
    auto second = started("b");
    const pid_t secondPid = second->Pid();
    display.PressKeys(ShownWindow(display, secondPid, "Kelvane"), "alt+t s");
    const auto shown = [&](const char* title) { return CountShownWindowsTitled(title, secondPid, display.Name()); };
    ASSERT_TRUE(Eventually([&] { return shown("Stop Loss Warnings Check") + shown("Stop Loss Warnings") > 0; }))
        << Stacking(display, secondPid);
    EXPECT_EQ(shown("Stop Loss Warnings"), 0) << "A's portfolio was checked at B's prices";
    EXPECT_EQ(shown("Stop Loss Warnings Check"), 1) << "There are currently no stop loss warnings.";
    ASSERT_TRUE(QuitAndAwaitExit(*second, 3)) << Errors();
    EXPECT_EQ(recentFilesOf(b), std::vector<std::string> {});
    EXPECT_EQ(recentFilesOf(a), std::vector<std::string> { portfolio });
}

// The downloader the main program starts for the e-mail alerts comes above
// the full-size main window; a question asked there after a click in the main
// window (the user closes the downloader, which the alerts need) shows above
// the main window too, also when the close stopped the alerts' download. The
// main program's own requests ask nothing.
TEST_F(KelvaneProgramTest, TheDownloaderItStartsAndItsQuestionsShowAboveTheMainWindow)
{
    if (!OpenManagedDisplay())
        GTEST_SKIP() << "no window manager to try";
    const testsupport::ManagedDisplay& display = *m_display;
    MakeSampleData(false);
    TurnOnEmailAlerts();
    // The maker's server holds the alerts' download until the test is done.
    testsupport::FixtureServer maker;
    const std::string parameters = "/params/dlparams06.cfg";
    maker.Serve(parameters,
        testsupport::FixtureReply { .status = 503, .body = "busy", .stallMs = testsupport::FixtureReply::kUntilReleased });
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ServerHostName", maker.Host().c_str());

    auto kelvane = StartKelvane({ display.Environment() });
    const pid_t any = kAnyProcess;
    ASSERT_TRUE(Eventually([&] { return Above(display, any, "Pulldock", "Kelvane"); }))
        << Stacking(display, any) << "; the download asked " << maker.Requests() << " time(s)\n" << Errors();
    ASSERT_TRUE(Eventually([&] { return maker.Requests(parameters) > 0; })) << "the alerts' download started";

    display.Xdotool("mousemove 640 1010 click 1"); // the main window's status bar
    std::string window;
    ASSERT_TRUE(Eventually([&] {
        std::istringstream found(display.Xdotool("search --onlyvisible --name '^Pulldock$'"));
        return static_cast<bool>(found >> window);
    })) << Stacking(display, any);
    // The question and the downloader's window (both "Pulldock") lie above the main window.
    const auto askedOnTop = [&] {
        const std::vector<std::string> titles = ShownWindowsTopFirst(any, display.Name());
        return titles.size() > 2 && titles[0] == "Pulldock" && titles[1] == "Pulldock";
    };
    // The close box (the window manager's close key) stops the download and then asks.
    display.PressKeys(window, "alt+F4");
    EXPECT_TRUE(Eventually(askedOnTop)) << Stacking(display, any);
    maker.Release();
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane, 3)) << Errors();
    EXPECT_TRUE(EndTheDownloader());
}

// A downloader started by hand while the user downloads in another on the
// folder raises that one and says why it ends, in a box above every window:
// the box of the download's trouble that the other shows afterwards, with the
// raise it was given, would otherwise lie over it.
TEST_F(KelvaneProgramTest, ASecondDownloaderStartedByHandShowsItsBoxAboveTheFirst)
{
    if (!OpenManagedDisplay())
        GTEST_SKIP() << "no window manager to try";
    const testsupport::ManagedDisplay& display = *m_display;
    MakeSampleData(false);
    // The maker's server holds the download's first request until the box is
    // shown, and then fails it: the download stops with a box of its own.
    testsupport::FixtureServer maker;
    const std::string parameters = "/params/dlparams06.cfg";
    maker.Serve(parameters,
        testsupport::FixtureReply { .status = 503, .body = "busy", .stallMs = testsupport::FixtureReply::kUntilReleased });
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ServerHostName", maker.Host().c_str());
    const std::string pulldock = testsupport::BuiltProgramPath("pulldock");
    const std::string folder = "/DataFolder:" + m_data;
    const auto stacking = [&] { return Stacking(display, kAnyProcess); };
    Program first(pulldock, { folder }, m_temp.File("first.txt"), { display.Environment() });
    const std::string working = ShownWindow(display, first.Pid(), "Pulldock");
    ASSERT_FALSE(working.empty()) << stacking();
    display.Click(working, 118, 158); // Download End of Day Data
    ASSERT_TRUE(Eventually([&] { return maker.Requests(parameters) > 0; })) << stacking();

    Program second(pulldock, { folder }, m_temp.File("second.txt"), { display.Environment() });
    const auto boxOnTop = [&] { return TopShownWindowProcess(display.Name()) == second.Pid(); };
    ASSERT_TRUE(Eventually([&] { return CountShownWindowsTitled("Pulldock", second.Pid(), display.Name()) == 1; }))
        << stacking() << ReadText(m_temp.File("second.txt"));
    maker.Release();
    ASSERT_TRUE(Eventually([&] { return CountShownWindowsTitled("Information", first.Pid(), display.Name()) == 1; }))
        << stacking();
    EXPECT_TRUE(Eventually(boxOnTop)) << stacking();
    EXPECT_FALSE(Eventually([&] { return !boxOnTop(); }, 2s)) << "the raised downloader covered it: " << stacking();
    const std::string box = ShownWindow(display, second.Pid(), "Pulldock");
    ASSERT_FALSE(box.empty());
    display.PressKeys(box, "Escape");
    EXPECT_GE(second.WaitForExit(), 0) << "Escape ends the box, and it";
    EXPECT_TRUE(EndTheDownloader());
}

// The downloader's window, saved where a larger screen showed it, comes back
// whole on a smaller one, frame and all, and then saves a place where it is
// whole. Its window is the program's first, whose frame the toolkit learns
// only as the window is shown.
TEST_F(KelvaneProgramTest, TheDownloadersWindowComesBackWholeOnASmallerScreen)
{
    constexpr int kWidth = 1024;
    constexpr int kHeight = 768;
    if (!OpenManagedDisplay(std::to_string(kWidth) + "x" + std::to_string(kHeight)))
        GTEST_SKIP() << "no window manager to try";
    const testsupport::ManagedDisplay& display = *m_display;
    MakeSampleData(false);
    SetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, "PulldockWindowPosX", 900);
    SetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, "PulldockWindowPosY", 500);
    const auto whole = [&](const WindowFrame& at) {
        return at.x >= 0 && at.y >= 0 && at.x + at.width <= kWidth && at.y + at.height <= kHeight;
    };
    const auto text = [](const WindowFrame& at) {
        return std::to_string(at.x) + "," + std::to_string(at.y) + " " + std::to_string(at.width) + "x"
            + std::to_string(at.height);
    };

    Program pulldock(testsupport::BuiltProgramPath("pulldock"), { "/DataFolder:" + m_data },
        m_temp.File("pulldock.txt"), { display.Environment() });
    const std::string window = ShownWindow(display, pulldock.Pid(), "Pulldock");
    ASSERT_FALSE(window.empty()) << ReadText(m_temp.File("pulldock.txt"));
    std::vector<WindowFrame> frames;
    EXPECT_TRUE(Eventually([&] {
        frames = ShownWindowFrames("Pulldock", pulldock.Pid(), display.Name());
        return frames.size() == 1 && whole(frames.front());
    })) << (frames.size() == 1 ? text(frames.front()) : "not one framed window");

    // Return saves the window's place.
    const auto saved = [] {
        WindowFrame at;
        GetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, "PulldockWindowPosX", &at.x);
        GetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, "PulldockWindowPosY", &at.y);
        GetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, "PulldockWindowPosW", &at.width);
        GetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, "PulldockWindowPosH", &at.height);
        return at;
    };
    display.PressKeys(window, "Return");
    ASSERT_TRUE(Eventually([&] { return saved().height > 0; })) << ReadText(m_temp.File("pulldock.txt"));
    EXPECT_TRUE(whole(saved())) << text(saved());
    EXPECT_TRUE(EndTheDownloader());
}

// A box of the start-up (the database holds few days) and the message window
// stay above the full-size main window whether the user clicks its work area,
// a menu or its toolbar, and the box takes the keys; once it is answered the
// menus open. A box shown before the window manager had the main window on
// the screen went under it at the first click, and the menus, blocked by the
// hidden box, opened nothing.
TEST_F(KelvaneProgramTest, AStartUpBoxAndTheMessageWindowStayAboveTheMainWindowWhereverItIsClicked)
{
    if (!OpenManagedDisplay())
        GTEST_SKIP() << "no window manager to try";
    const testsupport::ManagedDisplay& display = *m_display;
    // One day of prices, the database made from them before the start.
    fs::create_directories(m_data + "/processed/20261211-100000");
    std::ofstream(m_data + "/processed/20261211-100000/1261211.m") << "AMH,123.40\nBAR,55.10\n";
    ASSERT_TRUE(SetDataDirectory(m_data.c_str()));
    InitializePriceData(nullptr);
    DeletePriceDataList();

    auto kelvane = StartKelvane({ display.Environment() });
    const pid_t pid = kelvane->Pid();
    const auto stacked = [&](const std::vector<std::string>& titles) {
        return [&display, pid, titles] { return ShownWindowsTopFirst(pid, display.Name()) == titles; };
    };
    const auto describe = [&] { return Stacking(display, pid); };
    // The warning's box has the program's name as its caption.
    const auto asked = stacked({ "Kelvane", "Message Window", "Kelvane" });
    ASSERT_TRUE(Eventually(asked)) << describe() << Errors();
    ClickAcrossTheMainWindow(display, pid, asked, describe);

    display.Xdotool("key Escape");
    const auto answered = stacked({ "Message Window", "Kelvane" });
    ASSERT_TRUE(Eventually(answered)) << describe();
    display.Xdotool("mousemove 394 31 click 1");
    EXPECT_TRUE(Eventually([&] { return CountShownPopups(pid, display.Name()) > 0; })) << "the Data menu opens";
    display.Xdotool("key Escape");
    ClickAcrossTheMainWindow(display, pid, answered, describe);
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane, 3)) << Errors();
}

// With e-mail alerts on, the start-up reopens the portfolio manager with its
// question about kept changes and starts the downloader, whose last run has
// not quite ended: the question and the manager stay above the full-size main
// window wherever it is clicked, and the question takes the keys; the new
// downloader's box that another one runs comes above the main window, and
// takes its keys when the user goes to it.
TEST_F(KelvaneProgramTest, WithEmailAlertsTheStartUpsQuestionsLieAboveTheMainWindow)
{
    if (!OpenManagedDisplay())
        GTEST_SKIP() << "no window manager to try";
    const testsupport::ManagedDisplay& display = *m_display;
    MakeSampleData(false);
    TurnOnEmailAlerts();
    ReopenPortfolioManagerWithKeptChanges();
    // The downloader of the last run is ending: its record is still there, it no longer listens.
    CProgramLinkFile ending(getpid(), "Pulldock", m_data);
    ending.Register();

    auto kelvane = StartKelvane({ display.Environment() });
    const pid_t pid = kelvane->Pid();
    const pid_t any = kAnyProcess;
    // The question and the manager's own window share the caption while it opens.
    ASSERT_TRUE(Eventually([&] { return CountShownWindowsTitled("Portfolio Manager", pid, display.Name()) == 2; }))
        << Stacking(display, any) << Errors();
    EXPECT_TRUE(Eventually([&] { return Above(display, any, "Pulldock", "Kelvane"); })) << Stacking(display, any);
    const auto asked = [&] { return AboveTheMainWindow(display, pid, "Portfolio Manager"); };
    EXPECT_TRUE(Eventually(asked)) << Stacking(display, pid);
    ClickAcrossTheMainWindow(display, pid, asked, [&] { return Stacking(display, pid); });

    display.Xdotool("key Escape");
    // Without the question the manager's caption names its file.
    const auto managerAbove = [&] { return AboveTheMainWindow(display, pid, "Portfolio Manager - *"); };
    ASSERT_TRUE(Eventually(managerAbove)) << Stacking(display, pid);
    ClickAcrossTheMainWindow(display, pid, managerAbove, [&] { return Stacking(display, pid); });

    // The refused downloader's box is another program's: the user goes to it.
    const auto boxes = [&] {
        const std::vector<std::string> titles = ShownWindowsTopFirst(any, display.Name());
        return std::count(titles.begin(), titles.end(), "Pulldock");
    };
    ASSERT_EQ(boxes(), 1) << Stacking(display, any);
    std::istringstream found(display.Xdotool("search --onlyvisible --name '^Pulldock$'"));
    std::string box;
    found >> box;
    display.PressKeys(box, "Return");
    EXPECT_TRUE(Eventually([&] { return boxes() == 0; })) << Stacking(display, any);
    ending.Unregister();
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane, 3)) << Errors();
}

// Preferences > alerts page > OK > Yes to run the downloader for the e-mails
// (it is not set up for them): the downloader comes above the full-size main
// window, and the sheet, which waits until it runs, closes without asking
// whether to run one.
TEST_F(KelvaneProgramTest, YesToRunTheDownloaderFromThePreferencesShowsItAboveTheMainWindow)
{
    if (!OpenManagedDisplay())
        GTEST_SKIP() << "no window manager to try";
    const testsupport::ManagedDisplay& display = *m_display;
    MakeSampleData(false);
    TurnOnEmailAlerts();
    auto kelvane = StartKelvane({ display.Environment() });
    const pid_t pid = kelvane->Pid();
    const pid_t any = kAnyProcess;
    // The start-up's downloader for the e-mails ends; it is set up for them no more.
    const std::string downloader = platform::EndpointName({ "Pulldock", m_data });
    ASSERT_TRUE(Eventually([&] { return Above(display, any, "Pulldock", "Kelvane"); })) << Stacking(display, any) << Errors();
    ASSERT_TRUE(Eventually([&] {
        platform::PostProgramMessage(downloader, platform::message_id::Quit);
        return !testsupport::LinkRecordLeft("Pulldock", m_data);
    }));
    SetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, pulldock_setting::GetLatestContinuously, 0);

    // Data > Data Preferences... opens the sheet at the Data page; the alerts page comes before it.
    const std::string main = ShownWindow(display, pid, "Kelvane");
    ASSERT_FALSE(main.empty()) << Stacking(display, pid);
    display.PressKeys(main, "alt+d End Return");
    const std::string sheet = ShownWindow(display, pid, "Preferences");
    ASSERT_FALSE(sheet.empty()) << Stacking(display, pid);
    display.PressKeys(sheet, "ctrl+Page_Up");
    display.Xdotool("mousemove 745 795 click 1"); // OK
    ASSERT_TRUE(Eventually([&] { return CountShownWindowsTitled("Kelvane", pid, display.Name()) == 2; }))
        << "the question whether to run the downloader: " << Stacking(display, pid);
    display.Xdotool("key Return"); // Yes

    EXPECT_TRUE(Eventually([&] {
        return ShownWindowsTopFirst(pid, display.Name()) == std::vector<std::string> { "Message Window", "Kelvane" };
    })) << "the sheet closes, asking nothing more: " << Stacking(display, pid);
    EXPECT_TRUE(Eventually([&] { return Above(display, any, "Pulldock", "Kelvane"); })) << Stacking(display, any);
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane, 3)) << Errors();
    EXPECT_TRUE(EndTheDownloader());
}

// Chart Value in the portfolio manager: the manager makes way for the new
// chart, alone. Minimised, it took its owner, the main window, with it: the
// screen emptied and the chart was not seen. Brought back, the manager lies
// above the main window again wherever that is clicked.
TEST_F(KelvaneProgramTest, ChartValueTakesOnlyThePortfolioManagerAwayAndItComesBackAboveTheMainWindow)
{
    if (!OpenManagedDisplay())
        GTEST_SKIP() << "no window manager to try";
    const testsupport::ManagedDisplay& display = *m_display;
    MakeSampleData(false);
    const std::string portfolio = SavePortfolioOfTheManager();

    const std::string snapshot = m_temp.File("started.png");
    auto kelvane = StartKelvane({ display.Environment(), "KELVANE_SNAPSHOT=" + snapshot });
    const pid_t pid = kelvane->Pid();
    const auto stacking = [&] { return Stacking(display, pid); };
    const auto windowOf = [&](const std::string& title) { return ShownWindow(display, pid, title); };
    // Tools > Portfolio Manager, once the start-up is over.
    ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
    const auto openManager = [&] { display.PressKeys(windowOf("Kelvane"), "alt+t p"); };
    openManager();
    const auto managerAbove = [&] { return Above(display, pid, "Portfolio Manager - *", "Kelvane*"); };
    ASSERT_TRUE(Eventually(managerAbove)) << stacking();
    // Chart > Display Total Value Chart, as the Chart Value button.
    display.PressKeys(windowOf("Portfolio Manager - [" + portfolio + "]"), "alt+c t");
    ASSERT_TRUE(Eventually([&] {
        return CountShownWindowsTitled("Portfolio Total Value Chart", pid, display.Name()) == 1;
    })) << stacking();
    display.PressKeys(windowOf("Portfolio Total Value Chart"), "Return");

    const auto managerGone = [&] {
        const std::vector<std::string> titles = ShownWindowsTopFirst(pid, display.Name());
        const auto shown = [&titles](const char* wanted) {
            return std::any_of(titles.begin(), titles.end(),
                [wanted](const std::string& title) { return TitleMatches(title, wanted); });
        };
        return shown("Kelvane*") && !shown("Portfolio Manager*");
    };
    EXPECT_TRUE(Eventually(managerGone)) << stacking();
    EXPECT_FALSE(Eventually([&] { return !managerGone(); }, 2s)) << "the main window went too: " << stacking();

    openManager();
    ASSERT_TRUE(Eventually(managerAbove)) << stacking();
    ClickAcrossTheMainWindow(display, pid, managerAbove, stacking);
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane, 3)) << Errors();
}

// Data > Update from Local Disc Files with a file of no expected type in the
// update folder: the notice that the database was not updated (OK, Cancel
// greyed, Help and a check box with the focus) ends on Escape, as OK, and on
// Return, and neither ticks its box. Escape moved the focus and Return did
// nothing, and the notice held up every update behind it.
TEST_F(KelvaneProgramTest, TheNoticeThatTheDatabaseWasNotUpdatedEndsOnEscapeAndOnReturn)
{
    if (!OpenManagedDisplay())
        GTEST_SKIP() << "no window manager to try";
    const testsupport::ManagedDisplay& display = *m_display;
    MakeSampleData(false);
    const std::string snapshot = m_temp.File("started.png");
    auto kelvane = StartKelvane({ display.Environment(), "KELVANE_SNAPSHOT=" + snapshot });
    const pid_t pid = kelvane->Pid();
    ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
    fs::create_directories(m_data + "/update/pt");
    std::ofstream(m_data + "/update/pt/notes.txt") << "Not a price file.\n";
    const std::string main = ShownWindow(display, pid, "Kelvane");
    ASSERT_FALSE(main.empty()) << Stacking(display, pid);

    for (const char* key : { "Escape", "Return" }) {
        SCOPED_TRACE(key);
        display.PressKeys(main, "alt+d u");
        const std::string notice = ShownWindow(display, pid, "Information");
        ASSERT_FALSE(notice.empty()) << Stacking(display, pid) << Errors();
        display.PressKeys(notice, key);
        EXPECT_TRUE(Eventually([&] {
            return CountShownWindowsTitled("Information", pid, display.Name()) == 0;
        })) << Stacking(display, pid);
        int silenced = 0;
        GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MessageBoxFlags", &silenced);
        EXPECT_EQ(silenced & 2, 0) << "the key ticked \"Don't show this message again\"";
    }
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane, 3)) << Errors();
}

// Data > Update from Local Disc Files with nothing waiting, though the
// downloader's list is there to be copied: each use asks whether to choose
// another folder; Escape answers No, and the notice of where update files go
// that follows ends on Escape too. Nothing is copied into the update folder
// and no run folder is left under processed/.
TEST_F(KelvaneProgramTest, UpdateFromLocalDiscFilesWithNothingWaitingAsksForAnotherFolder)
{
    if (!OpenManagedDisplay())
        GTEST_SKIP() << "no window manager to try";
    const testsupport::ManagedDisplay& display = *m_display;
    MakeSampleData(false);
    const std::string master = KelvaneUserFolder() + "/Pulldock/" + GetMasterSecuritiesListFileName();
    fs::create_directories(fs::path(master).parent_path());
    std::ofstream(master) << "AMH,Amberlyn Holdings\n";
    const std::string snapshot = m_temp.File("started.png");
    auto kelvane = StartKelvane({ display.Environment(), "KELVANE_SNAPSHOT=" + snapshot });
    const pid_t pid = kelvane->Pid();
    ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
    fs::create_directories(m_data + "/update/pt");
    fs::create_directories(m_data + "/update/nt");
    const int processed = CountFiles("processed");
    const std::string main = ShownWindow(display, pid, "Kelvane");
    ASSERT_FALSE(main.empty()) << Stacking(display, pid);

    for (int use = 1; use <= 2; ++use) {
        SCOPED_TRACE(use);
        display.PressKeys(main, "alt+d u");
        const std::string question = ShownWindow(display, pid, "No Update Files Found");
        ASSERT_FALSE(question.empty()) << Stacking(display, pid) << Errors();
        display.PressKeys(question, "Escape");
        const std::string notice = ShownWindow(display, pid, "Information");
        ASSERT_FALSE(notice.empty()) << Stacking(display, pid) << Errors();
        display.PressKeys(notice, "Escape");
        ASSERT_TRUE(Eventually([&] { return CountShownWindowsTitled("Information", pid, display.Name()) == 0; }))
            << Stacking(display, pid);
    }
    EXPECT_EQ(CountFiles("update"), 0);
    EXPECT_EQ(CountFiles("processed"), processed);
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane, 3)) << Errors();
}

// Portfolio Manager > SpreadSheet on a desktop with no program for the file:
// the box that says so lies above the manager, which it was asked from, also
// when the manager is clicked, and takes the click. Given the main window as
// its owner, it went under the manager, which then ignored every click.
TEST_F(KelvaneProgramTest, TheBoxOfThePortfolioManagersSpreadsheetLiesAboveItAndTakesTheClick)
{
    if (!OpenManagedDisplay())
        GTEST_SKIP() << "no window manager to try";
    const testsupport::ManagedDisplay& display = *m_display;
    // The desktop's opener finds no program for the file.
    const std::string opener = m_temp.Write("desktop/xdg-open", "#!/bin/sh\nexit 3\n");
    fs::permissions(opener, fs::perms::owner_exec, fs::perm_options::add);
    const std::string path = fs::path(opener).parent_path().string() + ":" + std::getenv("PATH");
    StartedManager started;
    ASSERT_NO_FATAL_FAILURE(StartWithThePortfolioManager(started, { "PATH=" + path }));
    auto& kelvane = started.kelvane;
    const pid_t pid = kelvane->Pid();
    const auto stacking = [&] { return Stacking(display, pid); };
    const std::string main = ShownWindow(display, pid, "Kelvane");
    const std::string& managerTitle = started.title;
    const std::string& manager = started.window;

    display.PressKeys(manager, "alt+s"); // SpreadSheet
    // The box has the program's name as its caption, as the main window has.
    const auto boxOnTop = [&] {
        const std::vector<std::string> titles = ShownWindowsTopFirst(pid, display.Name());
        return titles.size() == 4 && titles[0] == "Kelvane" && titles[1] == managerTitle;
    };
    // xdotool may find the box a moment after the window manager has stacked it.
    std::string box;
    ASSERT_TRUE(Eventually([&] {
        for (const std::string& window : display.ShownWindows(pid, "Kelvane"))
            if (window != main)
                box = window;
        return !box.empty() && boxOnTop();
    })) << stacking();
    // The user, not seeing the box at once, clicks the manager beside it.
    const WindowGeometry managerAt = GeometryOf(display, manager);
    const WindowGeometry boxAt = GeometryOf(display, box);
    for (const auto& [x, y] : { std::pair { managerAt.x + 15, managerAt.y + 15 },
             { managerAt.x + managerAt.width - 15, managerAt.y + 15 },
             { managerAt.x + 15, managerAt.y + managerAt.height - 15 } })
        if (x < boxAt.x || x >= boxAt.x + boxAt.width || y < boxAt.y || y >= boxAt.y + boxAt.height) {
            display.Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
            break;
        }
    EXPECT_FALSE(Eventually([&] { return !boxOnTop(); }, 2s)) << stacking();

    // A click on its text gives it the keyboard, and Return then ends it.
    display.Xdotool("mousemove " + std::to_string(boxAt.x + boxAt.width / 2) + " "
        + std::to_string(boxAt.y + boxAt.height / 3) + " click 1");
    EXPECT_TRUE(Eventually([&] { return display.Xdotool("getactivewindow") == box + "\n"; })) << stacking();
    display.Xdotool("key Return");
    EXPECT_TRUE(Eventually([&] { return CountShownWindowsTitled("Kelvane", pid, display.Name()) == 1; }))
        << stacking();
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane, 3)) << Errors();
}

// The windows the portfolio manager asks for lie over it at every opening:
// Edit Price Factor and the holdings' print preview, also after a preview
// has been open (the next preview and Edit Price Factor came at the
// screen's corner).
TEST_F(KelvaneProgramTest, ThePortfolioManagersWindowsOpenOverItAlsoAfterAPreview)
{
    if (!OpenManagedDisplay())
        GTEST_SKIP() << "no window manager to try";
    const testsupport::ManagedDisplay& display = *m_display;
    StartedManager started;
    ASSERT_NO_FATAL_FAILURE(StartWithThePortfolioManager(started));
    auto& kelvane = started.kelvane;
    const pid_t pid = kelvane->Pid();
    const auto stacking = [&] { return Stacking(display, pid); };
    const std::string& manager = started.window;
    const WindowGeometry managerAt = GeometryOf(display, manager);
    // Where the window lies: over the manager when its centre is in the
    // middle half of the manager.
    const auto place = [&](const std::string& window) {
        const WindowGeometry at = GeometryOf(display, window);
        const int x = at.x + at.width / 2 - managerAt.x;
        const int y = at.y + at.height / 2 - managerAt.y;
        const bool over = x > managerAt.width / 4 && x < managerAt.width * 3 / 4 && y > managerAt.height / 4
            && y < managerAt.height * 3 / 4;
        return over ? std::string("over the manager")
                    : "at " + std::to_string(at.x) + "," + std::to_string(at.y) + ", the manager at "
                + std::to_string(managerAt.x) + "," + std::to_string(managerAt.y);
    };
    // The window of that title once a click (repeated until it comes) opens it;
    // where it lay, once it is closed again.
    const auto openAndClose = [&](const std::string& title, const std::function<void()>& click) {
        std::string window;
        EXPECT_TRUE(Eventually([&] {
            const std::vector<std::string> windows = display.ShownWindows(pid, title);
            if (windows.size() == 1)
                window = windows.front();
            else
                click();
            return !window.empty();
        })) << title
            << " did not open: " << stacking();
        if (window.empty())
            return std::string("not opened");
        const std::string where = place(window);
        CloseShownWindowsTitled(title, pid, display.Name());
        EXPECT_TRUE(Eventually([&] { return CountShownWindowsTitled(title, pid, display.Name()) == 0; }))
            << stacking();
        return where;
    };
    // The holding's row, then the Price Factor button that it turns on.
    display.Xdotool("mousemove --window " + manager + " 60 95 click 1");
    const auto editPriceFactor = [&] {
        return openAndClose("Edit Price Factor",
            [&] { display.Xdotool("mousemove --window " + manager + " 585 292 click 1"); });
    };
    // File > Print Preview of Holdings..., the ninth command of the menu.
    const auto previewHoldings = [&] {
        return openAndClose("Portfolio Holdings", [&] {
            if (CountShownPopups(pid, display.Name()) == 0)
                display.Xdotool("mousemove --window " + manager + " 18 13 click 1");
            if (Eventually([&] { return CountShownPopups(pid, display.Name()) > 0; }, 2s))
                display.Xdotool("key Down Down Down Down Down Down Down Down Down Return");
        });
    };
    EXPECT_EQ(editPriceFactor(), "over the manager") << "Edit Price Factor, first";
    EXPECT_EQ(previewHoldings(), "over the manager") << "the preview, first";
    EXPECT_EQ(previewHoldings(), "over the manager") << "the preview, second";
    EXPECT_EQ(editPriceFactor(), "over the manager") << "Edit Price Factor, after the previews";
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane, 3)) << Errors();
}

// Escape in an open menu of the portfolio manager closes the menu only, as in
// the main window: the manager stays open, and a second Escape closes it,
// also after its holdings' print preview, which greys the manager while open:
// that took the keyboard from it, and no Escape closed it until clicked inside.
TEST_F(KelvaneProgramTest, EscapeInThePortfolioManagersMenuClosesTheMenuOnly)
{
    if (!OpenManagedDisplay())
        GTEST_SKIP() << "no window manager to try";
    const testsupport::ManagedDisplay& display = *m_display;
    StartedManager started;
    ASSERT_NO_FATAL_FAILURE(StartWithThePortfolioManager(started));
    auto& kelvane = started.kelvane;
    const pid_t pid = kelvane->Pid();
    const auto stacking = [&] { return Stacking(display, pid); };
    const std::string& title = started.title;
    const std::string& manager = started.window;

    // The user's clicks go to the manager once it is there to take them.
    ASSERT_TRUE(Eventually([&] { return display.Xdotool("getactivewindow") == manager + "\n"; })) << stacking();
    // File, Edit and Chart: the first three titles of its menu bar.
    for (const int x : { 18, 55, 95 }) {
        SCOPED_TRACE(x);
        // The pointer leaves the chart first: the tip it showed there is a popup too.
        const std::string titleAt = "mousemove --window " + manager + " " + std::to_string(x) + " 13";
        display.Xdotool(titleAt);
        ASSERT_TRUE(Eventually([&] { return CountShownPopups(pid, display.Name()) == 0; })) << stacking();
        ASSERT_TRUE(Eventually([&] {
            if (CountShownPopups(pid, display.Name()) == 0)
                display.Xdotool(titleAt + " click 1");
            return Eventually([&] { return CountShownPopups(pid, display.Name()) > 0; }, 2s);
        })) << stacking();
        display.Xdotool("key Escape");
        ASSERT_TRUE(Eventually([&] { return CountShownPopups(pid, display.Name()) == 0; })) << stacking();
        EXPECT_FALSE(Eventually([&] { return CountShownWindowsTitled(title, pid, display.Name()) == 0; }, 2s))
            << "the manager closed with its menu";
    }
    // File > Print Preview of Holdings..., the ninth command of the menu.
    std::string preview;
    ASSERT_TRUE(Eventually([&] {
        if (const std::vector<std::string> shown = display.ShownWindows(pid, "Portfolio Holdings"); !shown.empty()) {
            preview = shown.front();
            return true;
        }
        if (CountShownPopups(pid, display.Name()) == 0)
            display.Click(manager, 18, 13);
        if (Eventually([&] { return CountShownPopups(pid, display.Name()) > 0; }, 2s))
            display.Xdotool("key Down Down Down Down Down Down Down Down Down Return");
        return false;
    })) << stacking();
    display.PressKeys(preview, "Escape");
    ASSERT_TRUE(Eventually([&] { return CountShownWindowsTitled("Portfolio Holdings", pid, display.Name()) == 0; }))
        << stacking();
    display.PressKeys(manager, "Escape");
    EXPECT_TRUE(Eventually([&] { return CountShownWindowsTitled(title, pid, display.Name()) == 0; }))
        << "the manager took no Escape: " << stacking();
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane, 3)) << Errors();
}

// A name typed into the shown code look-up and Enter: the page comes above the
// look-up, and the look-up above the window it was asked from. The look-up,
// gone to again, searches again while its page is open.
void SearchTwiceBesideThePage(const testsupport::ManagedDisplay& display, pid_t pid, const std::string& lookup,
    const std::string& askedFrom, const testsupport::CodeSearchSite& site, const std::function<std::string()>& stacking)
{
    display.PressKeys(lookup, "t e s c o Return");
    ASSERT_TRUE(Eventually([&] { return site.Searched("/lookup?s=tesco"); })) << stacking();
    ASSERT_FALSE(ShownWindow(display, pid, "Web Browser").empty()) << stacking();
    EXPECT_TRUE(Eventually([&] {
        return Above(display, pid, "Web Browser", "Code Lookup") && Above(display, pid, "Code Lookup", askedFrom);
    })) << stacking();

    display.PressKeys(lookup, "BackSpace BackSpace Return");
    EXPECT_TRUE(Eventually([&] { return site.Searched("/lookup?s=tes"); }))
        << "the look-up took no keys while its page was open: " << stacking();
}

// The close box, or Escape, closes the window of that title.
void CloseWindow(const testsupport::ManagedDisplay& display, pid_t pid, const std::string& title, bool escape,
    const std::function<std::string()>& stacking)
{
    if (escape)
        display.PressKeys(ShownWindow(display, pid, title), "Escape");
    else
        CloseShownWindowsTitled(title, pid, display.Name());
    EXPECT_TRUE(Eventually([&] { return CountShownWindowsTitled(title, pid, display.Name()) == 0; }))
        << title << (escape ? " took no Escape: " : " took no close box: ") << stacking();
}

// Tools > Code (symbol) Lookup and a search. The page came under the look-up,
// which then took no key or click until the page was closed. Once the look-up
// has closed, the page lies above the main window wherever that is clicked.
TEST_F(KelvaneProgramTest, TheCodeLookUpsPageLiesAboveItAndBothTakeInput)
{
    if (!OpenManagedDisplay())
        GTEST_SKIP() << "no window manager to try";
    const testsupport::ManagedDisplay& display = *m_display;
    MakeSampleData(false);
    const testsupport::CodeSearchSite site;
    const std::string snapshot = m_temp.File("started.png");
    auto kelvane = StartKelvane({ display.Environment(), "KELVANE_SNAPSHOT=" + snapshot });
    const pid_t pid = kelvane->Pid();
    const auto stacking = [&] { return Stacking(display, pid); };
    ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
    // The last command of the Tools menu.
    display.PressKeys(ShownWindow(display, pid, "Kelvane"), "alt+t Up Return");
    const std::string lookup = ShownWindow(display, pid, "Code Lookup");
    ASSERT_FALSE(lookup.empty()) << stacking();
    ASSERT_NO_FATAL_FAILURE(SearchTwiceBesideThePage(display, pid, lookup, "Kelvane", site, stacking));
    CloseWindow(display, pid, "Code Lookup", true, stacking);
    ClickAcrossTheMainWindow(
        display, pid, [&] { return Above(display, pid, "Web Browser", "Kelvane"); }, stacking);
    CloseWindow(display, pid, "Web Browser", false, stacking);
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane, 3)) << Errors();
}

struct ListEditorRun {
    std::string errors;
    std::unique_ptr<Program> pulldock;
    std::string editor;
};
constexpr const char* kListEditorTitle = "Specify Securities to Download";

// The downloader started to edit the data folder's working list; its editor's
// window, as xdotool names it, once shown.
void StartTheListEditor(
    const testsupport::ManagedDisplay& display, const std::string& data, const std::string& errors, ListEditorRun& run)
{
    run.errors = errors;
    run.pulldock = std::make_unique<Program>(testsupport::BuiltProgramPath("pulldock"),
        std::vector<std::string> { "/EDT_WORKING_SCRTY_LIST", "/DataFolder:" + data }, errors,
        std::vector<std::string> { display.Environment() });
    ASSERT_TRUE(run.pulldock->Started());
    run.editor = ShownWindow(display, run.pulldock->Pid(), kListEditorTitle);
    ASSERT_FALSE(run.editor.empty()) << Stacking(display, run.pulldock->Pid()) << ReadText(errors);
}

// The downloader's list editor > Code (Symbol) Lookup and a search. The editor
// came on top and hid the look-up, which took no key, and the editor took
// none while a look-up was open.
TEST_F(KelvaneProgramTest, TheListEditorsCodeLookUpLiesAboveItUnderItsPageAndAllTakeInput)
{
    if (!OpenManagedDisplay())
        GTEST_SKIP() << "no window manager to try";
    const testsupport::ManagedDisplay& display = *m_display;
    MakeSampleData(false);
    const testsupport::CodeSearchSite site;
    ListEditorRun run;
    ASSERT_NO_FATAL_FAILURE(StartTheListEditor(display, m_data, m_temp.File("pulldock-errors.txt"), run));
    Program& pulldock = *run.pulldock;
    const pid_t pid = pulldock.Pid();
    const auto stacking = [&] { return Stacking(display, pid) + ReadText(run.errors); };
    const std::string editorTitle = kListEditorTitle;
    const std::string& editor = run.editor;
    // Code (Symbol) Lookup..., whose mnemonic Cancel shares.
    const auto lookUp = [&] {
        display.Click(editor, 435, 484);
        return ShownWindow(display, pid, "Code Lookup");
    };
    const std::string lookup = lookUp();
    ASSERT_FALSE(lookup.empty()) << stacking();
    ASSERT_NO_FATAL_FAILURE(SearchTwiceBesideThePage(display, pid, lookup, editorTitle, site, stacking));
    CloseWindow(display, pid, "Web Browser", false, stacking);
    CloseWindow(display, pid, "Code Lookup", true, stacking);

    // The editor takes its keys beside a look-up open again: Escape closes it.
    ASSERT_FALSE(lookUp().empty()) << stacking();
    display.PressKeys(editor, "Escape");
    EXPECT_EQ(pulldock.WaitForExit(), 0) << stacking();
}

// The list editor's look-up, with or without its page, stays above the editor
// at a click on the editor's list (the editor came over both, and its Code
// Lookup button then did nothing: the look-up was found only with Alt-Tab).
// The button, pressed while a look-up is open, brings that look-up and its
// page forward.
TEST_F(KelvaneProgramTest, TheListEditorsCodeLookUpStaysAboveItAndItsButtonBringsItForward)
{
    if (!OpenManagedDisplay())
        GTEST_SKIP() << "no window manager to try";
    const testsupport::ManagedDisplay& display = *m_display;
    MakeSampleData(false);
    const testsupport::CodeSearchSite site;
    ListEditorRun run;
    ASSERT_NO_FATAL_FAILURE(StartTheListEditor(display, m_data, m_temp.File("pulldock-errors.txt"), run));
    Program& pulldock = *run.pulldock;
    const pid_t pid = pulldock.Pid();
    const auto stacking = [&] { return Stacking(display, pid) + ReadText(run.errors); };
    const std::string editorTitle = kListEditorTitle;
    const std::string& editor = run.editor;
    const auto pressCodeLookup = [&] { display.Click(editor, 435, 484); };
    const auto clickTheList = [&] { display.Xdotool("mousemove --window " + editor + " 100 100 click 1"); };
    const auto stayAbove = [&](const std::vector<std::string>& topFirst) {
        const auto holds = [&] {
            for (size_t i = 0; i + 1 < topFirst.size(); ++i)
                if (!Above(display, pid, topFirst[i], topFirst[i + 1]))
                    return false;
            return true;
        };
        EXPECT_TRUE(Eventually(holds)) << stacking();
        clickTheList();
        // The window manager raises the clicked editor over all it owns; they
        // come back on top as it becomes the active window (on a slow machine
        // one may see them under it for a moment).
        EXPECT_TRUE(Eventually(holds)) << "after a click on the editor's list: " << stacking();
    };

    pressCodeLookup();
    const std::string lookup = ShownWindow(display, pid, "Code Lookup");
    ASSERT_FALSE(lookup.empty()) << stacking();
    stayAbove({ "Code Lookup", editorTitle });
    display.PressKeys(lookup, "t e s c o Return");
    ASSERT_FALSE(ShownWindow(display, pid, "Web Browser").empty()) << stacking();
    stayAbove({ "Web Browser", "Code Lookup", editorTitle });

    pressCodeLookup();
    EXPECT_TRUE(Eventually([&] {
        return OnTop(display, pid, "Web Browser") && Above(display, pid, "Code Lookup", editorTitle);
    })) << "the button left the look-up under the editor: " << stacking();
    EXPECT_EQ(CountShownWindowsTitled("Code Lookup", pid, display.Name()), 1) << stacking();
    display.PressKeys(editor, "Escape");
    EXPECT_EQ(pulldock.WaitForExit(), 0) << stacking();
}

// Escape typed into the window of that title closes it, and leaves the window
// it was opened from open: the keys went to the window the user sees on top.
void EscapeClosesItOnly(const testsupport::ManagedDisplay& display, pid_t pid, const std::string& title,
    const std::string& openedFrom, const std::function<std::string()>& stacking)
{
    const std::string window = ShownWindow(display, pid, title);
    ASSERT_FALSE(window.empty()) << title << " did not open: " << stacking();
    display.PressKeys(window, "Escape");
    EXPECT_TRUE(Eventually([&] { return CountShownWindowsTitled(title, pid, display.Name()) == 0; }))
        << title << " took no Escape: " << stacking();
    EXPECT_FALSE(Eventually([&] { return CountShownWindowsTitled(openedFrom, pid, display.Name()) == 0; }, 2s))
        << "Escape in " << title << " closed " << openedFrom << ": " << stacking();
}

// Tools > Price Look Up, a security, Display All Data: the listing came over
// the look-up but took no key, wheel or click; its keys went to the hidden
// look-up, and one Escape closed both.
TEST_F(KelvaneProgramTest, TheListingOfThePriceLookUpTakesItsKeysBesideIt)
{
    if (!OpenManagedDisplay())
        GTEST_SKIP() << "no window manager to try";
    const testsupport::ManagedDisplay& display = *m_display;
    MakeSampleData(false);
    const std::string snapshot = m_temp.File("started.png");
    auto kelvane = StartKelvane({ display.Environment(), "KELVANE_SNAPSHOT=" + snapshot });
    const pid_t pid = kelvane->Pid();
    const auto stacking = [&] { return Stacking(display, pid); };
    ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();

    display.PressKeys(ShownWindow(display, pid, "Kelvane"), "alt+t u");
    const std::string lookup = ShownWindow(display, pid, "Price Look Up");
    ASSERT_FALSE(lookup.empty()) << stacking();
    // Return in the date asks for the security first.
    display.PressKeys(lookup, "Return");
    const std::string select = ShownWindow(display, pid, "Select Security");
    ASSERT_FALSE(select.empty()) << stacking();
    display.PressKeys(select, "shift+a m b e r l y n space shift+h Return");
    ASSERT_TRUE(Eventually([&] { return CountShownWindowsTitled("Select Security", pid, display.Name()) == 0; }))
        << stacking();
    display.PressKeys(lookup, "alt+d");
    ASSERT_FALSE(ShownWindow(display, pid, "Amberlyn Holdings").empty()) << stacking();
    EXPECT_TRUE(Above(display, pid, "Amberlyn Holdings", "Price Look Up")) << stacking();
    ASSERT_NO_FATAL_FAILURE(EscapeClosesItOnly(display, pid, "Amberlyn Holdings", "Price Look Up", stacking));
    display.PressKeys(lookup, "Escape");
    EXPECT_TRUE(Eventually([&] { return CountShownWindowsTitled("Price Look Up", pid, display.Name()) == 0; }))
        << stacking();
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane, 3)) << Errors();
}

// Tools > Do Stop-loss Checks > Open Portfolio, and Tools > Alerts Check >
// Open WatchList: the window opened over the warnings but took no click or
// key (Cash..., Add, Email Alerts) until the warnings were closed. It takes
// them at once, its menu's commands too (wx dropped them while the warnings
// ran), a dialog it asks for holds it as before, and the warnings stay open
// under it.
TEST_F(KelvaneProgramTest, TheWindowsTheWarningsOpenTakeTheirInputBesideThem)
{
    if (!OpenManagedDisplay())
        GTEST_SKIP() << "no window manager to try";
    const testsupport::ManagedDisplay& display = *m_display;
    MakeSampleData(false);
    const std::string portfolio = m_data + "/portfolios/Portfolio.kvp";
    fs::create_directories(m_data + "/portfolios");
    ASSERT_TRUE(SaveStopLossPortfolio(portfolio, "AMH", 1000000));
    CWatchList watchList;
    const CPriceAlert below = MakeAlert(2, 1, 1e6, 0, 0, 0, "Below a million");
    CWatchRecord entry;
    entry.Set("Amberlyn Holdings", "AMH", &below, CDate("04/01/2026"));
    watchList.Add(entry);
    fs::create_directories(m_data + "/watchlists");
    ASSERT_NE(watchList.Save((m_data + "/watchlists/WatchList.wl").c_str()), 0);
    pid_t pid = 0;
    // Through the manager's menu: Edit > Add Buy Transaction, its first command.
    const std::function<void(const std::string&)> addBuy = [&](const std::string& window) {
        display.Click(window, 55, 13);
        if (Eventually([&] { return CountShownPopups(pid, display.Name()) > 0; }))
            display.Xdotool("key Down Return");
    };
    // Add, with the list holding the keyboard.
    const std::function<void(const std::string&)> add = [&](const std::string& window) {
        display.PressKeys(window, "alt+a");
    };
    const struct {
        const char* keys; // in the main window
        const char* warnings;
        const char* listButton; // Open Portfolio, Open WatchList
        std::string opened;
        const std::function<void(const std::string&)>& ask; // a dialog of the opened window
        const char* asked;
    } cases[] = {
        { "alt+t s", "Stop Loss Warnings", "alt+p", "Portfolio Manager - [" + portfolio + "]", addBuy,
            "Add Buy Transaction" },
        // Add asks for the alert's security at once.
        { "alt+t a", "Alerts", "alt+w", "Watch List", add, "Select Security" },
    };
    const std::string snapshot = m_temp.File("started.png");
    auto kelvane = StartKelvane({ display.Environment(), "KELVANE_SNAPSHOT=" + snapshot });
    pid = kelvane->Pid();
    const auto stacking = [&] { return Stacking(display, pid); };
    ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warnings);
        display.PressKeys(ShownWindow(display, pid, "Kelvane"), c.keys);
        const std::string warnings = ShownWindow(display, pid, c.warnings);
        ASSERT_FALSE(warnings.empty()) << stacking();
        // The first row, then the list's button.
        display.PressKeys(warnings, std::string("Home ") + c.listButton);
        ASSERT_FALSE(ShownWindow(display, pid, c.opened).empty()) << stacking();
        EXPECT_TRUE(Eventually([&] { return Above(display, pid, c.opened, c.warnings); })) << stacking();
        c.ask(ShownWindow(display, pid, c.opened));
        ASSERT_NO_FATAL_FAILURE(EscapeClosesItOnly(display, pid, c.asked, c.opened, stacking));
        if (CountShownWindowsTitled("Define Alert", pid, display.Name()) > 0) {
            ASSERT_NO_FATAL_FAILURE(EscapeClosesItOnly(display, pid, "Define Alert", c.opened, stacking));
        }
        ASSERT_NO_FATAL_FAILURE(EscapeClosesItOnly(display, pid, c.opened, c.warnings, stacking));
        display.PressKeys(warnings, "Escape");
        ASSERT_TRUE(Eventually([&] { return CountShownWindowsTitled(c.warnings, pid, display.Name()) == 0; }))
            << stacking();
    }
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane, 3)) << Errors();
}

} // namespace
