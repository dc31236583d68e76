/*
 * Checks how the downloader settles on a data folder and builds paths inside it. The search goes
 * from a command-line folder to the stored setting, then to the main program's usual folder or the
 * user's pick through a scripted chooser. The chooser and the command-line folder outlast a single
 * test, so TearDown clears both, while tests that depend on the stored setting write or delete it
 * first.
 */
#include "downloader/downloader_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "downloader/main_program.h"
#include "foundation/cdate.h"
#include "foundation/registry_helpers.h"
#include "foundation/usual_data_folder.h"
#include "platform/registry.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

// Answers the data-folder questions from a script.
struct ScriptedChooser : CDataFolderChooser {
    std::vector<std::string> choices; // "" cancels
    bool tryAgain = true;
    int notices = 0;
    int retries = 0;

    void ShowNotFound() override { ++notices; }
    bool Browse(std::string& folder) override
    {
        // A "" stays at the front, so each later Browse cancels too; an empty script also cancels,
        // and folder is left untouched.
        if (choices.empty() || choices.front().empty())
            return false;
        folder = choices.front();
        choices.erase(choices.begin());
        return true;
    }
    bool AskTryAgain() override
    {
        ++retries;
        return tryAgain;
    }
};

class DataFolderTest : public ::testing::Test {
protected:
    // Must be declared before dataHome, whose initializer calls dir.File; members are built in
    // declaration order.
    testsupport::TempDir dir;
    // The downloader's own folder, where the seed list lives, is the test's too.
    testsupport::ScopedEnv dataHome { "XDG_DATA_HOME", dir.File("home").c_str() };
    ScriptedChooser chooser;

    void SetUp() override { SetDataFolderChooser(&chooser); }
    void TearDown() override
    {
        // The chooser is a member of this test, so a pointer left behind would dangle once the
        // test object is gone.
        SetDataFolderChooser(nullptr);
        SetCommandLineDataFolder(nullptr);
    }
    std::string Folder(const std::string& name)
    {
        std::filesystem::create_directories(dir.Path() / name);
        return (dir.Path() / name).string();
    }
};

TEST_F(DataFolderTest, CommandLineThenSettingThenTheUsersChoice)
{
    std::string commandLine = Folder("cmd/data");
    std::string stored = (dir.Path() / "gone" / "data").string(); // not on disk: still used
    std::string chosen = Folder("picked/data");

    SetCommandLineDataFolder(commandLine.c_str());
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MainDataDirectory", stored.c_str());
    EXPECT_EQ(GetKelvaneDataDirectory(), commandLine);
    // A command-line folder that is not on disk is passed over, whereas the stored one is taken
    // without that check.
    SetCommandLineDataFolder((dir.Path() / "missing").string().c_str());
    EXPECT_EQ(GetKelvaneDataDirectory(), stored);

    SetCommandLineDataFolder(nullptr);
    // An empty setting leads to the chooser; a deleted one leads to the main program's folder, as
    // the next test shows.
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MainDataDirectory", "");
    // The first pick is refused and costs one retry, the second is accepted; the notice comes once
    // for the whole search, not once per pick.
    chooser.choices = { Folder("nodatahere"), chosen };
    EXPECT_EQ(GetKelvaneDataDirectory(), chosen);
    EXPECT_EQ(chooser.notices, 1);
    EXPECT_EQ(chooser.retries, 1);
    // The accepted pick is stored as the setting, so it can be found later without asking.
    char saved[512] = {};
    ASSERT_TRUE(GetMainDataDirectoryFromRegistry(saved, sizeof saved));
    EXPECT_EQ(saved, chosen);
}

// Without a setting the downloader takes the folder the main program opens,
// so that its downloads land where they are read.
TEST_F(DataFolderTest, WithoutASettingTheMainProgramsFolderIsTaken)
{
    platform::DeleteRegistryValue(
        platform::RegistryHive::CurrentUser, kKelvaneSettingsKey, "MainDataDirectory");
    const std::string data = dir.File("home/Marrowgate/Kelvane/data");
    const std::string sample = dir.File("home/Marrowgate/Kelvane/sample-data");
    std::filesystem::create_directories(data);
    EXPECT_EQ(GetKelvaneDataDirectory(), data);
    // With both folders on disk, sample-data wins over data.
    std::filesystem::create_directories(sample);
    EXPECT_EQ(GetKelvaneDataDirectory(), sample);
    EXPECT_EQ(GetKelvaneDataDirectory(), UsualDataFolder());
    EXPECT_EQ(chooser.notices, 0);
}

