// Each data folder keeps its own recent portfolio files (and last portfolio),
// so that a main program on another folder never lists, checks or reopens
// them; the one list of earlier versions still counts for the folder its files
// are of.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/data_folder_layout.h"
#include "foundation/registry_helpers.h"
#include "platform/registry.h"
#include "pricedata/price_data_library.h"
#include "shell/folder_path_setting.h"
#include "shell/settings_helpers.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class FolderPathSettingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::DeleteRegistryKey(platform::RegistryHive::CurrentUser, kKelvaneSettingsKey);
        // Folders as the programs find them: each with its price database.
        for (const std::string& folder : { A(), B(), C() }) {
            fs::create_directories(folder + "/portfolios");
            std::ofstream(DataFolderLayout(folder).PriceCachePath()) << "prices";
        }
    }
    std::string A() const { return m_root.File("a"); }
    std::string B() const { return m_root.File("b"); }
    std::string C() const { return m_root.File("c"); }

    // The recent list of the folder served, empty places left out.
    static std::vector<std::string> ListOf(const std::string& folder)
    {
        EXPECT_TRUE(SetDataDirectory(folder.c_str()));
        std::vector<std::string> files = GetRecentPortfolioFiles();
        EXPECT_EQ(files.size(), 10u);
        std::erase(files, std::string());
        return files;
    }
    static void StoreEarlier(int n, const std::string& path)
    {
        SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, ("RecentUsedPortfolioFile" + std::to_string(n)).c_str(),
            path.c_str());
    }

    testsupport::TempDir m_root;
};

TEST_F(FolderPathSettingTest, EachDataFolderKeepsItsOwnRecentList)
{
    const std::vector<std::string> ofA { A() + "/portfolios/one.kvp", "/elsewhere/opened on a.kvp" };
    ASSERT_TRUE(SetDataDirectory(A().c_str()));
    ASSERT_TRUE(SetRecentPortfolioFiles(ofA));
    EXPECT_EQ(ListOf(B()), std::vector<std::string>());
    ASSERT_TRUE(SetRecentPortfolioFiles({ B() + "/portfolios/two.kvp" }));

    EXPECT_EQ(ListOf(A()), ofA);
    EXPECT_EQ(ListOf(B()), std::vector<std::string> { B() + "/portfolios/two.kvp" });
    EXPECT_EQ(ListOf(B() + "/../b/"), std::vector<std::string> { B() + "/portfolios/two.kvp" })
        << "every spelling of a folder is one";

    // A shorter list empties the places after it; an eleventh file is not kept.
    ASSERT_TRUE(SetDataDirectory(A().c_str()));
    std::vector<std::string> eleven;
    for (int n = 1; n <= 11; ++n)
        eleven.push_back("/p/" + std::to_string(n) + ".kvp");
    ASSERT_TRUE(SetRecentPortfolioFiles(eleven));
    ASSERT_TRUE(SetRecentPortfolioFiles({ "/p/x.kvp" }));
    EXPECT_EQ(ListOf(A()), std::vector<std::string> { "/p/x.kvp" });
    ASSERT_TRUE(SetRecentPortfolioFiles(eleven));
    eleven.pop_back();
    EXPECT_EQ(ListOf(A()), eleven);
}

// The one list of earlier versions: a file in a data folder is that folder's;
// a file in no data folder is the main data folder's, the folder that list
// was emptied for when it changed.
TEST_F(FolderPathSettingTest, TheEarlierListCountsForTheFolderOfEachFile)
{
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MainDataDirectory", A().c_str());
    const std::string inA = A() + "/portfolios/a.kvp";
    const std::string inB = B() + "/portfolios/b.kvp";
    const std::string outside = m_root.File("documents/mine.kvp");
    const std::string inAsSubfolder = A() + "/my portfolios/old.kvp";
    StoreEarlier(1, inB);
    StoreEarlier(2, inA);
    StoreEarlier(4, outside);
    StoreEarlier(5, inAsSubfolder);
    StoreEarlier(6, B() + "/../a/portfolios/linked.kvp");

    struct Case {
        const char* folder;
        std::string served;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        { "the main folder", A(), { inA, outside, inAsSubfolder, B() + "/../a/portfolios/linked.kvp" } },
        { "another folder", B(), { inB } },
        { "a folder of none of them", C(), {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListOf(c.served), c.listed) << c.folder;

    ASSERT_TRUE(SetDataDirectory(C().c_str()));
    char place[512] = "x";
    EXPECT_EQ(GetRecentPortfolioFile(1, place, sizeof place), 0) << "B's file is not C's first";
    ASSERT_TRUE(SetDataDirectory(B().c_str()));
    EXPECT_EQ(GetRecentPortfolioFile(1, place, sizeof place), static_cast<int>(inB.size()));

    // Once the folder has a list of its own, the earlier one gives it nothing more.
    ASSERT_TRUE(SetDataDirectory(A().c_str()));
    ASSERT_TRUE(SetRecentPortfolioFiles({ inA }));
    EXPECT_EQ(ListOf(A()), std::vector<std::string> { inA });
    EXPECT_EQ(ListOf(B()), std::vector<std::string> { inB });
}

// The last portfolio follows the same rule through the same setting.
TEST_F(FolderPathSettingTest, OneValuePerFolderFallsBackToTheEarlierOneOfItsFolder)
{
    const CFolderPathSetting last("Last Portfolio Files", "PortfolioManagerLastPortfolioFile");
    const std::string outside = m_root.File("documents/mine.kvp");
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PortfolioManagerLastPortfolioFile", outside.c_str());
    ASSERT_TRUE(SetDataDirectory(A().c_str()));
    EXPECT_EQ(last.Read(), "") << "A is not the main data folder";
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MainDataDirectory", (A() + "/").c_str());
    EXPECT_EQ(last.Read(), outside);
    EXPECT_FALSE(last.Own());

    ASSERT_TRUE(last.Write(A() + "/portfolios/own.kvp"));
    EXPECT_EQ(last.Read(), A() + "/portfolios/own.kvp");
    ASSERT_TRUE(SetDataDirectory(B().c_str()));
    EXPECT_EQ(last.Read(), "");
    EXPECT_EQ(last.Shared(), "");
}

} // namespace
