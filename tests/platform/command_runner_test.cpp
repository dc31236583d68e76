/*
 * Runs real shell commands to check that input, both output streams and the exit status pass
 * through the runner, and that a command without a normal exit gives -1.
 */
#include "platform/command_runner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SystemCommandRunnerTest, GivesTheInputAndCollectsBothStreamsAndTheStatus)
{
    // More than a pipe holds, so a runner that read only after the end would hang.
    const std::string input(200000, 'x');
    platform::CommandResult result = platform::SystemCommandRunner().Run(
        {"sh", "-c", "wc -c; echo oops >&2; exit 3"}, input);
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.output, "200000\n");
    EXPECT_EQ(result.errors, "oops\n");
    EXPECT_FALSE(result.Succeeded());

    // The output alone overfills a pipe here, and its zero bytes must count rather than end the
    // text.
    result = platform::SystemCommandRunner().Run({"sh", "-c", "head -c 300000 /dev/zero"});
    EXPECT_TRUE(result.Succeeded());
    EXPECT_EQ(result.output.size(), 300000u);
}

TEST(SystemCommandRunnerTest, AProgramThatIsNotThereOrIsKilledFails)
{
    EXPECT_EQ(platform::SystemCommandRunner().Run({"no-such-program-kelvane"}).status, -1);
    // The shell expands $$ to its own process id, so it dies by a signal and leaves no exit code.
    EXPECT_EQ(platform::SystemCommandRunner().Run({"sh", "-c", "kill -9 $$"}).status, -1);
    EXPECT_EQ(platform::SystemCommandRunner().Run({}).status, -1);
}

} // namespace