TEST_F(DataFolderTest, CancelledSearchFindsNothing)
{
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MainDataDirectory", "");
    chooser.choices = { "" };
    EXPECT_EQ(GetKelvaneDataDirectory(), "");
    EXPECT_EQ(GetDataTempDirectory(), "");
    char path[512];
    EXPECT_FALSE(GetUpdatesInfoPath(path, sizeof path));
    EXPECT_FALSE(GetWorkingCodeListPath(path, sizeof path));

    // Here a folder is picked but refused, and declining to try again ends the search. The retry
    // count of 1 also shows that the cancelled searches above never asked.
    chooser.choices = { Folder("elsewhere") };
    chooser.tryAgain = false;
    EXPECT_EQ(GetKelvaneDataDirectory(), "");
    EXPECT_EQ(chooser.retries, 1);
}

TEST_F(DataFolderTest, FilesAndFoldersInTheDataFolder)
{
    std::string data = Folder("data");
    SetCommandLineDataFolder(data.c_str());
    char path[512];
    ASSERT_TRUE(GetUpdatesInfoPath(path, sizeof path));
    EXPECT_EQ(std::string(path), data + "/updatesInfo.bin");
    // "/updatesInfo.bin" is 16 characters, so the buffer needs the folder's length plus 17.
    EXPECT_FALSE(GetUpdatesInfoPath(path, static_cast<int>(data.size() + 16))); // no room for the NUL

    // The folder is named day, month, year without separators, and the call itself creates it
    // along with its intraday parent.
    CDate day("14/03/2012");
    ASSERT_TRUE(GetIntradayDirectory(path, sizeof path, &day));
    EXPECT_EQ(std::string(path), data + "/intraday/14032012");
    EXPECT_TRUE(std::filesystem::is_directory(path));

    // Starting from -1 proves that the failing call writes the 0 itself.
    int64_t size = -1;
    EXPECT_FALSE(GetPriceCacheFileSize(&size));
    EXPECT_EQ(size, 0);
    dir.Write("data/kvprices.cache", std::string(1234, 'x'));
    EXPECT_TRUE(GetPriceCacheFileSize(&size));
    EXPECT_EQ(size, 1234);

    // Of three entries one counts: VOD.CSV matches whatever its case, sub.csv is a folder, and
    // 1090114.d has another extension.
    Folder("data/update/pt/sub.csv");
    dir.Write("data/update/pt/VOD.CSV", "x");
    dir.Write("data/update/pt/1090114.d", "x");
    EXPECT_EQ(CountFilesInFolder((data + "/update/pt").c_str(), "*.csv"), 1);
    EXPECT_EQ(CountFilesInFolder(nullptr, "*.csv"), 0);
}

TEST_F(DataFolderTest, WorkingListIsSeededButNeverOverwritten)
{
    std::string data = Folder("data");
    Folder("data/wl");
    SetCommandLineDataFolder(data.c_str());
    // The seed belongs in the downloader's own folder, which dataHome has moved into the test's
    // directory.
    std::string seed = GetPulldockWriteableDirectory(true) + "/CodeNameList.txt";
    ASSERT_FALSE(seed.empty());
    {
        std::FILE* file = std::fopen(seed.c_str(), "w");
        ASSERT_TRUE(file);
        std::fputs("VOD,Vodafone\n", file);
        std::fclose(file);
    }
    // No list exists in wl yet, so asking for its path copies the seed there.
    char path[512];
    ASSERT_TRUE(GetWorkingCodeListPath(path, sizeof path));
    EXPECT_EQ(std::string(path), data + "/wl/CodeNameList.txt");
    EXPECT_EQ(dir.Read("data/wl/CodeNameList.txt"), "VOD,Vodafone\n");

    // The seed still holds VOD, so finding BARC afterwards shows that an existing list is left
    // alone.
    dir.Write("data/wl/CodeNameList.txt", "BARC,Barclays\n");
    ASSERT_TRUE(GetWorkingCodeListPath(path, sizeof path));
    EXPECT_EQ(dir.Read("data/wl/CodeNameList.txt"), "BARC,Barclays\n");
}

TEST(MainProgramQuestions, SilencingKeepsTheOtherBits)
{
    // Silencing adds bits 0x15: 0x102 | 0x15 = 0x117, so 0x100 and 0x002, set beforehand, survive.
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MessageBoxFlags", 0x102);
    SilenceMainProgramQuestions();
    int flags = 0;
    ASSERT_EQ(
        GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MessageBoxFlags", &flags), ERROR_SUCCESS);
    EXPECT_EQ(flags, 0x117);
}

} // namespace
