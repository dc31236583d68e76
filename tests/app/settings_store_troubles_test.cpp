// The three programs and the settings tool started on a settings store in
// trouble, each telling its user once: one that SQLite finds damaged is kept
// beside the store under a name of its own and the settings are kept again
// from then on; one that cannot be written still gives its settings.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/folders.h"
#include "foundation/registry_helpers.h"
#include "platform/messages.h"
#include "platform/program_message.h"
#include "tests/support/built_programs.h"
#include "tests/support/permission_overrides.h"
#include "tests/support/running_program.h"
#include "tests/support/scoped_env.h"
#include "tests/support/screen_windows.h"
#include "tests/support/sqlite_shell_read.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Eventually;
using testsupport::RunningProgram;

constexpr const char* kDamageSaid = "was damaged (database disk image is malformed). It has been kept as";
constexpr const char* kUnwritableSaid = "cannot be written (its folder: Permission denied).";

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::size_t TimesIn(const std::string& text, const std::string& said)
{
    std::size_t times = 0;
    for (std::size_t at = text.find(said); at != std::string::npos; at = text.find(said, at + 1))
        ++times;
    return times;
}

// How the main program is started, and so where it tells of the store.
struct KelvaneStart {
    const char* name;
    const char* startedBy;
    bool box; // else a line of its message log, which it writes to its standard error too
};

constexpr KelvaneStart kKelvaneStarts[] = {
    { "started by the user", "", true },
    { "started by the schedule, with nobody to answer a box", "/sched_dl_updt", false },
};

class SettingsStoreProgramsTest : public ::testing::Test {
protected:
    // The programs start as the user would: the superuser's overrides would
    // write to a read-only folder.
    explicit SettingsStoreProgramsTest(std::vector<std::string> command = {})
        : m_command(std::move(command))
    {
        m_command.insert(m_command.begin(), { "-c", "exec \"$@\" 2>'" + m_errors + "'", "sh" });
        fs::create_directories(m_data);
    }

    // A program run through the shell, with its standard error kept in m_errors.
    std::unique_ptr<RunningProgram> Start(const std::string& path, const std::vector<std::string>& arguments,
        const std::vector<std::string>& environment = {}) const
    {
        std::vector<std::string> words = m_command;
        words.push_back(path);
        words.insert(words.end(), arguments.begin(), arguments.end());
        return std::make_unique<RunningProgram>("/bin/sh", words, environment);
    }

    // Asks the program listening at endpoint to quit until it has ended; its exit code.
    static std::optional<int> QuitAndAwaitExit(RunningProgram& program, const std::string& endpoint)
    {
        std::optional<int> code;
        Eventually([&] {
            platform::PostProgramMessage(endpoint, platform::message_id::Quit);
            return (code = program.WaitForExit(std::chrono::milliseconds(500))).has_value();
        });
        return code;
    }

    // The main program, beside a downloader that does nothing (which a
    // scheduled start runs), started as start says until it has told said
    // once, and quit.
    void RunKelvaneUntilItSays(const KelvaneStart& start, const std::string& said)
    {
        const std::string kelvanePath = m_temp.File("programs/kelvane");
        if (!fs::exists(kelvanePath)) {
            m_temp.Write("programs/pulldock", "#!/bin/sh\n");
            fs::permissions(m_temp.File("programs/pulldock"), fs::perms::owner_exec, fs::perm_options::add);
            std::error_code error;
            fs::create_hard_link(testsupport::BuiltProgramPath("kelvane"), kelvanePath, error);
            if (error) {
                ASSERT_TRUE(fs::copy_file(testsupport::BuiltProgramPath("kelvane"), kelvanePath));
            }
        }
        std::unique_ptr<RunningProgram> kelvane
            = Start(kelvanePath, { "/DataFolder:" + m_data, start.startedBy });
        ASSERT_TRUE(kelvane->Started());
        if (start.box) {
            ASSERT_TRUE(
                Eventually([&] { return CountShownWindowsTitled("Kelvane Settings", kelvane->Pid()) == 1; }));
        } else {
            ASSERT_TRUE(Eventually([&] { return FileText(m_errors).find(said) != std::string::npos; }));
            EXPECT_EQ(CountShownWindowsTitled("Kelvane Settings", kelvane->Pid()), 0);
        }
        EXPECT_EQ(QuitAndAwaitExit(*kelvane, platform::EndpointName({ "Kelvane", m_data })), 0);
        if (!start.box) {
            EXPECT_EQ(TimesIn(FileText(m_errors), said), 1u);
        }
    }

