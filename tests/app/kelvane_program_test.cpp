// Runs the Kelvane program itself on a generated data folder and talks to it
// as the other programs do.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup_checks.h"
#include "charts/displayed_chart_list.h"
#include "charts/kelvane_doc.h"
#include "charts/kelvane_view.h"
#include "database/schedule_update_logic.h"
#include "foundation/cdate.h"
#include "foundation/folders.h"
#include "foundation/install_region.h"
#include "foundation/main_program_request.h"
#include "foundation/name_table.h"
#include "foundation/program_link_file.h"
#include "foundation/pulldock_setting_names.h"
#include "foundation/registry_helpers.h"
#include "foundation/scheduled_task.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/process.h"
#include "platform/program_message.h"
#include "platform/registry.h"
#include "portfolio/portfolio.h"
#include "portfolio/portfolio_recent_files.h"
#include "portfolio/qif_import.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/kept_changes.h"
#include "shell/settings_table.h"
#include "tests/app/stop_loss_portfolio.h"
#include "tests/support/built_programs.h"
#include "tests/support/eventually.h"
#include "tests/support/fake_command_runner.h"
#include "tests/support/gtk_leak_suppressions.h"
#include "tests/support/link_records.h"
#include "tests/support/managed_display.h"
#include "tests/support/scoped_env.h"
#include "tests/support/screen_windows.h"
#include "tests/web/source_servers.h"
#include "tests/support/temp_dir.h"
#include "tests/web/source_servers.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using testsupport::BuildFolder;
using testsupport::Eventually;

