// The launcher program itself, as the system's timer starts it, against a
// stand-in main program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "downloader/downloader_folders.h"
#include "foundation/folders.h"
#include "foundation/registry_helpers.h"
#include "platform/program_message.h"
#include "platform/registry.h"
#include "tests/downloader/main_program_stand_in.h"
#include "tests/support/running_program.h"
#include "tests/support/screen_windows.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace platform::message_id;
using testsupport::MainProgramStandIn;
using testsupport::RunningProgram;
using testsupport::TempDir;

TEST(ScheduledUpdateRoadTest, LauncherSignalsTheRunningMainProgram)
{
    TempDir folder;
    MainProgramStandIn kelvane("Kelvane", folder.File("kelvane.received"));
    ASSERT_TRUE(kelvane.IsListening());

    RunningProgram tockmere(testsupport::TockmereProgramPath(), {});
    EXPECT_EQ(tockmere.WaitForExit(testsupport::kPatience), 0);
    EXPECT_EQ(kelvane.Ids(3), (std::vector<uint32_t> { AnswerYes, Raise, ScheduledUpdate }));
}

TEST(ScheduledUpdateRoadTest, LauncherStartsTheMainProgramWhenNoneRuns)
{
    TempDir folder;
    const std::string program = testsupport::WriteRecordingProgram(folder.Path().string(), "kelvane");
    ASSERT_EQ(SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ApplicationPath", program.c_str()),
        ERROR_SUCCESS);

    RunningProgram tockmere(testsupport::TockmereProgramPath(), {});
    EXPECT_EQ(tockmere.WaitForExit(testsupport::kPatience), 0);
    EXPECT_EQ(testsupport::RecordedArguments(folder.Path().string(), "kelvane"),
        std::vector<std::string> { "/sched_dl_updt" });
    platform::DeleteRegistryValue(
        platform::RegistryHive::CurrentUser, kKelvaneSettingsKey, "ApplicationPath");
}

// The programs were moved since the main program last ran: the launcher starts
// the one installed beside it instead of failing on the path stored then.
TEST(ScheduledUpdateRoadTest, LauncherStartsTheMainProgramBesideItWhenTheStoredOneIsGone)
{
    TempDir folder;
    const std::string launcher = folder.File("tockmere");
    std::filesystem::copy_file(testsupport::TockmereProgramPath(), launcher);
    testsupport::WriteRecordingProgram(folder.Path().string(), "kelvane");
    const std::string gone = folder.File("moved-away/kelvane");
    ASSERT_EQ(
        SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ApplicationPath", gone.c_str()), ERROR_SUCCESS);

    RunningProgram tockmere(launcher, {});
    EXPECT_EQ(tockmere.WaitForExit(testsupport::kPatience), 0);
    EXPECT_EQ(testsupport::RecordedArguments(folder.Path().string(), "kelvane"),
        std::vector<std::string> { "/sched_dl_updt" });
    platform::DeleteRegistryValue(
        platform::RegistryHive::CurrentUser, kKelvaneSettingsKey, "ApplicationPath");
}

// A main program that the launcher starts and that then fails (here: it cannot
// open its display) leaves its reason in the launcher's log, where the user
// looks when a scheduled update did not happen.
TEST(ScheduledUpdateRoadTest, MainProgramStartedByTheLauncherWritesToTheLaunchersLog)
{
    TempDir folder;
    const std::string program = folder.Write(
        "kelvane", "#!/bin/sh\necho \"kelvane: cannot open display for $1\" >&2\n: > \"$0.done\"\nexit 1\n");
    std::filesystem::permissions(
        program, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    ASSERT_EQ(SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ApplicationPath", program.c_str()),
        ERROR_SUCCESS);

    RunningProgram tockmere(testsupport::TockmereProgramPath(), {});
    EXPECT_EQ(tockmere.WaitForExit(testsupport::kPatience), 0);
    ASSERT_TRUE(testsupport::Eventually([&] { return std::filesystem::exists(program + ".done"); }));
    std::ifstream log(KelvaneUserFolder() + "/tockmereLog.txt");
    const std::string logged((std::istreambuf_iterator<char>(log)), {});
    const size_t asked = logged.rfind(" Asking Kelvane for the scheduled data update.\n");
    ASSERT_NE(asked, std::string::npos) << logged;
    EXPECT_NE(logged.find("kelvane: cannot open display for /sched_dl_updt\n", asked), std::string::npos)
        << logged;
    platform::DeleteRegistryValue(
        platform::RegistryHive::CurrentUser, kKelvaneSettingsKey, "ApplicationPath");
}

// Started by a timer with no main program to be found, the launcher does not end
// silently: it logs why, shows it, and ends with a failure status.
TEST(ScheduledUpdateRoadTest, LauncherThatCannotStartTheMainProgramSaysWhyAndFails)
{
    TempDir folder;
    // Alone in its folder: nothing beside it, and no "ApplicationPath" stored.
    const std::string launcher = folder.File("tockmere");
    std::filesystem::copy_file(testsupport::TockmereProgramPath(), launcher);
    const std::string why = "Could not run Kelvane (" + folder.File("kelvane") + "): No such file or directory";

    RunningProgram tockmere(launcher, {});
    ASSERT_TRUE(testsupport::Eventually([&] { return CountShownWindowsTitled("Error", tockmere.Pid()) == 1; }));
    std::ifstream log(KelvaneUserFolder() + "/tockmereLog.txt");
    const std::string logged((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(logged.find(" The scheduled data update could not be started. " + why + "\n"), std::string::npos)
        << logged;
    std::optional<int> status;
    ASSERT_TRUE(testsupport::Eventually([&] {
        CloseShownWindowsTitled("Error", tockmere.Pid());
        status = tockmere.WaitForExit(std::chrono::milliseconds(500));
        return status.has_value();
    }));
    EXPECT_EQ(status, 1);
}

} // namespace
