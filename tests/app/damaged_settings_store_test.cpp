// The three programs started on a settings store that SQLite finds damaged:
// each tells its user, the damaged file is kept beside the store under a name
// of its own, and the settings are kept again from then on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "foundation/folders.h"
#include "foundation/registry_helpers.h"
#include "platform/messages.h"
#include "platform/program_message.h"
#include "tests/support/built_programs.h"
#include "tests/support/running_program.h"
#include "tests/support/screen_windows.h"
#include "tests/support/sqlite_shell_read.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Eventually;
using testsupport::RunningProgram;

constexpr const char* kDamageSaid = "was damaged (database disk image is malformed). It has been kept as";

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DamagedSettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { DamageTheStore(); }

    // The test's store, as a store of some use (16 kB) cut short, which this
    // process no longer touches: the program started next meets the damage.
    void DamageTheStore() const
    {
        for (int i = 0; i < 150; ++i)
            SetRegValueInt(
                HKEY_CURRENT_USER, kKelvaneSettingsKey, ("Setting" + std::to_string(i)).c_str(), i);
        ASSERT_GT(fs::file_size(m_store), 12000u);
        fs::resize_file(m_store, 3000);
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

    // The damaged file lies beside the store, and the store itself is sound again.
    void ExpectSetAsideOnce() const
    {
        EXPECT_EQ(testsupport::KeptDamagedStores(m_store).size(), 1u);
        EXPECT_EQ(testsupport::StoreIntegrity(m_store), "ok");
    }

    const std::string m_store = std::getenv("KELVANE_REGISTRY");
    testsupport::TempDir m_temp;
    const std::string m_data = m_temp.File("data");
};

TEST_F(DamagedSettingsStoreTest, TheMainProgramSaysSoAndKeepsItsSettingsAgain)
{
    // Beside a downloader that does nothing, which a scheduled start runs.
    const std::string kelvanePath = m_temp.File("programs/kelvane");
    m_temp.Write("programs/pulldock", "#!/bin/sh\n");
    fs::permissions(m_temp.File("programs/pulldock"), fs::perms::owner_exec, fs::perm_options::add);
    std::error_code error;
    fs::create_hard_link(testsupport::BuiltProgramPath("kelvane"), kelvanePath, error);
    if (error) {
        ASSERT_TRUE(fs::copy_file(testsupport::BuiltProgramPath("kelvane"), kelvanePath));
    }
    fs::create_directories(m_data);
    const struct {
        const char* name;
        const char* startedBy;
        bool box; // else a line of its message log, which it writes to its standard error too
    } cases[] = {
        { "started by the user", "", true },
        { "started by the schedule, with nobody to answer a box", "/sched_dl_updt", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases) {
            for (const std::string& kept : testsupport::KeptDamagedStores(m_store))
                fs::remove(kept);
            DamageTheStore();
        }
        const std::string errors = m_temp.File("errors.txt");
        RunningProgram kelvane("/bin/sh",
            { "-c", "exec \"$@\" 2>'" + errors + "'", "sh", kelvanePath, "/DataFolder:" + m_data,
                c.startedBy });
        ASSERT_TRUE(kelvane.Started());
        if (c.box) {
            ASSERT_TRUE(
                Eventually([&] { return CountShownWindowsTitled("Kelvane Settings", kelvane.Pid()) == 1; }));
        } else {
            ASSERT_TRUE(Eventually([&] { return FileText(errors).find(kDamageSaid) != std::string::npos; }));
            EXPECT_EQ(CountShownWindowsTitled("Kelvane Settings", kelvane.Pid()), 0);
        }
        ExpectSetAsideOnce();
        EXPECT_EQ(QuitAndAwaitExit(kelvane, platform::EndpointName({ "Kelvane", m_data })), 0);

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
    RunningProgram pulldock(testsupport::PulldockProgramPath(), { "/DataFolder:\"" + m_data + "\"" });
    ASSERT_TRUE(pulldock.Started());
    // Shown, it has read its settings and queued what it tells before the Quit comes.
    ASSERT_TRUE(Eventually([&] { return CountShownWindowsTitled("Pulldock", pulldock.Pid()) == 1; }));
    const std::string endpoint = platform::EndpointName({ "Pulldock", m_data });
    EXPECT_EQ(QuitAndAwaitExit(pulldock, endpoint), 0);
    // The lines of its log window, as it leaves them.
    EXPECT_NE(FileText(m_data + "/temp/PulldockLastRunListWindow.txt").find(kDamageSaid), std::string::npos);
    ExpectSetAsideOnce();
}

TEST_F(DamagedSettingsStoreTest, TheLauncherSaysSoInItsLog)
{
    // Alone in its folder, it finds no main program to start: its box ends by itself.
    const std::string launcher = m_temp.File("tockmere");
    fs::copy_file(testsupport::TockmereProgramPath(), launcher);
    RunningProgram tockmere(launcher, {}, { "KELVANE_UNANSWERED_BOX_SECONDS=1" });
    ASSERT_TRUE(tockmere.Started());
    EXPECT_EQ(tockmere.WaitForExit(testsupport::kPatience), 1);
    EXPECT_NE(FileText(KelvaneUserFolder() + "/tockmereLog.txt").find(kDamageSaid), std::string::npos);
    ExpectSetAsideOnce();
}

} // namespace
