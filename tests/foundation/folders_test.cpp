/*
 * Exercises the choice and creation of the per-user writable folder, the path-cutting helpers and
 * the lookup of a module's folder. The fixture redirects XDG_DATA_HOME to a temporary folder and
 * routes error messages into shownMessages, so a test can check both what appears on disk and what
 * the user would be told. The subfolder name, the message sink and the environment belong to the
 * whole process, which is why SetUp sets the name and sink afresh. Buffer sizes count the
 * terminator, so a buffer exactly as long as the path is refused.
 */
#include "foundation/folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/error_message_sink.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Lives at file level because CaptureMessage is a plain function with no fixture to write to.
std::vector<std::string> shownMessages;

void CaptureMessage(const char* title, const char* text)
{
    shownMessages.push_back(std::string(title) + "|" + text);
}

// Points the user's data folder at a fresh place and captures the messages shown.
class WritableFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetWriteableKelvaneSubfolderName("Kelvane");
        shownMessages.clear();
        SetErrorMessageSink(CaptureMessage);
    }
    void TearDown() override { SetErrorMessageSink(nullptr); }

    // With an empty name the result ends in a slash, which is why "data/temp" is appended to
    // Expected("") without one.
    std::string Expected(const char* name) const { return (m_data.Path() / "Marrowgate" / name).string(); }

    // Must stay declared before m_dataHome, whose initializer reads its path. Members are
    // destroyed in reverse order, so the folder outlives the environment override.
    testsupport::TempDir m_data;
    testsupport::ScopedEnv m_dataHome { "XDG_DATA_HOME", m_data.Path().c_str() };
};

} // namespace

TEST(SubfolderName, BothSettersSetTheOneNameCutTo59Characters)
{
    SetStoredApplicationName("Kelvane");
    SetWriteableKelvaneSubfolderName("Pulldock");
    EXPECT_STREQ(GetWriteableSubfolderName(), "Pulldock");
    SetStoredApplicationName(std::string(70, 'n').c_str());
    EXPECT_EQ(std::string(GetWriteableSubfolderName()), std::string(59, 'n'));
}

TEST_F(WritableFolder, IsMadeOnlyWhenAsked)
{
    char folder[512] = "unchanged";
    bool made = true;
    EXPECT_FALSE(GetCurrentUserApplicationWriteableDirectory(folder, sizeof folder, false, &made));
    EXPECT_FALSE(made);
    EXPECT_FALSE(fs::exists(Expected("Kelvane")));

    EXPECT_TRUE(GetCurrentUserApplicationWriteableDirectory(folder, sizeof folder, true, &made));
    EXPECT_TRUE(made);
    EXPECT_EQ(std::string(folder), Expected("Kelvane"));
    EXPECT_TRUE(fs::is_directory(Expected("Kelvane")));

    // Asking without creation now succeeds because the folder exists, and the made flag may be
    // null.
    EXPECT_TRUE(GetCurrentUserApplicationWriteableDirectory(folder, sizeof folder, false, nullptr));
    EXPECT_TRUE(shownMessages.empty());
}

TEST_F(WritableFolder, FailuresTellTheUser)
{
    std::string base = (m_data.Path() / "Marrowgate").string();
    std::string problem = "Error|There is a problem creating a writeable application folder under " + base;
    auto shown = [](const std::string& start) {
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // prefix test. Exactly one message must have been shown.
        return shownMessages.size() == 1 && shownMessages[0].rfind(start, 0) == 0;
    };

    std::vector<char> small(base.size() + 3); // too short for "/Kelvane"
    EXPECT_FALSE(GetCurrentUserApplicationWriteableDirectory(small.data(), small.size(), true, nullptr));
    EXPECT_TRUE(shown(problem + " (directory specification is too long)."))
        << ::testing::PrintToString(shownMessages);

    // A file where the maker's folder should be.
    shownMessages.clear();
    m_data.Write("Marrowgate", "in the way");
    char folder[512];
    EXPECT_FALSE(GetCurrentUserApplicationWriteableDirectory(folder, sizeof folder, true, nullptr));
    EXPECT_TRUE(shown(problem + "\nThis may cause")) << ::testing::PrintToString(shownMessages);

    shownMessages.clear();
    unsetenv("XDG_DATA_HOME");
    // Copied, because the pointer from getenv may not survive unsetenv.
    std::string home = std::getenv("HOME");
    unsetenv("HOME");
    EXPECT_FALSE(GetCurrentUserApplicationWriteableDirectory(folder, sizeof folder, true, nullptr));
    setenv("HOME", home.c_str(), 1);
    EXPECT_TRUE(shown("Error|Error, there is a problem obtaining the writeable application folder."));
}

TEST_F(WritableFolder, DataTempFolderDropsATrailingDownloaderFolder)
{
    // The folder name is dropped for "Pulldock" and "pulldock" but kept for "PULLDOCK", so the
    // match does not ignore case altogether. Where it is dropped, data/temp lies directly under
    // the maker's folder.
    struct Case {
        const char* subfolder;
        std::string expected;
    } cases[] = {
        { "Kelvane", Expected("Kelvane") + "/data/temp" },
        { "Pulldock", Expected("") + "data/temp" },
        { "pulldock", Expected("") + "data/temp" },
        { "PULLDOCK", Expected("PULLDOCK") + "/data/temp" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subfolder);
        SetWriteableKelvaneSubfolderName(c.subfolder);
        char folder[512] = "";
        EXPECT_FALSE(GetKelvaneDataTempDirectory(folder, sizeof folder)); // not made yet
        ASSERT_TRUE(GetCurrentUserApplicationWriteableDirectory(folder, sizeof folder, true, nullptr));
        ASSERT_TRUE(GetKelvaneDataTempDirectory(folder, sizeof folder));
        EXPECT_EQ(std::string(folder), c.expected);
        // A size equal to the text length leaves no room for the terminator.
        EXPECT_FALSE(GetKelvaneDataTempDirectory(folder, static_cast<int>(c.expected.size())));
        // Removes the tree so that the next case finds nothing made, as its first check needs.
        fs::remove_all(m_data.Path() / "Marrowgate");
    }
}

