/*
 * Checks how tab-separated lines become padded rows, text for a chart and a saved file.
 * ColumnWidths measures the columns, and the rows are laid out on those widths so that values
 * start under their headings. Saving is tested against real temporary folders, both when it
 * succeeds and when it cannot.
 */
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
    // A line's last field is not measured, as nothing follows it to line up. Only "Close",
    // "Volume" and the empty field count here, giving 6; the longer "no tab here" does not.
    EXPECT_EQ(ColumnWidths(lines), std::vector<int> { 6 });
    // Each first field is padded to 6 and followed by one space, so an empty one becomes seven
    // spaces. The chart text below does no padding and turns each tab into a single space.
    EXPECT_EQ(DisplayListFileText(lines), "Close  12.50\nVolume 1000\nno tab here\n       empty first\n");
    EXPECT_EQ(DisplayListChartText({ "Close\t12.50", "Volume\t1000\tx" }), "Close 12.50\nVolume 1000 x");
}

// A curve's closing prices with its open, high and low: every column starts
// where its heading does, however long the values before it, and lines of
// fewer columns (a description, a curve without prices) take the same places.
TEST(DisplayListTextTest, EveryColumnLinesUpUnderItsHeading)
{
    const std::vector<std::string> lines = {
        "Num \tDate \tClose \t \tDiff \tOpen \tHigh \tLow",
        "12 \t01/05/2011 \t1234.5678\t+ \t1022.5678 \t1200.0000\t1300.2500 \t1190.3000",
        "3 \t01/04/2011 \t9.5000   \t-\t0.5000 \t10.0000  \t10.0000 \t9.0000",
        "Lower band",
        "1 \t01/03/2011 \t1.0000   \t+ \t0.0000",
    };
    // Blanks inside a field count towards its width: "Num " is 4 and "01/05/2011 " is 11. Date
    // therefore starts at 4 + 1 = 5 and Close at 5 + 11 + 1 = 17.
    EXPECT_EQ(ColumnWidths(lines), (std::vector<int> { 4, 11, 9, 2, 10, 9, 10 }));
    const std::vector<std::string> rows = DisplayListRows(lines);
    EXPECT_EQ(rows, (std::vector<std::string> {
                        "Num  Date        Close        Diff       Open      High       Low",
                        "12   01/05/2011  1234.5678 +  1022.5678  1200.0000 1300.2500  1190.3000",
                        "3    01/04/2011  9.5000    -  0.5000     10.0000   10.0000    9.0000",
                        "Lower band",
                        "1    01/03/2011  1.0000    +  0.0000",
                    }));
    // Num is left out because it starts at position 0 and has no character before it to check.
    for (const char* heading : { "Date", "Close", "Diff", "Open", "High", "Low" }) {
        const size_t at = rows[0].find(heading);
        EXPECT_NE(rows[1][at], ' ') << heading;
        EXPECT_EQ(rows[1][at - 1], ' ') << heading;
    }
}

TEST(DisplayListTextTest, SavesEveryLineWholeAndReplacesTheOldFile)
{
    TempDir folder;
    const std::string path = folder.Write("list.txt", "old contents\n");
    const std::string longLine(700, 'x');
    std::string error;
    // The literal is split after \xA3 because a hex escape would otherwise take the following 3 as
    // another digit.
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