// A started program, its standard error in a file; killed if still running at the end.
class Program {
public:
    Program(const std::string& path, const std::vector<std::string>& arguments, const std::string& errorFile,
        const std::vector<std::string>& extraEnvironment = {})
    {
        std::vector<std::string> texts { path };
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& text : texts)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        // A sanitized program's leak checker is told about GTK's own leaks.
        const std::string suppressions = std::string(std::getenv("HOME")) + "/gtk-leaks.supp";
        std::ofstream(suppressions) << GtkLeakSuppressions();
        std::vector<std::string> environment(extraEnvironment);
        environment.push_back("LSAN_OPTIONS=suppressions=" + suppressions);
        const auto given = [&environment](const std::string& entry) {
            const std::string name = entry.substr(0, entry.find('=') + 1);
            for (const std::string& own : environment)
                if (own.rfind(name, 0) == 0)
                    return true;
            return false;
        };
        for (char** entry = environ; *entry; ++entry)
            if (!given(*entry))
                environment.emplace_back(*entry);
        std::vector<char*> envp;
        for (std::string& text : environment)
            envp.push_back(text.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Program()
    {
        if (m_pid > 0 && !m_ended) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    // As a crash or a power cut ends it.
    void Kill()
    {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_ended = true;
    }
    // The exit code once it ended within the timeout; -1 otherwise.
    int WaitForExit(std::chrono::milliseconds timeout = testsupport::kPatience)
    {
        int status = 0;
        const bool ended = Eventually([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; }, timeout);
        if (!ended)
            return -1;
        m_ended = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    bool m_ended = false;
};

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// "Kelvane Data Update Files Exist" is on the screen, once.
bool QuestionShown(const Program& program)
{
    return CountShownWindowsTitled(kUpdateFilesCaption, program.Pid()) == 1;
}

int StoredInt(const char* name)
{
    int value = -12345;
    GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, &value);
    return value;
}

// The title matches: exactly, or by its start for a title ending in '*'.
bool TitleMatches(const std::string& title, const std::string& wanted)
{
    return wanted.ends_with('*') ? title.rfind(wanted.substr(0, wanted.size() - 1), 0) == 0 : title == wanted;
}

// The process's window of that title is above every other window of its.
bool OnTop(const testsupport::ManagedDisplay& display, pid_t pid, const std::string& title)
{
    const std::vector<std::string> titles = ShownWindowsTopFirst(pid, display.Name());
    return !titles.empty() && TitleMatches(titles.front(), title);
}

// `upper` lies above `lower` on the screen.
bool Above(const testsupport::ManagedDisplay& display, pid_t pid, const std::string& upper, const std::string& lower)
{
    const std::vector<std::string> titles = ShownWindowsTopFirst(pid, display.Name());
    const auto at = [&titles](const std::string& wanted) {
        return std::find_if(
            titles.begin(), titles.end(), [&](const std::string& title) { return TitleMatches(title, wanted); });
    };
    return at(upper) != titles.end() && at(lower) != titles.end() && at(upper) < at(lower);
}

std::string Stacking(const testsupport::ManagedDisplay& display, pid_t pid)
{
    std::string text = "stacked, top first: ";
    for (const std::string& title : ShownWindowsTopFirst(pid, display.Name()))
        text += "[" + title + "] ";
    return text;
}

// The process's shown windows, `top` first, all lie above its main window.
bool AboveTheMainWindow(const testsupport::ManagedDisplay& display, pid_t pid, const std::string& top)
{
    const std::vector<std::string> titles = ShownWindowsTopFirst(pid, display.Name());
    return titles.size() > 1 && TitleMatches(titles.front(), top) && TitleMatches(titles.back(), "Kelvane*");
}

// The process's one shown window of that title, as xdotool names it, once it
// is there; empty when it never comes.
std::string ShownWindow(const testsupport::ManagedDisplay& display, pid_t pid, const std::string& title)
{
    std::string window;
    Eventually([&] {
        const std::vector<std::string> windows = display.ShownWindows(pid, title);
        window = windows.size() == 1 ? windows.front() : std::string();
        return !window.empty();
    });
    return window;
}

struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where the window, as xdotool names it, lies on the screen.
WindowGeometry GeometryOf(const testsupport::ManagedDisplay& display, const std::string& window)
{
    std::istringstream lines(display.Xdotool("getwindowgeometry --shell " + window));
    std::map<std::string, int> values;
    for (std::string line; std::getline(lines, line);)
        if (const size_t equals = line.find('='); equals != std::string::npos)
            values[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
    return { values["X"], values["Y"], values["WIDTH"], values["HEIGHT"] };
}

// Where a user reaches for the full-size main window: its work area, a menu
// title and the empty end of its toolbar rows.
struct MainWindowSpot {
    const char* what;
    int x;
    int y;
    bool menu;
};
constexpr MainWindowSpot kMainWindowSpots[] = {
    { "its work area", 100, 800, false },
    { "its Data menu", 394, 31, true },
    { "its toolbar row", 1000, 79, false },
};

// Clicks each spot of the main window in turn; after each click `holds` must
// stay true (a window manager restacks its windows on the click). A menu the
// click opened is closed again with Escape.
void ClickAcrossTheMainWindow(const testsupport::ManagedDisplay& display, pid_t pid,
    const std::function<bool()>& holds, const std::function<std::string()>& describe)
{
    for (const MainWindowSpot& spot : kMainWindowSpots) {
        SCOPED_TRACE(spot.what);
        const std::string at = std::to_string(spot.x) + " " + std::to_string(spot.y);
        display.Xdotool("mousemove " + at + " click 1");
        // No menu opens while a modal window blocks the main window.
        if (spot.menu && Eventually([&] { return CountShownPopups(pid, display.Name()) > 0; }, 2s)) {
            display.Xdotool("key Escape");
            EXPECT_TRUE(Eventually([&] { return CountShownPopups(pid, display.Name()) == 0; }));
        }
        EXPECT_FALSE(Eventually([&] { return !holds(); }, 2s)) << describe();
    }
}

class KelvaneProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::DeleteRegistryKey(platform::RegistryHive::CurrentUser, kKelvaneSettingsKey);
        // The checks after an update would show a notice and wait for a click.
        SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "StopLossWarningsAfterDataUpdate", 0);
        m_data = m_temp.File("data");
    }

    void MakeSampleData(bool filesOnly)
    {
        std::vector<std::string> arguments { m_data };
        if (filesOnly)
            arguments.push_back("--files-only");
        Program tool(BuildFolder() + "/tools/make_sample_data", arguments, m_temp.File("tool.txt"));
        ASSERT_TRUE(tool.Started());
        ASSERT_EQ(tool.WaitForExit(120s), 0) << ReadText(m_temp.File("tool.txt"));
    }

