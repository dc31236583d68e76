/*
 * Checks the lists that the main program shares with the downloader: where the working list is and
 * when it is first filled, when the default name table is copied again, and how codes are removed.
 * The fixture points the program at a temporary data directory and then gets the downloader's
 * folder, so each test begins by writing its own lists into one or both.
 */
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "database/downloader_folders.h"
#include "foundation/data_folder_layout.h"
#include "foundation/install_region.h"
#include "pricedata/price_data_library.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class DownloaderFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SetDataDirectory(m_data.Path().c_str()));
        m_downloader = DownloaderWritableFolder(true);
        // Fatal checks, because the tests write straight into this folder and a stream does not
        // create a missing one.
        ASSERT_FALSE(m_downloader.empty());
        ASSERT_TRUE(fs::is_directory(m_downloader));
    }
    // Takes the lists written here with it, so that one test's CodeNameList.txt is not copied by
    // the next.
    void TearDown() override { fs::remove_all(m_downloader); }

    testsupport::TempDir m_data;
    std::string m_downloader;
};

std::string ReadAll(const std::string& path)
{
    // Binary, so line ends are compared byte for byte. A missing file reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// The main program's working list is the downloader's: {data}/wl/CodeNameList.txt.
TEST_F(DownloaderFoldersTest, WorkingListIsTheDownloadersAndCopiedFromItsFolderOnlyWhenMissing)
{
    EXPECT_EQ(fs::path(m_downloader).filename(), "Pulldock");
    // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
    // closed before the next call reads it.
    std::ofstream(m_downloader + "/CodeNameList.txt") << "AAA,Alpha\n";
    char path[512];
    ASSERT_TRUE(GetWorkingCodeListPath(path, sizeof path));
    EXPECT_EQ(std::string(path), m_data.File("wl/CodeNameList.txt"));
    EXPECT_EQ(ReadAll(path), "AAA,Alpha\n");

    // The downloader's copy changes, but the working list already exists and must keep AAA;
    // copying again would lose edits made to it.
    std::ofstream(m_downloader + "/CodeNameList.txt") << "BBB,Beta\n";
    ASSERT_TRUE(GetWorkingCodeListPath(path, sizeof path));
    EXPECT_EQ(ReadAll(path), "AAA,Alpha\n");

    // A buffer one byte short is left as it was.
    int needed = static_cast<int>(std::strlen(path)) + 1;
    char shortBuffer[512] = "untouched";
    EXPECT_FALSE(GetWorkingCodeListPath(shortBuffer, needed - 1));
    EXPECT_STREQ(shortBuffer, "untouched");
    EXPECT_TRUE(GetWorkingCodeListPath(shortBuffer, needed));
}

TEST_F(DownloaderFoldersTest, DefaultNameTableIsRefreshedOnceADay)
{
    const std::string master = DownloaderMasterListPath();
    EXPECT_EQ(master, m_downloader + "/" + GetMasterSecuritiesListFileName());
    EXPECT_FALSE(RefreshDefaultNameTable()); // no master list yet

    std::ofstream(master) << "AAA,Alpha\n";
    EXPECT_TRUE(RefreshDefaultNameTable());
    std::string target = m_data.File("update/nt/kvdefaultnt.csv");
    EXPECT_EQ(ReadAll(target), "AAA,Alpha\n");
    std::ofstream(master) << "AAA,Alpha\nBBB,Beta\n";
    // The master list has grown, yet the copy made a moment ago still counts as today's, so false
    // means that nothing was copied.
    EXPECT_FALSE(RefreshDefaultNameTable());
    EXPECT_EQ(ReadAll(target), "AAA,Alpha\n");

    // Yesterday's copy is replaced.
    fs::last_write_time(target, fs::last_write_time(target) - std::chrono::hours(48));
    // Going back 48 hours puts the copy on an earlier date whatever the time of day the test runs.
    EXPECT_TRUE(RefreshDefaultNameTable());
    EXPECT_EQ(ReadAll(target), "AAA,Alpha\nBBB,Beta\n");
}

// A security deleted "from the working list as well" is in no list after: the
// one working list loses it, and so does a list an earlier version kept.
TEST_F(DownloaderFoldersTest, ADeleteFromTheWorkingListLeavesTheCodeInNoList)
{
    std::filesystem::create_directories(m_data.File("wl"));
    std::ofstream(m_data.File("wl/CodeNameList.txt")) << "AMH,Amberlyn Holdings\nBBB,Beta\n";
    std::ofstream(m_data.File("CodeNameList.txt")) << "OLD,Old Company\nAMH,Amberlyn Holdings\n";
    // AMH goes from both files, then what is left of the older one is added after the working
    // list's own lines: BBB, then OLD. The empty code matches no line.
    ASSERT_TRUE(RemoveFromWorkingList({ "AMH", "" }));
    EXPECT_EQ(ReadAll(m_data.File("wl/CodeNameList.txt")), "BBB,Beta\nOLD,Old Company\n");
    EXPECT_FALSE(fs::exists(m_data.File("CodeNameList.txt")));
    // Nothing listed: nothing written.
    EXPECT_TRUE(RemoveFromWorkingList({ "NONE" }));
    EXPECT_EQ(ReadAll(m_data.File("wl/CodeNameList.txt")), "BBB,Beta\nOLD,Old Company\n");
}