TEST(Folders, StripFilenameFromPath)
{
    struct Case {
        const char* path;
        const char* folder;
        // Index of the separator where the path is cut: in "/x/y.exe" it is 2. Zero is returned
        // both for no separator and for one at the start, and both leave an empty string.
        int position;
    } cases[] = { { "/x/y.exe", "/x", 2 }, { "y.exe", "", 0 }, { "/y.exe", "", 0 }, { "a/b/", "a/b", 3 } };
    for (const Case& c : cases) {
        char path[64];
        std::strcpy(path, c.path);
        EXPECT_EQ(StripFilenameFromPath(path), c.position) << c.path;
        EXPECT_STREQ(path, c.folder) << c.path;
    }
}

// Level n keeps the path up to separator number n, counted from zero, or the whole path when it
// has just n separators. In "C:/a/b" the separators are at 2 and 4, so level 0 ends at 2, level 1
// at 4, level 2 is the whole and level 3 does not exist. An empty result counts as a failure.
TEST(Folders, GetDirectoryLevel)
{
    struct Case {
        const char* path;
        int level;
        int size;
        const char* expected; // null: false
    } cases[] = {
        { "C:/a/b", 0, 512, "C:" },
        { "C:/a/b", 1, 512, "C:/a" },
        { "C:/a/b", 2, 512, "C:/a/b" },
        { "C:/a/b", 3, 512, nullptr },
        { "/a/b", 0, 512, nullptr }, // the empty part before the root's '/'
        { "/a/b", 1, 512, "/a" },
        { "/a/b", 2, 512, "/a/b" },
        { "/a/b", 1, 3, "/a" }, // just fits with its terminator
        { "/a/b", 1, 2, nullptr },
        { "/a/b", -1, 512, nullptr },
        { "", 0, 512, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " level " + std::to_string(c.level));
        char buffer[512] = "kept";
        bool found = GetDirectoryLevel(c.path, c.level, buffer, c.size);
        EXPECT_EQ(found, c.expected != nullptr);
        if (c.expected != nullptr) {
            EXPECT_STREQ(buffer, c.expected);
        }
    }
    char buffer[8];
    EXPECT_FALSE(GetDirectoryLevel(nullptr, 0, buffer, sizeof buffer));
    EXPECT_FALSE(GetDirectoryLevel("a/b", 0, nullptr, 8));
}

TEST(Folders, MakeDirectoryMakesEveryMissingLevel)
{
    testsupport::TempDir dir;
    std::string top = dir.File("a");
    EXPECT_EQ(MakeDirectory(top.c_str()), 0); // one mkdir did it
    EXPECT_EQ(MakeDirectory(top.c_str()), -1); // already there
    std::string deep = top + "/b/c/";
    // A result of -1 does not mean the folder is missing: 0 is returned when a single mkdir
    // sufficed, so a caller must look at the disk to tell.
    EXPECT_EQ(MakeDirectory(deep.c_str()), -1); // made level by level
    EXPECT_TRUE(fs::is_directory(top + "/b/c"));

    dir.Write("file", "x");
    // A plain file in the middle of the path stops the making at that level.
    EXPECT_EQ(MakeDirectory(dir.File("file/sub").c_str()), -1);
    EXPECT_FALSE(fs::exists(dir.File("file/sub")));
    EXPECT_EQ(MakeDirectory(nullptr), -1);
    EXPECT_EQ(MakeDirectory(std::string(600, 'x').c_str()), -1);
}

TEST(Folders, ModuleDirectoryOfThisProgramAndOfALoadedLibrary)
{
    // The kernel's link to the running executable gives an answer that does not depend on the
    // function being checked.
    std::string own = fs::read_symlink("/proc/self/exe").parent_path().string();
    char folder[512];
    EXPECT_EQ(GetModuleDirectory(nullptr, folder, sizeof folder), static_cast<int>(own.size()));
    EXPECT_EQ(std::string(folder), own);
    EXPECT_TRUE(GetApplicationSoftwareDirectory(folder, sizeof folder));

    // One byte short, as the terminator needs its own place.
    std::vector<char> small(own.size());
    EXPECT_EQ(GetModuleDirectory(nullptr, small.data(), static_cast<int>(small.size())), 0);
    EXPECT_EQ(GetModuleDirectory(nullptr, folder, 1), 0);
    EXPECT_EQ(GetModuleDirectory(nullptr, nullptr, 512), 0);

    EXPECT_GT(GetModuleDirectory("libc.so.6", folder, sizeof folder), 0);
    EXPECT_TRUE(fs::exists(std::string(folder) + "/libc.so.6"));
    EXPECT_EQ(GetModuleDirectory("not-loaded.so", folder, sizeof folder), 0);
}