    // The sample data in m_data and in another folder; that folder's path.
    std::string MakeSampleDataOnTwoFolders()
    {
        const std::string first = m_data;
        const std::string second = m_temp.File("other data");
        for (const std::string& folder : { second, first }) {
            m_data = folder;
            MakeSampleData(false);
        }
        return second;
    }

    // `open`: a chart to open, as the command line names it (a code or a file).
    // `startedBy`: the switch of the program that started it ("/from:pulldock.exe").
    std::unique_ptr<Program> StartKelvane(const std::vector<std::string>& environment = {},
        const std::string& open = "", const std::string& startedBy = "")
    {
        std::vector<std::string> arguments { "/DataFolder:" + m_data };
        for (const std::string& argument : { open, startedBy })
            if (!argument.empty())
                arguments.push_back(argument);
        auto program = std::make_unique<Program>(
            m_kelvane, arguments, m_temp.File("kelvane-errors.txt"), environment);
        EXPECT_TRUE(program->Started());
        return program;
    }

    static std::string KelvanePath() { return testsupport::BuiltProgramPath("kelvane"); }
    // The program as installed beside a stand-in downloader, the script given,
    // which StartKelvane starts from then on.
    void InstallBesideDownloader(const std::string& script)
    {
        const std::string standIn = m_temp.Write("programs/pulldock", script);
        fs::permissions(standIn, fs::perms::owner_exec, fs::perm_options::add);
        m_kelvane = m_temp.File("programs/kelvane");
        std::error_code error;
        fs::create_hard_link(KelvanePath(), m_kelvane, error);
        if (error) {
            ASSERT_TRUE(fs::copy_file(KelvanePath(), m_kelvane, error)) << error.message();
        }
    }
    std::string Endpoint() const { return platform::EndpointName({ "Kelvane", m_data }); }
    bool Post(uint32_t id) const { return platform::PostProgramMessage(Endpoint(), id); }
    bool AwaitListening() const
    {
        return Eventually([this] { return platform::IsProgramListening(Endpoint()); });
    }
    // Quit as another program asks it, repeated: while an update finishes, its
    // window pump drops queued calls. True when the program ended with 0.
    // `atOnce`: Quits posted together each time, so that one arrives while the
    // box another ended still runs its loop.
    bool QuitAndAwaitExit(Program& program, int atOnce = 1) const
    {
        return QuitAndAwaitExit(program, Endpoint(), atOnce);
    }
    static bool QuitAndAwaitExit(Program& program, const std::string& endpoint, int atOnce = 1)
    {
        int code = -1;
        Eventually([&] {
            for (int i = 0; i < atOnce; ++i)
                platform::PostProgramMessage(endpoint, platform::message_id::Quit);
            code = program.WaitForExit(500ms);
            return code != -1;
        });
        return code == 0;
    }
    std::string Errors() const { return ReadText(m_temp.File("kelvane-errors.txt")); }
    // The program on the sample folder, its start-up over (files written before
    // would be offered at start), handed these update files by the downloader;
    // returns once they have left the update folder.
    std::unique_ptr<Program> StartAndHandOver(
        const std::vector<std::pair<std::string, std::string>>& files, const std::string& startedBy = "")
    {
        MakeSampleData(false);
        const std::string snapshot = m_temp.File("started.png");
        auto kelvane = StartKelvane({ "KELVANE_SNAPSHOT=" + snapshot }, "", startedBy);
        EXPECT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
        fs::create_directories(m_data + "/update/pt");
        for (const auto& [name, text] : files)
            std::ofstream(m_data + "/update/pt/" + name) << text;
        EXPECT_TRUE(Post(platform::message_id::UpdateFilesReady));
        EXPECT_TRUE(Eventually([&] { return CountFiles("update") == 0; })) << Errors();
        return kelvane;
    }
    int CountFiles(const std::string& folder) const
    {
        std::error_code error;
        int count = 0;
        for (auto it = fs::recursive_directory_iterator(m_data + "/" + folder, error);
             it != fs::recursive_directory_iterator(); ++it)
            count += it->is_regular_file() ? 1 : 0;
        return count;
    }

