// The launcher program itself, as the system's timer starts it, against a
// stand-in main program.
#include <gtest/gtest.h>

#include "foundation/registry_helpers.h"
#include "platform/program_message.h"
#include "platform/registry.h"
#include "tests/downloader/main_program_stand_in.h"
#include "tests/downloader/running_program.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace platform::message_id;
using testsupport::MainProgramStandIn;
using testsupport::RunningProgram;
using testsupport::TempDir;

constexpr const char* kUserKey = "Software\\Marrowgate\\Kelvane";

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
    ASSERT_EQ(SetRegValue(HKEY_CURRENT_USER, kUserKey, "ApplicationPath", program.c_str()), ERROR_SUCCESS);

    RunningProgram tockmere(testsupport::TockmereProgramPath(), {});
    EXPECT_EQ(tockmere.WaitForExit(testsupport::kPatience), 0);
    EXPECT_EQ(testsupport::RecordedArguments(folder.Path().string(), "kelvane"),
        std::vector<std::string> { "/sched_dl_updt" });
    platform::DeleteRegistryValue(platform::RegistryHive::CurrentUser, kUserKey, "ApplicationPath");
}

} // namespace