    // The lines of the downloader's log window, as it leaves them when quit once shown.
    std::string PulldockLog()
    {
        std::unique_ptr<RunningProgram> pulldock
            = Start(testsupport::PulldockProgramPath(), { "/DataFolder:\"" + m_data + "\"" });
        EXPECT_TRUE(pulldock->Started());
        // Shown, it has read its settings and queued what it tells before the Quit comes.
        EXPECT_TRUE(Eventually([&] { return CountShownWindowsTitled("Pulldock", pulldock->Pid()) == 1; }));
        EXPECT_EQ(QuitAndAwaitExit(*pulldock, platform::EndpointName({ "Pulldock", m_data })), 0);
        return FileText(m_data + "/temp/PulldockLastRunListWindow.txt");
    }

    // The launcher's log, alone in its folder, where it finds no main
    // program to start: its box ends by itself.
    std::string TockmereLog()
    {
        const std::string launcher = m_temp.File("tockmere");
        fs::copy_file(testsupport::TockmereProgramPath(), launcher, fs::copy_options::overwrite_existing);
        std::unique_ptr<RunningProgram> tockmere
            = Start(launcher, {}, { "KELVANE_UNANSWERED_BOX_SECONDS=1" });
        EXPECT_TRUE(tockmere->Started());
        EXPECT_EQ(tockmere->WaitForExit(testsupport::kPatience), 1);
        return FileText(KelvaneUserFolder() + "/tockmereLog.txt");
    }

    testsupport::TempDir m_temp;
    const std::string m_data = m_temp.File("data");
    const std::string m_errors = m_temp.File("errors.txt");
    std::vector<std::string> m_command;
};

class DamagedSettingsStoreTest : public SettingsStoreProgramsTest {
protected:
    void SetUp() override { DamageTheStore(); }

    // The test's store, as a store of some use (16 kB) cut short within its
    // last page, which this process no longer touches: the program started next
    // meets the damage. SQLite alone would read the lost end as zeros, the
    // values there as never set.
    void DamageTheStore() const
    {
        for (int i = 0; i < 150; ++i)
            SetRegValueInt(
                HKEY_CURRENT_USER, kKelvaneSettingsKey, ("Setting" + std::to_string(i)).c_str(), i);
        const auto size = fs::file_size(m_store);
        ASSERT_GT(size, 12000u);
        fs::resize_file(m_store, size - 4096 + 100);
    }

    // The damaged file lies beside the store, and the store itself is sound again.
    void ExpectSetAsideOnce() const
    {
        EXPECT_EQ(testsupport::KeptDamagedStores(m_store).size(), 1u);
        EXPECT_EQ(testsupport::StoreIntegrity(m_store), "ok");
    }

    const std::string m_store = std::getenv("KELVANE_REGISTRY");
};

TEST_F(DamagedSettingsStoreTest, TheMainProgramSaysSoAndKeepsItsSettingsAgain)
{
    for (const KelvaneStart& start : kKelvaneStarts) {
        SCOPED_TRACE(start.name);
        if (&start != kKelvaneStarts) {
            for (const std::string& kept : testsupport::KeptDamagedStores(m_store))
                fs::remove(kept);
            DamageTheStore();
        }
        RunKelvaneUntilItSays(start, kDamageSaid);
        // What the program stored at its start and at its end is there.
        char path[1024] = "";
        unsigned long size = sizeof path;
        EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ApplicationPath", path, &size),
            ERROR_SUCCESS);
        int toolbars = 0;
        EXPECT_EQ(GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ToolBarSettings", &toolbars),
            ERROR_SUCCESS);
        ExpectSetAsideOnce();
    }
}