    // Stop-loss e-mails on, with an address: the start-up starts the downloader for them.
    static void TurnOnEmailAlerts()
    {
        SetRegValue(
            HKEY_CURRENT_USER, kKelvaneSettingsKey, "StopLossNotificationEmailAddresses", "me@example.com");
        SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "StopLossNotificationEmailsRequired", 1);
    }
    // A portfolio of one holding, the one the portfolio manager opens; its path.
    std::string SavePortfolioOfTheManager()
    {
        // The manager keeps each data folder's last portfolio apart: it is one of the folder's.
        const std::string portfolio = m_data + "/portfolios/mine.kvp";
        fs::create_directories(m_data + "/portfolios");
        EXPECT_TRUE(SaveStopLossPortfolio(portfolio, "AMH", 5));
        SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PortfolioManagerLastPortfolioFile", portfolio.c_str());
        return portfolio;
    }
    // The manager is reopened at start-up, and asks about the changes a forced close kept.
    void ReopenPortfolioManagerWithKeptChanges()
    {
        const std::string portfolio = SavePortfolioOfTheManager();
        fs::copy_file(portfolio, KeptChangesPath(portfolio));
        SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PortfolioManagerWndShown", 1);
    }

    // A display of its own with a window manager, which the test drives with
    // xdotool; false where none can run.
    bool OpenManagedDisplay()
    {
        if (!testsupport::ManagedDisplay::Available() || !testsupport::ManagedDisplay::CanDrive())
            return false;
        m_display = std::make_unique<testsupport::ManagedDisplay>();
        EXPECT_TRUE(m_display->Ready()) << m_display->Errors();
        return m_display->Ready();
    }

    testsupport::TempDir m_temp;
    std::string m_data;
    std::string m_kelvane = KelvanePath();
    std::unique_ptr<testsupport::ManagedDisplay> m_display;
};

TEST_F(KelvaneProgramTest, StartsOnTheSampleFolderShowsItsWindowAndQuitsWhenAsked)
{
    MakeSampleData(false);
    const std::string snapshot
        = (fs::path(BuildFolder()) / "screenshots" / "kelvane_main_window.png").string();
    fs::create_directories(fs::path(snapshot).parent_path());
    fs::remove(snapshot);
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
// time, and the system's end still ends the program.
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
            windows += title == "Stop Loss Warnings" || title == "Information" ? 1 : 0;
        mostShown = std::max(mostShown, windows);
        return windows;
    };

    fs::create_directories(m_data + "/update/pt");
    std::ofstream(m_data + "/update/pt/1261211.m") << "AMH,12.34\n";
    ASSERT_TRUE(Post(platform::message_id::UpdateFilesReady));
    ASSERT_TRUE(Post(platform::message_id::UpdateFilesReady));
    ASSERT_TRUE(Eventually([&] { return shown() == 1 && CountShownWindowsTitled("Stop Loss Warnings", pid) == 1; }))
        << Errors();
    // The second hand-over finds no files: its notice waits for the window.
    EXPECT_FALSE(Eventually([&] { return shown() > 1 || CountShownWindowsTitled("Information", pid) > 0; }, 2s))
        << testing::PrintToString(ShownWindowsTopFirst(pid));

    ASSERT_EQ(CloseShownWindowsTitled("Stop Loss Warnings", pid), 1);
    ASSERT_TRUE(Eventually([&] { return shown() == 1 && CountShownWindowsTitled("Information", pid) == 1; }))
        << testing::PrintToString(ShownWindowsTopFirst(pid)) << Errors();
    EXPECT_EQ(mostShown, 1);

    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_EQ(kelvane->WaitForExit(), 0) << Errors();
}

