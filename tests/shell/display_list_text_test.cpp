#include "shell/display_list_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;

TEST(DisplayListTextTest, FirstColumnIsPaddedToTheWidestFirstColumn)
{
    const std::vector<std::string> lines = { "Close\t12.50", "Volume\t1000", "no tab here", "\tempty first" };
    EXPECT_EQ(FirstColumnWidth(lines), 6);
    EXPECT_EQ(DisplayListFileText(lines, 6), "Close  12.50\nVolume 1000\nno tab here\n       empty first\n");
    EXPECT_EQ(DisplayListChartText({ "Close\t12.50", "Volume\t1000\tx" }), "Close 12.50\nVolume 1000 x");
}

TEST(DisplayListTextTest, SavesEveryLineWholeAndReplacesTheOldFile)
{
    TempDir folder;
    const std::string path = folder.Write("list.txt", "old contents\n");
    const std::string longLine(700, 'x');
    std::string error;
    ASSERT_TRUE(SaveDisplayList(path,
        { "Date\t" + longLine,
            "Price\t\xA3"
            "3" },
        &error))
        << error;
    // The pound sign held in code page 1252 is written in UTF-8.
    EXPECT_EQ(folder.Read("list.txt"),
        "Date  " + longLine
            + "\nPrice \xC2\xA3"
              "3\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1)
        << "no temporary file is left";
}

TEST(DisplayListTextTest, AFailedSaveIsReportedAndKeepsNothingHalfWritten)
{
    TempDir folder;
    const std::string path = folder.File("missing/list.txt");
    std::string error;
    EXPECT_FALSE(SaveDisplayList(path, { "a\tb" }, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));
}

} // namespace
