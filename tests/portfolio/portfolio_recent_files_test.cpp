// The ten recent portfolio files in the settings: a file opened again moves to
// the top, a new one pushes the tenth out, and only files that exist are listed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "portfolio/portfolio_recent_files.h"
#include "pricedata/price_data_library.h"
#include "tests/support/temp_dir.h"

namespace {

namespace recent = portfolio_recent_files;

// Both folders belong to the fixture, so each test gets a list and a set of files of its own.
// SetUp asserts, so a test body does not run against another data folder's list.
class PortfolioRecentFilesTest : public ::testing::Test {
protected:
    // The list is the data folder's.
    void SetUp() override { ASSERT_TRUE(SetDataDirectory(m_data.Path().c_str())); }
    std::string Make(const std::string& name)
    {
        const std::string path = m_dir.File(name);
        // The unnamed stream closes at the end of the statement, so the file is on disk before its
        // path is returned.
        std::ofstream(path) << "x";
        return path;
    }
    testsupport::TempDir m_dir;
    testsupport::TempDir m_data;
};

TEST_F(PortfolioRecentFilesTest, AFileOpenedAgainMovesToTheTopAndTheOthersShiftDown)
{
    std::vector<std::string> files;
    for (int i = 1; i <= 5; ++i)
        files.push_back(Make("p" + std::to_string(i) + ".kvp"));
    // Added from p5 back to p1, so p1 is the newest and the list reads in the order of the vector.
    for (auto it = files.rbegin(); it != files.rend(); ++it)
        recent::Add(*it);
    ASSERT_EQ(recent::ExistingFiles(), files);
    // p4 goes from fourth place to the top; p1 to p3 move down one and p5 stays last, with no
    // second entry for p4.
    recent::Add(files[3]);
    EXPECT_EQ(recent::ExistingFiles(), (std::vector<std::string> { files[3], files[0], files[1], files[2], files[4] }));
    recent::MoveToTop(files[4]);
    EXPECT_EQ(recent::ExistingFiles()[0], files[4]);
}

TEST_F(PortfolioRecentFilesTest, TheEleventhFileDropsTheOldestAndMissingFilesAreNotListed)
{
    std::vector<std::string> files;
    for (int i = 1; i <= 11; ++i) {
        files.push_back(Make("p" + std::to_string(i) + ".kvp"));
        recent::Add(files.back());
    }
    // After eleven additions the list runs from p11 down to p2, and p1 has dropped out.
    std::vector<std::string> listed = recent::ExistingFiles();
    ASSERT_EQ(listed.size(), 10u);
    EXPECT_EQ(listed.front(), files[10]);
    EXPECT_EQ(listed.back(), files[1]);
    std::filesystem::remove(files[5]);
    listed = recent::ExistingFiles();
    EXPECT_EQ(listed.size(), 9u);
    EXPECT_EQ(std::find(listed.begin(), listed.end(), files[5]), listed.end());
    // The path is added without a file behind it, so p11 still heads the list.
    recent::Add(m_dir.File("never-made.kvp"));
    EXPECT_EQ(recent::ExistingFiles().front(), files[10]);
}

} // namespace