// Two scheduled updates asked together, and two hand-overs with nothing new:
// each hand-over answers one request unattended, logs what a box would have
// said, and ends its request with its own line.
TEST_F(KelvaneProgramTest, EachScheduledRequestStaysUnattendedUntilItsOwnHandOverEndsIt)
{
    MakeSampleData(false);
    InstallBesideDownloader("#!/bin/sh\nexit 0\n");
    const std::string snapshot = m_temp.File("started.png");
    auto kelvane = StartKelvane({ "KELVANE_SNAPSHOT=" + snapshot });
    ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
    const auto lines = [&](const std::string& text) {
        const std::string errors = Errors();
        int count = 0;
        for (std::size_t at = errors.find(text); at != std::string::npos; at = errors.find(text, at + 1))
            ++count;
        return count;
    };
    ASSERT_TRUE(Post(platform::message_id::ScheduledUpdate));
    ASSERT_TRUE(Post(platform::message_id::ScheduledUpdate));
    ASSERT_TRUE(Eventually([&] { return lines("Scheduled data update started...") == 2; })) << Errors();

    for (int handOver = 1; handOver <= 2; ++handOver) {
        ASSERT_TRUE(Post(platform::message_id::UpdateFilesReady));
        ASSERT_TRUE(Eventually([&] { return lines("Scheduled data update ended") == handOver; })) << Errors();
    }
    EXPECT_EQ(lines("The database was not updated."), 2) << Errors();
    EXPECT_EQ(ShownWindowsTopFirst(kelvane->Pid()), (std::vector<std::string> { "Message Window", "Kelvane" }));
    // A third hand-over answers no request: the user's own, with its box.
    ASSERT_TRUE(Post(platform::message_id::UpdateFilesReady));
    EXPECT_TRUE(Eventually([&] { return CountShownWindowsTitled("Information", kelvane->Pid()) == 1; }))
        << testing::PrintToString(ShownWindowsTopFirst(kelvane->Pid())) << Errors();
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
// alerts, which would find no main program and start one again.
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

    auto kelvane = StartKelvane();
    ASSERT_TRUE(Eventually([&] { return CountShownWindowsTitled("Stop Loss Warnings", kelvane->Pid()) == 1; }))
        << Errors();
    ASSERT_EQ(kill(kelvane->Pid(), SIGTERM), 0);
    EXPECT_EQ(kelvane->WaitForExit(), 0) << Errors();
    EXPECT_FALSE(Eventually([&] { return fs::exists(record); }, 2s)) << "the downloader was started";
}