TEST_F(DamagedSettingsStoreTest, TheDownloaderSaysSoInItsLog)
{
    EXPECT_EQ(TimesIn(PulldockLog(), kDamageSaid), 1u);
    ExpectSetAsideOnce();
}

TEST_F(DamagedSettingsStoreTest, TheLauncherSaysSoInItsLog)
{
    EXPECT_EQ(TimesIn(TockmereLog(), kDamageSaid), 1u);
    ExpectSetAsideOnce();
}

TEST_F(DamagedSettingsStoreTest, TheSettingsToolSaysSoAndStoresTheSetting)
{
    const std::string tool = testsupport::BuildFolder() + "/tools/kelvane_setting";
    EXPECT_EQ(Start(tool, { "NumXGridLines", "5" })->WaitForExit(testsupport::kPatience), 0);
    EXPECT_EQ(TimesIn(FileText(m_errors), kDamageSaid), 1u);
    ExpectSetAsideOnce();
    int lines = 0;
    EXPECT_EQ(GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "NumXGridLines", &lines), ERROR_SUCCESS);
    EXPECT_EQ(lines, 5);
}

// A store in a folder the user may not write: each program says so once, with
// the reason, while the settings still read.
class UnwritableSettingsStoreTest : public SettingsStoreProgramsTest {
protected:
    UnwritableSettingsStoreTest()
        : SettingsStoreProgramsTest(testsupport::WithoutPermissionOverridesCommand())
    {
    }
    void SetUp() override
    {
        ASSERT_EQ(SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "NumXGridLines", 7), ERROR_SUCCESS);
        ASSERT_EQ(chmod(m_folder.c_str(), 0555), 0);
    }
    void TearDown() override
    {
        chmod(m_folder.c_str(), 0755);
        EXPECT_TRUE(testsupport::KeptDamagedStores(m_store.string()).empty());
    }

    const fs::path m_store = m_temp.Path() / "locked" / "registry.sqlite";
    const std::string m_folder = m_store.parent_path().string();
    testsupport::ScopedEnv m_named { "KELVANE_REGISTRY", m_store.c_str() };
};

TEST_F(UnwritableSettingsStoreTest, TheMainProgramSaysSo)
{
    for (const KelvaneStart& start : kKelvaneStarts) {
        SCOPED_TRACE(start.name);
        RunKelvaneUntilItSays(start, kUnwritableSaid);
    }
}

TEST_F(UnwritableSettingsStoreTest, TheDownloaderSaysSoInItsLog)
{
    EXPECT_EQ(TimesIn(PulldockLog(), kUnwritableSaid), 1u);
}

TEST_F(UnwritableSettingsStoreTest, TheLauncherSaysSoInItsLog)
{
    EXPECT_EQ(TimesIn(TockmereLog(), kUnwritableSaid), 1u);
}

TEST_F(UnwritableSettingsStoreTest, TheSettingsToolShowsTheSettingAndSaysWhyItCannotStoreOne)
{
    const std::string tool = testsupport::BuildFolder() + "/tools/kelvane_setting";
    EXPECT_EQ(Start(tool, { "NumXGridLines", "5" })->WaitForExit(testsupport::kPatience), 1);
    const std::string said = FileText(m_errors);
    EXPECT_EQ(TimesIn(said, kUnwritableSaid), 1u) << said;
    EXPECT_NE(said.find("NumXGridLines could not be stored"), std::string::npos) << said;
    // Shown (status 0), as it was stored: not "is not set" (status 1).
    EXPECT_EQ(Start(tool, { "NumXGridLines" })->WaitForExit(testsupport::kPatience), 0);
    int lines = 0;
    EXPECT_EQ(GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "NumXGridLines", &lines), ERROR_SUCCESS);
    EXPECT_EQ(lines, 7);
}

} // namespace
