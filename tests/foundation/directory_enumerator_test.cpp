/*
 * Checks CDirectoryEnumerator, which hands back the entries of one folder that match a wildcard
 * pattern, one path per call until it returns false. The name and kind queries describe the entry
 * handed back last, so they follow a successful call. The matching rules are also tested directly
 * through MatchesFilePattern. Real files in temporary folders supply the entries.
 */
#include "foundation/directory_enumerator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

// Drains the walk from wherever it stands. The size is both the buffer's length and the limit
// passed on, so a small one exercises paths that do not fit.
std::vector<std::string> AllPaths(CDirectoryEnumerator& walk, int size = 512)
{
    std::vector<std::string> paths;
    std::vector<char> buffer(size);
    while (walk.GetNextFilePath(buffer.data(), size))
        paths.push_back(buffer.data());
    return paths;
}

} // namespace

TEST(DirectoryEnumerator, MatchingFilesInNameOrderThenFalse)
{
    testsupport::TempDir dir;
    // Created out of order and in mixed case: a byte-wise sort would put B.Csv first, but it must
    // come between a.csv and c.CSV. The name "csv" has no dot and so does not match.
    for (const char* name : { "c.CSV", "a.csv", "d.txt", "B.Csv", "csv" })
        dir.Write(name, "x");
    std::string folder = dir.Path().string();
    CDirectoryEnumerator walk(folder.c_str(), "*.CSV");
    EXPECT_EQ(AllPaths(walk),
        (std::vector<std::string> { folder + "/a.csv", folder + "/B.Csv", folder + "/c.CSV" }));
    char buffer[512];
    // A finished walk stays finished.
    EXPECT_FALSE(walk.GetNextFilePath(buffer, sizeof buffer));

    // A slash already ending the folder must not be doubled in the paths.
    CDirectoryEnumerator slash((folder + "/").c_str(), "d.*");
    EXPECT_EQ(AllPaths(slash), std::vector<std::string> { folder + "/d.txt" });
}

TEST(DirectoryEnumerator, NothingToHandBack)
{
    testsupport::TempDir dir;
    dir.Write("a.txt", "x");
    std::string folder = dir.Path().string();
    char buffer[512];
    CDirectoryEnumerator none(folder.c_str(), "*.m");
    EXPECT_FALSE(none.GetNextFilePath(buffer, sizeof buffer));
    // With nothing handed back there is no current entry to describe.
    EXPECT_FALSE(none.IsDirectory());
    EXPECT_FALSE(none.GetFileName(buffer, sizeof buffer));
    // A missing folder behaves as one without matches; the first call simply returns false.
    CDirectoryEnumerator missing(dir.File("nowhere").c_str(), "*");
    EXPECT_FALSE(missing.GetNextFilePath(buffer, sizeof buffer));
    CDirectoryEnumerator noPattern(folder.c_str(), nullptr);
    EXPECT_FALSE(noPattern.GetNextFilePath(buffer, sizeof buffer));
    CDirectoryEnumerator noFolder(nullptr, "*");
    EXPECT_FALSE(noFolder.GetNextFilePath(buffer, sizeof buffer));
}

TEST(DirectoryEnumerator, CurrentEntryNameAndKind)
{
    testsupport::TempDir dir;
    dir.Write("file.kvp", "x");
    std::filesystem::create_directory(dir.Path() / "sub");
    std::string folder = dir.Path().string();
    // This pattern also takes names without a dot, such as "sub".
    CDirectoryEnumerator walk(folder.c_str(), "*.*");
    std::vector<std::string> seen;
    char path[512], name[64];
    while (walk.GetNextFilePath(path, sizeof path)) {
        ASSERT_TRUE(walk.GetFileName(name, sizeof name));
        EXPECT_EQ(std::string(path), folder + "/" + name);
        seen.push_back(std::string(name) + (walk.IsDirectory() ? "/" : ""));
    }
    // The folder's own entries come too, as the callers expect and skip.
    EXPECT_EQ(seen, (std::vector<std::string> { "./", "../", "file.kvp", "sub/" }));
    EXPECT_FALSE(walk.GetFileName(name, 3));
}

// A path too long for the buffer is passed over, never handed back as the previous one.
TEST(DirectoryEnumerator, PathTooLongIsSkipped)
{
    testsupport::TempDir dir;
    for (const char* name : { "a.txt", "b-with-a-long-name.txt", "c.txt" })
        dir.Write(name, "x");
    std::string folder = dir.Path().string();
    CDirectoryEnumerator walk(folder.c_str(), "*.txt");
    int size = static_cast<int>(folder.size() + 7); // "/a.txt" and its terminator
    EXPECT_EQ(AllPaths(walk, size), (std::vector<std::string> { folder + "/a.txt", folder + "/c.txt" }));
}

TEST(DirectoryEnumerator, PatternMatching)
{
    // Matching ignores ASCII case and must use up the whole name, so "*b" rejects "abc". A
    // question mark needs exactly one character: "a?" takes "ab" but not "a". A final ".*" may
    // match nothing, which lets "READ*.*" accept "README".
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        { "data.CSV", "*.csv", true },
        { "data.csvx", "*.csv", false },
        { "README", "*.*", true },
        { "README", "READ*.*", true },
        { "a.b.m", "*.m", true },
        { "ab", "a?", true },
        { "a", "a?", false },
        { "abc", "*b", false },
        { "aXbXc", "a*b*c", true },
        { "", "*", true },
        { "x", "", false },
        { "\xC9t\xE9", "\xC9t\xE9", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesFilePattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
    EXPECT_FALSE(MatchesFilePattern(nullptr, "*"));
}
