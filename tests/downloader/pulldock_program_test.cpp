// The pulldock program itself, started as the main program starts it.
#include <gtest/gtest.h>

#include <signal.h>

#include "downloader/pulldock_instance.h"
#include "foundation/program_link_file.h"
#include "platform/messages.h"
#include "platform/program_message.h"
#include "tests/support/running_program.h"
#include "tests/support/screen_windows.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::Eventually;
using testsupport::RunningProgram;
using testsupport::TempDir;

bool IsListeningOn(const std::string& folder)
{
    return platform::IsProgramListening(PulldockEndpoint(folder));
}

TEST(PulldockProgramTest, SecondDownloaderForTheSameFolderEndsAndOneForAnotherRuns)
{
    TempDir a;
    TempDir b;
    const std::string folderA = a.Path().string();
    const std::string folderB = b.Path().string();

    RunningProgram first(testsupport::PulldockProgramPath(), { "/DataFolder:\"" + folderA + "\"" });
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(Eventually([&] { return IsListeningOn(folderA); }));

    {
        // It says why it stops instead of vanishing.
        RunningProgram second(testsupport::PulldockProgramPath(), { "/DataFolder:\"" + folderA + "\"" });
        ASSERT_TRUE(Eventually([&] { return CountShownWindowsTitled("Pulldock", second.Pid()) == 1; }));
    }
    EXPECT_FALSE(first.WaitForExit(std::chrono::milliseconds(0)).has_value());

    RunningProgram other(testsupport::PulldockProgramPath(), { "/DataFolder:" + folderB });
    ASSERT_TRUE(Eventually([&] { return IsListeningOn(folderB); }));

    // The main program ends a running downloader with Quit; it leaves no link record behind.
    for (const std::string& folder : { folderA, folderB })
        EXPECT_TRUE(platform::PostProgramMessage(PulldockEndpoint(folder), platform::message_id::Quit));
    EXPECT_EQ(first.WaitForExit(testsupport::kPatience), 0);
    EXPECT_EQ(other.WaitForExit(testsupport::kPatience), 0);
    for (const std::string& folder : { folderA, folderB })
        EXPECT_EQ(CProgramLinkFile(0, "Pulldock", "").FindWindowHandle("Pulldock", folder), 0);
}

// Started by the main program to edit the working list, it ends on the main
// program's Quit and on the system's SIGTERM with the editor open: it used to
// hide its windows and run on.
TEST(PulldockProgramTest, QuitOrSigtermEndsItWhileTheListEditorIsOpen)
{
    for (const bool bySignal : { false, true }) {
        SCOPED_TRACE(bySignal ? "SIGTERM" : "Quit");
        TempDir data;
        const std::string folder = data.Path().string();
        RunningProgram pulldock(testsupport::PulldockProgramPath(),
            { "/EDT_WORKING_SCRTY_LIST", "/DataFolder:\"" + folder + "\"" });
        ASSERT_TRUE(pulldock.Started());
        ASSERT_TRUE(Eventually(
            [&] { return CountShownWindowsTitled("Specify Securities to Download", pulldock.Pid()) == 1; }));
        if (bySignal)
            kill(pulldock.Pid(), SIGTERM);
        else
            EXPECT_TRUE(platform::PostProgramMessage(PulldockEndpoint(folder), platform::message_id::Quit));
        EXPECT_EQ(pulldock.WaitForExit(testsupport::kPatience), 0);
    }
}

} // namespace
