#include "platform/process.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/program_ending.h"
#include "tests/support/eventually.h"
#include "tests/support/temp_dir.h"
#include "tests/support/uncollected_child.h"

namespace fs = std::filesystem;

namespace {

// The file a started program renames into place once it has written it whole.
std::string AwaitFile(const fs::path& path)
{
    EXPECT_TRUE(testsupport::Eventually([&] { return fs::exists(path); })) << path;
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(Process, StartedProgramGetsItsArgumentsUntouched)
{
    testsupport::TempDir dir;
    std::string out = dir.File("args.txt");
    // The arguments reach the program as they are: no shell expands them on the way.
    ASSERT_TRUE(platform::StartProgram("/bin/sh",
        { "-c", "printf '%s\\n' \"$@\" > \"$0.part\" && mv \"$0.part\" \"$0\"", out,
            "/DataFolder:\"/my data\"", "$(touch pwned)", "*" }));
    EXPECT_EQ(AwaitFile(out), "/DataFolder:\"/my data\"\n$(touch pwned)\n*\n");
    EXPECT_FALSE(fs::exists(dir.File("pwned")));
}

TEST(Process, StartFailsForWhatCannotRun)
{
    testsupport::TempDir dir;
    std::string plainFile = dir.Write("notes.txt", "not a program");
    for (const std::string& path : { std::string(), dir.File("missing"), plainFile, dir.Path().string() }) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(platform::StartProgram(path, { "/sched_dl_updt" }));
    }
}

// A program this one started is known while it runs, and is asked to end
// (SIGTERM) only then: once it has ended, its id is none of this program's.
TEST(Process, AStartedProgramIsKnownUntilItEndsAndCanBeAskedToEnd)
{
    testsupport::TempDir dir;
    int pid = 0;
    ASSERT_TRUE(platform::StartProgram("/bin/sh", { "-c", "exec sleep 300" }, {}, &pid));
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(platform::IsStartedProgramRunning(pid));
    EXPECT_FALSE(platform::IsStartedProgramRunning(getpid()));
    EXPECT_FALSE(platform::EndStartedProgram(getpid())) << "not a program it started";
    EXPECT_TRUE(platform::EndStartedProgram(pid));
    EXPECT_TRUE(testsupport::Eventually([&] { return !platform::IsStartedProgramRunning(pid); }));
    EXPECT_FALSE(platform::EndStartedProgram(pid));
}

// A process runs until it ends: one that has ended but that its parent has not
// collected yet (a zombie) still answers kill(), and is not running.
TEST(Process, AnEndedProcessIsNotRunningAlsoBeforeItsParentCollectsIt)
{
    EXPECT_TRUE(platform::IsProcessRunning(getpid()));
    EXPECT_FALSE(platform::IsProcessRunning(0));
    pid_t child = 0;
    {
        const testsupport::UncollectedChild zombie;
        child = zombie.Pid();
        ASSERT_GT(child, 0);
        ASSERT_EQ(kill(child, 0), 0) << "a zombie answers kill()";
        EXPECT_FALSE(platform::IsProcessRunning(child));
    }
    EXPECT_FALSE(platform::IsProcessRunning(child)) << "collected";
}

// A process number names the process that had it at a time only when the
// process that has it now was already running then.
TEST(Process, AProcessStartedAfterATimeIsNotTheOneThatRanThen)
{
    const auto now = std::chrono::system_clock::now();
    EXPECT_TRUE(platform::IsProcessRunningSince(getpid(), now));
    EXPECT_FALSE(platform::IsProcessRunningSince(getpid(), now - std::chrono::hours(24 * 365 * 20)));
    const testsupport::UncollectedChild zombie;
    EXPECT_FALSE(platform::IsProcessRunningSince(zombie.Pid(), now + std::chrono::hours(1)));
}

// A program that is ending starts nothing: whatever it started now would
// outlive it, or start it again.
TEST(Process, AProgramThatIsEndingStartsNoOther)
{
    testsupport::TempDir dir;
    const std::string out = dir.File("ran.txt");
    platform::MarkProgramEnding();
    errno = 0;
    EXPECT_FALSE(platform::StartProgram("/bin/sh", { "-c", ": > \"$0\"", out }));
    EXPECT_EQ(errno, ECANCELED);
    EXPECT_FALSE(platform::OpenWithDesktop(dir.Path().string()));
    platform::ForgetProgramEnding();
    ASSERT_TRUE(platform::StartProgram("/bin/sh", { "-c", ": > \"$0\"", out }));
    EXPECT_TRUE(testsupport::Eventually([&] { return fs::exists(out); }));
}

TEST(Process, DesktopHandlerGetsOnlyWebPagesMailRecipientsAndExistingFiles)
{
    testsupport::TempDir dir;
    std::string file = dir.Write("report.csv", "a,b\n");
    dir.Write("sub/other.csv", "");
    const fs::path before = fs::current_path();
    fs::current_path(dir.Path());
    struct Case {
        std::string target;
        std::string expected;
    };
    const Case cases[] = {
        { "https://example.com/a?b=c&d", "https://example.com/a?b=c&d" },
        { "http://example.com/", "http://example.com/" },
        { "http://example.com/a b", "" },
        { "ftp://example.com/", "" },
        { "javascript:alert(1)", "" },
        { "file:///etc/passwd", "" },
        { "mailto:", "mailto:" },
        { "mailto:ann.lee+x@example.com", "mailto:ann.lee+x@example.com" },
        { "mailto:a%40b@example.com", "mailto:a%40b@example.com" },
        { "mailto:a@example.com?attach=/etc/passwd", "" },
        { "mailto:a@example.com,b@example.com", "" },
        { "mailto:a@example.com b", "" },
        { "--help", "" },
        { "missing.csv", "" },
        { "", "" },
        { file, file },
        { "report.csv", file },
        { "./sub/../report.csv", file },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(platform::DesktopOpenArgument(c.target), c.expected);
    }
    fs::current_path(before);
    EXPECT_FALSE(platform::OpenWithDesktop("javascript:alert(1)"));
}

TEST(Process, OwnPathIsTheRunningProgram)
{
    std::string path = platform::OwnProgramPath();
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(fs::path(path).filename(), "test_platform");
    EXPECT_EQ(platform::OwnProgramFolder(), fs::path(path).parent_path().string());
}
