#include "foundation/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {

// Names in the folder, so a test can see that no temporary file is left behind.
std::vector<std::string> Listing(const testsupport::TempDir& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Makes a file look written a minute ago, as a killed save's leftover would be by the next run.
void Age(const std::string& path)
{
    const auto then = std::filesystem::last_write_time(path) - std::chrono::minutes(1);
    std::filesystem::last_write_time(path, then);
}

} // namespace

TEST(AtomicFile, ReplacesTheTargetAndLeavesNothingElse)
{
    testsupport::TempDir dir;
    std::string path = dir.Write("list.txt", "old contents that are longer");
    ASSERT_TRUE(WriteFileAtomically(path, std::string("new\0bytes", 9)));
    EXPECT_EQ(dir.Read("list.txt"), std::string("new\0bytes", 9));
    EXPECT_EQ(Listing(dir), std::vector<std::string> { "list.txt" });

    ASSERT_TRUE(WriteFileAtomically(dir.File("fresh.bin"), ""));
    EXPECT_TRUE(std::filesystem::exists(dir.File("fresh.bin")));
}

TEST(AtomicFile, UncommittedWriteLeavesTheOldFile)
{
    testsupport::TempDir dir;
    std::string path = dir.Write("chart.cht", "good");
    {
        AtomicFile file(path);
        std::FILE* out = file.Open("w");
        ASSERT_NE(out, nullptr);
        std::fprintf(out, "half a chart");
        // While the new file is being written, readers still see the old one.
        EXPECT_EQ(dir.Read("chart.cht"), "good");
    }
    EXPECT_EQ(dir.Read("chart.cht"), "good");
    EXPECT_EQ(Listing(dir), std::vector<std::string> { "chart.cht" });

    AtomicFile file(path);
    ASSERT_NE(file.Open(), nullptr);
    std::fputs("dropped", file.File());
    file.Abandon();
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(dir.Read("chart.cht"), "good");
}

TEST(AtomicFile, KeepsThePermissionsOfTheFileItReplaces)
{
    testsupport::TempDir dir;
    std::string path = dir.Write("private.kvp", "x");
    chmod(path.c_str(), 0640);
    ASSERT_TRUE(WriteFileAtomically(path, "y"));
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 0777, 0640u);
}

TEST(AtomicFile, FailuresReportFalseAndLeaveNoTemporaryFile)
{
    testsupport::TempDir dir;
    EXPECT_FALSE(WriteFileAtomically(dir.File("missing/file.txt"), "x"));
    EXPECT_FALSE(WriteFileAtomically("", "x"));
    EXPECT_FALSE(WriteFileAtomically(dir.File("folder/"), "x"));

    // A folder in the target's place cannot be replaced by a file.
    std::filesystem::create_directory(dir.Path() / "taken");
    std::filesystem::create_directory(dir.Path() / "taken" / "inside");
    EXPECT_FALSE(WriteFileAtomically(dir.File("taken"), "x"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "taken" / "inside"));
    EXPECT_EQ(Listing(dir), std::vector<std::string> { "taken" });
}

TEST(AtomicFile, TemporaryNamesAreTheTargetsWithSixLettersOrDigits)
{
    const struct {
        const char* name;
        bool temporary;
    } cases[] = {
        { "NewPortfolio.kvp.tmp-a1B2c3", true },
        { "ABC.csv.new.tmp-XXXXXX", true },
        { "NewPortfolio.kvp", false },
        { ".tmp-abcdef", false }, // no target name
        { "notes.tmp-abcde", false },
        { "notes.tmp-abcdefg", false },
        { "notes.tmp-abc_de", false },
        { "notes.TMP-abcdef", false },
        { "notes.tmp", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAtomicFileTemporaryName(c.name), c.temporary) << c.name;
}

// A save killed before its rename leaves its temporary file; the next save in
// the folder (or a run's clearing, RemoveStaleTemporaryFiles) removes it at
// once, however fresh: a live save holds its file locked from before it has a
// name. Never a file of another name, one a live save holds, or another user's.
TEST(AtomicFile, TheNextSaveInAFolderRemovesOnlyTheLeftoversOfKilledSaves)
{
    testsupport::TempDir dir;
    // Two saves killed before their rename, in a real process: one with bytes
    // written, one before its first byte reached the file.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFile written(dir.File("NewPortfolio.kvp"));
        AtomicFile begun(dir.File("Growth.kvp"));
        std::FILE* out = written.Open("wb");
        _exit(out != nullptr && std::fputs("half a portfolio", out) >= 0 && std::fflush(out) == 0
                    && begun.Open("wb") != nullptr
                ? 0
                : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::string> names = Listing(dir);
    ASSERT_EQ(names.size(), 2u);
    for (const std::string& name : names)
        ASSERT_TRUE(IsAtomicFileTemporaryName(name)) << name;
    // A history download killed a moment ago.
    dir.Write("ABC.csv.new.tmp-Q7w2Zx", "1,2");
    // Not ours by name.
    const std::string other = dir.Write("notes.tmp-1234567", "kept");
    Age(other);
    // A save still running elsewhere holds its lock.
    const std::string running = dir.Write("Running.kvp.tmp-r1r2r3", "kept");
    Age(running);
    const int held = open(running.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    std::vector<std::string> kept { "Growth.kvp", "Running.kvp.tmp-r1r2r3", "notes.tmp-1234567" };
    // Another user's file is none of ours (only the system's manager can make one here).
    const std::string anothers = dir.Write("Theirs.kvp.tmp-t1t2t3", "kept");
    Age(anothers);
    if (chown(anothers.c_str(), getuid() + 1, static_cast<gid_t>(-1)) == 0)
        kept.push_back("Theirs.kvp.tmp-t1t2t3");
    else
        std::filesystem::remove(anothers);
    std::sort(kept.begin(), kept.end());

    ASSERT_TRUE(WriteFileAtomically(dir.File("Growth.kvp"), "whole"));
    EXPECT_EQ(Listing(dir), kept);
    close(held);
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.Path().string()), 1) << "the lock gone, the leftover is stale";
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.File("no such folder")), 0);
}

// Saves go on while another program clears the folder again and again: none
// of them loses its temporary file to the clearing, not even in the moment it
// is made.
TEST(AtomicFile, ClearingAFolderNeverTakesTheFileOfASaveRunningThere)
{
    testsupport::TempDir dir;
    const pid_t clearer = fork();
    ASSERT_GE(clearer, 0);
    if (clearer == 0) {
        for (;;)
            RemoveStaleTemporaryFiles(dir.Path().string());
    }
    int failed = 0;
    for (int i = 0; i < 500; ++i)
        failed += WriteFileAtomically(dir.File("Growth.kvp"), std::to_string(i)) ? 0 : 1;
    kill(clearer, SIGKILL);
    waitpid(clearer, nullptr, 0);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(dir.Read("Growth.kvp"), "499");
}
