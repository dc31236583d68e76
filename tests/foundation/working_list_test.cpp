#include "foundation/working_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "foundation/data_folder_layout.h"
#include "tests/support/permission_overrides.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A list that an earlier version kept in the data folder itself joins the one
// working list once: its codes the list lacks are added, the list's own lines
// stay as they were, and the old file is kept under another name.
TEST(WorkingList, AnOldListInTheDataFolderJoinsTheWorkingListOnce)
{
    struct Case {
        const char* name;
        const char* working; // null: no working list yet
        const char* old;
        const char* merged;
    };
    const Case cases[] = {
        { "codes the list lacks are appended", "BP.,BP\nQ,A\n", "VOD,Vodafone\nBP.,BP plc\n",
            "BP.,BP\nQ,A\nVOD,Vodafone\n" },
        { "a list without a last line end", "BP.,BP", "TSCO,Tesco\n", "BP.,BP\nTSCO,Tesco\n" },
        { "no working list yet", nullptr, "AAA,Alpha\nBBB,Beta\n", "AAA,Alpha\nBBB,Beta\n" },
        { "nothing new", "AAA,Alpha\n", "AAA,Another name\n", "AAA,Alpha\n" },
        { "an empty old list", "AAA,Alpha\n", "", "AAA,Alpha\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir data;
        const DataFolderLayout layout(data.Path().string());
        if (c.working)
            data.Write("wl/CodeNameList.txt", c.working);
        data.Write("CodeNameList.txt", c.old);

        EXPECT_EQ(PrepareWorkingList(layout.Root()), layout.WorkingListPath());
        EXPECT_EQ(data.Read("wl/CodeNameList.txt"), c.merged);
        EXPECT_FALSE(fs::exists(layout.OldWorkingListPath()));
        EXPECT_EQ(data.Read("CodeNameList.txt_merged"), c.old);

        // Done once: a code removed from the working list since stays removed.
        data.Write("wl/CodeNameList.txt", "ZZZ,Only this\n");
        PrepareWorkingList(layout.Root());
        EXPECT_EQ(data.Read("wl/CodeNameList.txt"), "ZZZ,Only this\n");
    }
}

TEST(WorkingList, AnOldListIsKeptWhereItWasWhenTheWorkingListCannotBeWritten)
{
    testsupport::TempDir data;
    data.Write("wl/CodeNameList.txt", "AAA,Alpha\n");
    data.Write("CodeNameList.txt", "BBB,Beta\n");
    const DataFolderLayout layout(data.Path().string());
    fs::permissions(layout.WorkingListDir(), fs::perms::owner_read | fs::perms::owner_exec);
    {
        testsupport::WithoutPermissionOverrides asUser;
        EXPECT_FALSE(MergeOldWorkingList(
            layout.OldWorkingListPath(), layout.WorkingListPath(), layout.OldWorkingListBackupPath()));
    }
    fs::permissions(layout.WorkingListDir(), fs::perms::owner_all);
    EXPECT_EQ(data.Read("CodeNameList.txt"), "BBB,Beta\n");
    EXPECT_EQ(data.Read("wl/CodeNameList.txt"), "AAA,Alpha\n");
    EXPECT_FALSE(fs::exists(layout.OldWorkingListBackupPath()));
}

// A new data folder gets the list's folder at once, so the first save of the
// list has somewhere to go; the list itself starts as the downloader's copy.
TEST(WorkingList, ANewDataFolderGetsTheListFolderAndTheDownloadersCopy)
{
    testsupport::TempDir data;
    const std::string downloader = DownloaderWritableFolder(true);
    ASSERT_FALSE(downloader.empty());
    const std::string seed = downloader + "/CodeNameList.txt";
    {
        std::ofstream(seed) << "VOD,Vodafone\n";
    }
    const std::string folder = data.File("new data");
    char path[512] = "untouched";
    ASSERT_TRUE(PrepareWorkingList(folder, path, sizeof path));
    EXPECT_EQ(std::string(path), folder + "/wl/CodeNameList.txt");
    EXPECT_EQ(data.Read("new data/wl/CodeNameList.txt"), "VOD,Vodafone\n");
    fs::remove(seed);

    // A buffer one byte short, or no data folder, leaves the buffer as it was.
    char shortBuffer[512] = "untouched";
    EXPECT_FALSE(PrepareWorkingList(folder, shortBuffer, static_cast<int>(std::strlen(path))));
    EXPECT_FALSE(PrepareWorkingList("", shortBuffer, sizeof shortBuffer));
    EXPECT_STREQ(shortBuffer, "untouched");
}

} // namespace