// A hand-over of a download nobody asked for at the time (the e-mail alerts'
// downloader, its repeated runs) is unattended work: what a box would say
// goes to the message log and nothing waits for an answer. The user's own
// hand-over still shows its box.
TEST_F(KelvaneProgramTest, AHandOverNobodyAskedForLogsItsNoticeInsteadOfAskingAnyone)
{
    MakeSampleData(false);
    const std::string snapshot = m_temp.File("started.png");
    auto kelvane = StartKelvane({ "KELVANE_SNAPSHOT=" + snapshot });
    ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
    const auto notices = [&] {
        const std::string errors = Errors();
        int count = 0;
        for (std::size_t at = errors.find("The database was not updated."); at != std::string::npos;
             at = errors.find("The database was not updated.", at + 1))
            ++count;
        return count;
    };
    for (int handOver = 1; handOver <= 2; ++handOver) {
        ASSERT_TRUE(Post(platform::message_id::UnattendedUpdateFilesReady));
        ASSERT_TRUE(Eventually([&] { return notices() == handOver; })) << Errors();
    }
    EXPECT_EQ(CountShownWindowsTitled("Information", kelvane->Pid()), 0);
    ASSERT_TRUE(Post(platform::message_id::UpdateFilesReady));
    EXPECT_TRUE(Eventually([&] { return CountShownWindowsTitled("Information", kelvane->Pid()) == 1; }))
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
// and ends, whatever spelling of the folder it was given. On another folder a
// second one runs.
TEST_F(KelvaneProgramTest, SecondProgramOnTheSameFolderBringsTheFirstForwardAndEnds)
{
    MakeSampleData(false);
    const std::string snapshot = m_temp.File("started.png");
    auto first = StartKelvane({ "KELVANE_SNAPSHOT=" + snapshot });
    ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();

    for (const std::string& spelling : { m_data, m_data + "/" }) {
        SCOPED_TRACE(spelling);
        const std::string errors = m_temp.File("second-errors.txt");
        Program second(KelvanePath(), { "/DataFolder:" + spelling }, errors);
        ASSERT_TRUE(second.Started());
        EXPECT_EQ(second.WaitForExit(), 0) << ReadText(errors);
        EXPECT_NE(ReadText(errors).find("brought to the front"), std::string::npos) << ReadText(errors);
    }
    // The first is still the one the other programs find for the folder.
    EXPECT_EQ(FindMainProgramFor(m_data), Endpoint());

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
    const fs::path screenshots = fs::path(BuildFolder()) / "screenshots";
    fs::create_directories(screenshots);

    // The charts open at the end of start-up; the snapshot is taken after them.
    const std::string byCode = (screenshots / "kelvane_chart_by_code.png").string();
    fs::remove(byCode);
    auto first = StartKelvane({ "KELVANE_SNAPSHOT=" + byCode }, "AMH");
    ASSERT_TRUE(Eventually([&] { return fs::exists(byCode); })) << Errors();
    ASSERT_TRUE(QuitAndAwaitExit(*first)) << Errors();
    EXPECT_TRUE(IsDisplayedChart("AMH")) << "the chart was open when the program ended";

    const std::string chart = m_temp.File("saved/amberlyn.cht");
    fs::create_directories(fs::path(chart).parent_path());
    WriteChartFileOf("AMH", "Amberlyn Holdings", chart);
    DisplayedChartList::Save({});
    const std::string byFile = (screenshots / "kelvane_chart_by_file.png").string();
    fs::remove(byFile);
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
// the main window too. The main program's own requests ask nothing.
TEST_F(KelvaneProgramTest, TheDownloaderItStartsAndItsQuestionsShowAboveTheMainWindow)
{
    if (!OpenManagedDisplay())
        GTEST_SKIP() << "no window manager to try";
    const testsupport::ManagedDisplay& display = *m_display;
    MakeSampleData(false);
    TurnOnEmailAlerts();

    auto kelvane = StartKelvane({ display.Environment() });
    const pid_t any = kAnyProcess;
    ASSERT_TRUE(Eventually([&] { return Above(display, any, "Pulldock", "Kelvane"); }))
        << Stacking(display, any);

    display.Xdotool("mousemove 640 1010 click 1"); // the main window's status bar
    const std::string downloader = platform::EndpointName({ "Pulldock", m_data });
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
    // The close box (the window manager's close key) asks first, once the
    // download for the alerts has ended.
    display.PressKeys(window, "alt+F4");
    EXPECT_TRUE(Eventually(askedOnTop)) << Stacking(display, any);
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane, 3)) << Errors();
    EXPECT_TRUE(Eventually([&] {
        platform::PostProgramMessage(downloader, platform::message_id::Quit);
        return !platform::IsProgramListening(downloader);
    }));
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
    ASSERT_TRUE(Eventually([&] { return Above(display, any, "Pulldock", "Kelvane"); })) << Stacking(display, any);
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
    EXPECT_TRUE(Eventually([&] {
        platform::PostProgramMessage(downloader, platform::message_id::Quit);
        return !platform::IsProgramListening(downloader);
    }));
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

// Portfolio Manager > SpreadSheet on a desktop with no program for the file:
// the box that says so lies above the manager, which it was asked from, also
// when the manager is clicked, and takes the click. Given the main window as
// its owner, it went under the manager, which then ignored every click.
TEST_F(KelvaneProgramTest, TheBoxOfThePortfolioManagersSpreadsheetLiesAboveItAndTakesTheClick)
{
    if (!OpenManagedDisplay())
        GTEST_SKIP() << "no window manager to try";
    const testsupport::ManagedDisplay& display = *m_display;
    MakeSampleData(false);
    const std::string portfolio = SavePortfolioOfTheManager();
    // The desktop's opener finds no program for the file.
    const std::string opener = m_temp.Write("desktop/xdg-open", "#!/bin/sh\nexit 3\n");
    fs::permissions(opener, fs::perms::owner_exec, fs::perm_options::add);
    const std::string path = fs::path(opener).parent_path().string() + ":" + std::getenv("PATH");

    const std::string snapshot = m_temp.File("started.png");
    auto kelvane = StartKelvane({ display.Environment(), "KELVANE_SNAPSHOT=" + snapshot, "PATH=" + path });
    const pid_t pid = kelvane->Pid();
    const auto stacking = [&] { return Stacking(display, pid); };
    ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
    const std::string main = ShownWindow(display, pid, "Kelvane");
    display.PressKeys(main, "alt+t p");
    const std::string managerTitle = "Portfolio Manager - [" + portfolio + "]";
    const std::string manager = ShownWindow(display, pid, managerTitle);
    ASSERT_FALSE(manager.empty()) << stacking();

    display.PressKeys(manager, "alt+s"); // SpreadSheet
    // The box has the program's name as its caption, as the main window has.
    const auto boxOnTop = [&] {
        const std::vector<std::string> titles = ShownWindowsTopFirst(pid, display.Name());
        return titles.size() == 4 && titles[0] == "Kelvane" && titles[1] == managerTitle;
    };
    ASSERT_TRUE(Eventually(boxOnTop)) << stacking();
    std::string box;
    for (const std::string& window : display.ShownWindows(pid, "Kelvane"))
        if (window != main)
            box = window;
    ASSERT_FALSE(box.empty()) << stacking();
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
// The programs on this test's settings store, by their executable's name.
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
        const std::string stat = ReadText((entry.path() / "stat").string());
        if (stat.find(") Z ") == std::string::npos
            && ReadText((entry.path() / "environ").string()).find(store + '\0') != std::string::npos)
            found.push_back(std::stoi(name));
    }
    return found;
}

