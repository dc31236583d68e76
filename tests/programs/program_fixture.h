#pragma once
// The Kelvane program itself on a generated data folder, started and talked
// to as the other programs and the user do: the fixture the program tests share.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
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
#include "monitoring/watch_list.h"
#include "monitoring/watch_record.h"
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
#include "tests/monitoring/monitoring_test_helpers.h"
#include "tests/support/built_programs.h"
#include "tests/support/eventually.h"
#include "tests/support/fake_command_runner.h"
#include "tests/support/gtk_leak_suppressions.h"
#include "tests/support/link_records.h"
#include "tests/support/managed_display.h"
#include "tests/support/scoped_env.h"
#include "tests/support/screen_windows.h"
#include "tests/support/temp_dir.h"
#include "tests/web/source_servers.h"

extern char** environ;

namespace programtests {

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

// What the file holds; nothing when it cannot be read, as a process's file
// under /proc fails to read ("No such process") when the process ends first.
inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    try {
        return std::string(std::istreambuf_iterator<char>(in), {});
    } catch (const std::ios_base::failure&) {
        return {};
    }
}

// How many times `what` occurs in the text.
inline int Occurrences(const std::string& text, const std::string& what)
{
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// Presses keys in the process's window of that title, as a user at the keyboard.
inline bool PressKeysIn(const std::string& title, pid_t pid, const std::string& keys)
{
    const std::string command = "xdotool search --onlyvisible --pid " + std::to_string(pid) + " --name '^" + title
        + "$' windowfocus --sync key " + keys + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// "Kelvane Data Update Files Exist" is on the screen, once.
inline bool QuestionShown(const Program& program)
{
    return CountShownWindowsTitled(kUpdateFilesCaption, program.Pid()) == 1;
}

inline int StoredInt(const char* name)
{
    int value = -12345;
    GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, &value);
    return value;
}

// The title matches: exactly, or by its start for a title ending in '*'.
inline bool TitleMatches(const std::string& title, const std::string& wanted)
{
    return wanted.ends_with('*') ? title.rfind(wanted.substr(0, wanted.size() - 1), 0) == 0 : title == wanted;
}

// The process's window of that title is above every other window of its.
inline bool OnTop(const testsupport::ManagedDisplay& display, pid_t pid, const std::string& title)
{
    const std::vector<std::string> titles = ShownWindowsTopFirst(pid, display.Name());
    return !titles.empty() && TitleMatches(titles.front(), title);
}

// `upper` lies above `lower` on the screen.
inline bool Above(const testsupport::ManagedDisplay& display, pid_t pid, const std::string& upper, const std::string& lower)
{
    const std::vector<std::string> titles = ShownWindowsTopFirst(pid, display.Name());
    const auto at = [&titles](const std::string& wanted) {
        return std::find_if(
            titles.begin(), titles.end(), [&](const std::string& title) { return TitleMatches(title, wanted); });
    };
    return at(upper) != titles.end() && at(lower) != titles.end() && at(upper) < at(lower);
}

inline std::string Stacking(const testsupport::ManagedDisplay& display, pid_t pid)
{
    std::string text = "stacked, top first: ";
    for (const std::string& title : ShownWindowsTopFirst(pid, display.Name()))
        text += "[" + title + "] ";
    return text;
}

// The process's shown windows, `top` first, all lie above its main window.
inline bool AboveTheMainWindow(const testsupport::ManagedDisplay& display, pid_t pid, const std::string& top)
{
    const std::vector<std::string> titles = ShownWindowsTopFirst(pid, display.Name());
    return titles.size() > 1 && TitleMatches(titles.front(), top) && TitleMatches(titles.back(), "Kelvane*");
}

// The process's one shown window of that title, as xdotool names it, once it
// is there; empty when it never comes.
inline std::string ShownWindow(const testsupport::ManagedDisplay& display, pid_t pid, const std::string& title)
{
    std::string window;
    Eventually([&] {
        const std::vector<std::string> windows = display.ShownWindows(pid, title);
        window = windows.size() == 1 ? windows.front() : std::string();
        return !window.empty();
    });
    return window;
}

// Where the window, as xdotool names it, lies on the screen, its frame left
// out. Not xdotool's own answer, which counts the frame's offset twice.
using WindowGeometry = WindowFrame;
inline WindowGeometry GeometryOf(const testsupport::ManagedDisplay& display, const std::string& window)
{
    return ClientArea(std::stoul(window), display.Name());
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
inline void ClickAcrossTheMainWindow(const testsupport::ManagedDisplay& display, pid_t pid,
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
    // The downloader on the test's data folder asked to quit until it listens no more.
    bool EndTheDownloader() const
    {
        const std::string downloader = platform::EndpointName({ "Pulldock", m_data });
        return Eventually([&] {
            platform::PostProgramMessage(downloader, platform::message_id::Quit);
            return !platform::IsProgramListening(downloader);
        });
    }
    std::string Errors() const { return ReadText(m_temp.File("kelvane-errors.txt")); }
    // The file of that name in the folder of this run's screenshots, which are
    // kept to be looked at: build/screenshots/<suite>.<test>.<6 letters>, made
    // at the first call. A folder of the run's own, since two test programs
    // on one build folder would remove and wait for each other's files.
    std::string ScreenshotFile(const std::string& name)
    {
        if (m_screenshots.empty()) {
            const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
            const fs::path parent = fs::path(BuildFolder()) / "screenshots";
            fs::create_directories(parent);
            std::string folder
                = (parent / (std::string(test.test_suite_name()) + "." + test.name() + ".XXXXXX")).string();
            EXPECT_NE(mkdtemp(folder.data()), nullptr) << folder;
            m_screenshots = folder;
        }
        return (fs::path(m_screenshots) / name).string();
    }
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
    // The data folder's watch list, its alert on AMH (below a million) met at any price.
    void SaveWatchListAlertingAtAnyPrice() const
    {
        ASSERT_TRUE(SetDataDirectory(m_data.c_str()));
        CWatchList watchList;
        const CPriceAlert below = MakeAlert(2, 1, 1e6, 0, 0, 0, "Below a million");
        CWatchRecord entry;
        entry.Set("AMH", "AMH", &below, CDate("04/01/2026"));
        watchList.Add(entry);
        char path[512];
        ASSERT_TRUE(GetDefaultWatchListPath(path, sizeof path));
        fs::create_directories(GetWatchListDirectory());
        ASSERT_NE(watchList.Save(path), 0);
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
    // The main program started on the managed display with the sample data, its
    // portfolio manager opened from the Tools menu on the portfolio of
    // SavePortfolioOfTheManager; the manager's window, as xdotool names it.
    struct StartedManager {
        std::unique_ptr<Program> kelvane;
        std::string title;
        std::string window;
    };
    void StartWithThePortfolioManager(StartedManager& started, const std::vector<std::string>& environment = {})
    {
        const testsupport::ManagedDisplay& display = *m_display;
        MakeSampleData(false);
        const std::string portfolio = SavePortfolioOfTheManager();
        const std::string snapshot = m_temp.File("started.png");
        std::vector<std::string> all { display.Environment(), "KELVANE_SNAPSHOT=" + snapshot };
        all.insert(all.end(), environment.begin(), environment.end());
        started.kelvane = StartKelvane(all);
        const pid_t pid = started.kelvane->Pid();
        ASSERT_TRUE(Eventually([&] { return fs::exists(snapshot); })) << Errors();
        display.PressKeys(ShownWindow(display, pid, "Kelvane"), "alt+t p");
        started.title = "Portfolio Manager - [" + portfolio + "]";
        started.window = ShownWindow(display, pid, started.title);
        ASSERT_FALSE(started.window.empty()) << Stacking(display, pid);
    }
    // The manager is reopened at start-up, and asks about the changes a forced close kept.
    void ReopenPortfolioManagerWithKeptChanges()
    {
        const std::string portfolio = SavePortfolioOfTheManager();
        fs::copy_file(portfolio, KeptChangesPath(portfolio));
        SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PortfolioManagerWndShown", 1);
    }

    // A display of its own with a window manager, its screen "<width>x<height>",
    // which the test drives with xdotool; false where none can run.
    bool OpenManagedDisplay(const std::string& screen = "1280x1024")
    {
        if (!testsupport::ManagedDisplay::Available() || !testsupport::ManagedDisplay::CanDrive())
            return false;
        m_display = std::make_unique<testsupport::ManagedDisplay>(screen);
        EXPECT_TRUE(m_display->Ready()) << m_display->Errors();
        return m_display->Ready();
    }

    testsupport::TempDir m_temp;
    std::string m_data;
    std::string m_kelvane = KelvanePath();
    std::unique_ptr<testsupport::ManagedDisplay> m_display;
    std::string m_screenshots;
};

} // namespace programtests
