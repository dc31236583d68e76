#include "foundation/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
