// A started program must not hold its starter's standard streams or stay in its
// process group: a timer or shell waiting on the downloader's output would wait
// for the main program it started too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/process.h"
#include "tests/support/temp_dir.h"

namespace {

// The lines of a file once it is there (the writer renames it into place), or none after a minute.
std::vector<std::string> AwaitLines(const std::filesystem::path& path)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(DetachedStart, StartedProgramHasNoneOfTheStartersStreamsAndASessionOfItsOwn)
{
    testsupport::TempDir dir;
    const std::string out = dir.File("seen.txt");
    // The shell notes where its streams lead, then its pid, process group and session
    // (fields 1, 5 and 6 of its stat line; its name "sh" holds no blank).
    // Read into variables first: a redirection would change the shell's own streams meanwhile.
    const std::string script
        = "in=$(readlink /proc/$$/fd/0)\n"
          "out=$(readlink /proc/$$/fd/1)\n"
          "err=$(readlink /proc/$$/fd/2)\n"
          "read -r pid name state parent group session rest < /proc/$$/stat\n"
          "printf '%s\\n' \"$in\" \"$out\" \"$err\" \"$pid $group $session\" > \"$1.tmp\"\n"
          "mv \"$1.tmp\" \"$1\"\n";
    ASSERT_TRUE(platform::StartProgram("/bin/sh", { "-c", script, "sh", out }));

    const std::vector<std::string> lines = AwaitLines(out);
    ASSERT_EQ(lines.size(), 4u);
    for (int fd = 0; fd < 3; ++fd)
        EXPECT_EQ(lines[fd], "/dev/null") << "stream " << fd;
    std::istringstream ids(lines[3]);
    pid_t pid = 0, group = 0, session = 0;
    ids >> pid >> group >> session;
    EXPECT_EQ(group, pid);
    EXPECT_EQ(session, pid);
    EXPECT_NE(session, getsid(0));
}

// With an output log, what the program writes on its standard output and error
// is appended to the log, after what was there; its input stays /dev/null. A log
// that cannot be opened costs the output, not the start.
TEST(DetachedStart, OutputGoesToTheLogWhenOneIsGiven)
{
    testsupport::TempDir dir;
    const std::string log = dir.Write("log.txt", "earlier line\n");
    // The last step makes the file the test waits for.
    const std::string script = "echo \"in: $(readlink /proc/$$/fd/0)\"\n"
                               "echo 'to stderr' >&2\n"
                               ": > \"$1\"\n";
    const std::string done = dir.File("done");
    ASSERT_TRUE(platform::StartProgram("/bin/sh", { "-c", script, "sh", done }, log));
    AwaitLines(done);
    EXPECT_EQ(AwaitLines(log), (std::vector<std::string> { "earlier line", "in: /dev/null", "to stderr" }));

    const std::string noFolder = dir.File("missing/log.txt");
    const std::string seen = dir.File("seen.txt");
    ASSERT_TRUE(platform::StartProgram("/bin/sh",
        { "-c", "readlink /proc/$$/fd/2 > \"$1.tmp\"; mv \"$1.tmp\" \"$1\"", "sh", seen }, noFolder));
    EXPECT_EQ(AwaitLines(seen), (std::vector<std::string> { "/dev/null" }));
    EXPECT_FALSE(std::filesystem::exists(noFolder));
}

TEST(DetachedStart, AProgramThatCannotStartSaysWhy)
{
    testsupport::TempDir dir;
    errno = 0;
    EXPECT_FALSE(platform::StartProgram(dir.File("kelvane"), {}));
    EXPECT_EQ(errno, ENOENT);
    errno = 0;
    EXPECT_FALSE(platform::StartProgram("", {}));
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