class ScheduledUpdateChainTest : public KelvaneProgramTest {
protected:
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

// Started by the schedule with e-mail alerts on, the program asks for the
// alerts' downloads and for the night's update at once: one downloader does
// both, no box waits for anyone, the update ends, and the alerts' downloader
// stays until the program ends.
TEST_F(ScheduledUpdateChainTest, AScheduledStartWithEmailAlertsHasOneDownloaderServeBoth)
{
    TurnOnEmailAlerts();
    QuoteTheWorkingList("Dec 14 Close");
    const int processed = CountFiles("processed");
    auto kelvane = StartKelvane({ std::string(platform::kClockVariable) + "=2026-12-14 18:00" }, "", "/sched_dl_updt");
    std::size_t mostDownloaders = 0;
    int mostBoxes = 0;
    const auto watch = [&] {
        mostDownloaders = std::max(mostDownloaders, RunningProgramsNamed("pulldock").size());
        // The downloader's window and a box of its own would share the caption.
        mostBoxes = std::max(mostBoxes, CountShownWindowsTitled("Pulldock", kAnyProcess) - 1);
    };
    const auto updated = [&] {
        watch();
        return CountFiles("processed") > processed && CountFiles("update") == 0
            && Errors().find("Scheduled data update finished.") != std::string::npos;
    };
    ASSERT_TRUE(Eventually(updated, std::chrono::minutes(3)))
        << "histories asked: " << m_servers->yahoo.HistoryRequests() << "\n" << Errors();
    const std::string downloader = platform::EndpointName({ "Pulldock", m_data });
    EXPECT_TRUE(platform::IsProgramListening(downloader)) << "the alerts' downloader closed with the update";
    EXPECT_EQ(mostDownloaders, 1u);
    EXPECT_LE(mostBoxes, 0);
    ASSERT_TRUE(QuitAndAwaitExit(*kelvane)) << Errors();
    EXPECT_TRUE(Eventually([&] { return RunningProgramsNamed("pulldock").empty(); })) << "it outlived the program";
}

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
    std::unique_ptr<Program> StartInHome(const std::string& name)
    {
        auto program = std::make_unique<Program>(testsupport::BuiltProgramPath(name), std::vector<std::string> {},
            m_temp.File(name + "-errors.txt"),
            std::vector<std::string> { "HOME=" + m_home, "XDG_DATA_HOME=" + m_home + "/.local/share",
                "XDG_CONFIG_HOME=" + m_home + "/.config" });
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
