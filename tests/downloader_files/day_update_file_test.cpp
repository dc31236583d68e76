/*
 * Drives the daily price files on real files in a temporary folder: the name made from a date, the
 * exact bytes of a line, and the moment the target changes. A single file goes through Open, the
 * line writers and Close, and its text appears under its name at Close. The set holds one open
 * file per date and writes them out when destroyed or at CloseAll. The last test covers the name
 * table filtered from a code list.
 */
#include "downloader/files/day_update_file.h"
#include "downloader/files/day_update_file_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

TEST(DayUpdateFile, NamesAndGoldenLines)
{
    testsupport::TempDir dir;
    struct Case {
        const char* date;
        bool latest;
        const char* name;
    } cases[] = {
        { "14/03/2012", true, "1120314.d" },
        { "31/12/1999", false, "1991231.m" },
        { "01/01/2000", true, "1000101.d" },
    };
    // The stem is a 1, the last two digits of the year, the month and the day, so 31/12/1999 gives
    // 1991231. The flag picks the ending: .d for latest prices, .m for closes.
    for (const Case& c : cases)
        EXPECT_EQ(CDayUpdateFile(CDate(c.date), dir.Path().c_str(), c.latest).GetPath(), dir.File(c.name));

    CDayUpdateFile latest(CDate("14/03/2012"), dir.Path().c_str(), true);
    EXPECT_FALSE(latest.WriteLatestLine("ABC", 5, 1200)); // not open
    ASSERT_TRUE(latest.Open("w"));
    // A second Open is refused, and the file already open stays usable, as the writes below show.
    EXPECT_FALSE(latest.Open("w"));
    EXPECT_TRUE(latest.WriteLatestLine("ABC", 5, 1200));
    // Prices get two decimals and are padded to nine characters; a longer one such as 1234567.89
    // is not cut. The volume lies above the signed 32-bit range.
    EXPECT_TRUE(latest.WriteLatestLine("XYZ", 1234567.891, 4000000000u));
    // Refused codes must add no bytes: the text read after Close has just the two accepted lines.
    EXPECT_FALSE(latest.WriteLatestLine("A,B", 1, 1));
    EXPECT_FALSE(latest.WriteLatestLine("../x", 1, 1));
    ASSERT_TRUE(latest.Close());
    EXPECT_EQ(dir.Read("1120314.d"), "ABC,0,5.00     ,0,0,1200\r\nXYZ,0,1234567.89,0,0,4000000000\r\n");

    CDayUpdateFile close(CDate("14/03/2012"), dir.Path().c_str(), false);
    ASSERT_TRUE(close.Open("w"));
    EXPECT_TRUE(close.WriteCloseLine("VOD", 123.4));
    ASSERT_TRUE(close.Close());
    EXPECT_EQ(dir.Read("1120314.m"), "VOD,123.40   \r\n");
}

TEST(DayUpdateFile, AppendKeepsEarlierLinesAndFreshRewrites)
{
    testsupport::TempDir dir;
    dir.Write("1120314.d", "OLD,0,1.00     ,0,0,1\r\n");
    for (auto [mode, expected] : { std::pair { "a", "OLD,0,1.00     ,0,0,1\r\nNEW,0,2.00     ,0,0,2\r\n" },
             { "w", "NEW,0,2.00     ,0,0,2\r\n" } }) {
        // Each turn needs the old line put back, because the turn before replaced the file.
        dir.Write("1120314.d", "OLD,0,1.00     ,0,0,1\r\n");
        CDayUpdateFile file(CDate("14/03/2012"), dir.Path().c_str(), true);
        ASSERT_TRUE(file.Open(mode));
        file.WriteLatestLine("NEW", 2, 2);
        EXPECT_EQ(dir.Read("1120314.d"), "OLD,0,1.00     ,0,0,1\r\n"); // nothing replaced before Close
        ASSERT_TRUE(file.Close());
        EXPECT_EQ(dir.Read("1120314.d"), expected) << mode;
    }
}

TEST(DayUpdateFileSet, OneFilePerDateInTheOrderWritten)
{
    testsupport::TempDir dir;
    {
        CDayUpdateFileSet set(dir.Path().string(), false);
        // The third date repeats the first, so Get must hand back the file already open; opening
        // it afresh with "w" would lose the AAA line.
        const char* dates[] = { "13/03/2012", "14/03/2012", "13/03/2012" };
        const char* codes[] = { "AAA", "AAA", "BBB" };
        for (int i = 0; i < 3; ++i) {
            CDayUpdateFile* file = set.Get(CDate(dates[i]), "w");
            ASSERT_NE(file, nullptr);
            file->WriteCloseLine(codes[i], i + 1);
        }
        EXPECT_EQ(set.Size(), 2u);
        EXPECT_EQ(set.Get(CDate(), "w"), nullptr);
    } // written when the set goes
    EXPECT_EQ(dir.Read("1120313.m"), "AAA,1.00     \r\nBBB,3.00     \r\n");
    EXPECT_EQ(dir.Read("1120314.m"), "AAA,2.00     \r\n");

    CDayUpdateFileSet missing(dir.File("no/folder"), false);
    // Get succeeds even without the folder, so the failure only shows in the result of CloseAll.
    ASSERT_NE(missing.Get(CDate("13/03/2012"), "w"), nullptr);
    EXPECT_FALSE(missing.CloseAll());
}

TEST(NameTable, KeepsOnlyDataLinesByteForByte)
{
    testsupport::TempDir dir;
    // The comment line is dropped although it has a comma. Kept lines keep their own ending, be it
    // CRLF, LF or none, and an empty code is accepted.
    std::string source = dir.Write("msl.snt",
        "; comment, with comma\nVOD,Vodafone Group\r\n\n\r\nno comma here\nBP.,B.P. plc \n,lead "
        "comma\nLAST,no end");
    ASSERT_TRUE(CopyCodeListToNameTable(source.c_str(), dir.File("nametable.csv").c_str()));
    EXPECT_EQ(dir.Read("nametable.csv"), "VOD,Vodafone Group\r\nBP.,B.P. plc \n,lead comma\nLAST,no end");

    dir.Write("keep.csv", "earlier");
    EXPECT_FALSE(CopyCodeListToNameTable(dir.File("none.snt").c_str(), dir.File("keep.csv").c_str()));
    EXPECT_EQ(dir.Read("keep.csv"), "earlier");
}
