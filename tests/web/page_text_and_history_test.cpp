#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"
#include "web/history_csv.h"
#include "web/web_page_text.h"

TEST(WebPageText, ValueBetweenMarkers)
{
    struct Case {
        const char* page;
        double value;
    } cases[] = {
        { "<td class=\"last\"> 1,234.567 p</td>", 1234.57 },
        { "<td class=\"last\"&gt; 1,234.567 p</td>", 0 }, // the entity is not the prefix
        { "<td class=\"last\"> 12345678901234 p</td>", 0 }, // suffix 14 places on
        { "<td class=\"last\">5 p</td> <td class=\"last\">7.5p</td>", 7.5 }, // the last start marker
        { "<td class=\"last\">0 p 9p</td>", 0 }, // 0 skipped; 9 has no prefix
        { "<td class=\"last\"> 3.14 p", 0 }, // no end marker
    };
    for (const Case& c : cases) {
        CWebPageText page;
        page.AdoptBuffer(c.page, std::string(c.page).size());
        EXPECT_DOUBLE_EQ(page.FindValueBetweenMarkers("<td class=\"last\"", "</td>", ">", "p"), c.value)
            << c.page;
    }
    // A minus sign is read: a negative value is none, nor is the rest of its digits.
    for (const char* prefix : { ">", "" }) {
        SCOPED_TRACE(prefix);
        const std::string negative = "<td class=\"last\">-123.45p</td>";
        CWebPageText page;
        page.AdoptBuffer(negative.c_str(), negative.size());
        EXPECT_EQ(page.FindValueBetweenMarkers("<td class=\"last\"", "</td>", prefix, "p"), 0);
    }
    CWebPageText page;
    std::string text = "<td class=\"last\">12.5p</td>";
    page.AdoptBuffer(text.c_str(), text.size() - 5); // the end marker did not arrive
    EXPECT_EQ(page.FindValueBetweenMarkers("<td class=\"last\"", "</td>", ">", "p"), 0);
}

TEST(WebPageText, DateTokenBetweenMarkers)
{
    std::string text = "<i>as of> jan 05 2009<br></i>";
    CWebPageText page;
    page.AdoptBuffer(text.c_str(), text.size());
    std::string out = "old";
    page.FindDateTextBetweenMarkers("as of", "</i>", ">", "<", &out, 40);
    EXPECT_EQ(out, "jan 05 2009");
    page.FindDateTextBetweenMarkers("as of", "</i>", ">", "<", &out, 4);
    EXPECT_EQ(out, "jan");
    page.FindDateTextBetweenMarkers("nowhere", "</i>", ">", "<", &out, 40);
    EXPECT_EQ(out, "");
}

TEST(HistoryCsv, ReadsOldestFirstAndSkipsBadLines)
{
    const std::string file = "Date,Open,High,Low,Close,Volume,Adj Close\n"
                             "2009-01-07,3,4,2,3.5,300,3.5\r\n"
                             "2009-01-06,2,3,1,2.5,200\n" // six fields
                             "2009-01-05,1,2,0.5,1.5,100,1.5\n";
    CSqlDateHistoryCsv csv = CSqlDateHistoryCsv::FromBytes(file);
    ASSERT_TRUE(csv.HasText());
    std::string date;
    HistoryPriceRecord record;
    ASSERT_TRUE(csv.ReadNextRecord(&date, &record));
    EXPECT_EQ(date, "2009-01-05");
    EXPECT_FLOAT_EQ(record.close, 1.5f);
    EXPECT_EQ(record.volume, 100);
    EXPECT_FALSE(csv.ReadNextRecord(&date, &record)); // the six-field line, passed over
    ASSERT_TRUE(csv.ReadNextRecord(&date, &record));
    EXPECT_EQ(date, "2009-01-07");
    EXPECT_FLOAT_EQ(record.high, 4.0f);
    EXPECT_FALSE(csv.ReadNextRecord(&date, &record)); // the title line is never read
    EXPECT_STREQ(csv.GetDate().CharDateInStandardFormat(), "07/01/2009");

    EXPECT_FALSE(CSqlDateHistoryCsv::FromBytes("Date,Open,High,Low,Close,Volume,Adj Close\n").HasText());
    CSqlDateHistoryCsv one = CSqlDateHistoryCsv::FromBytes("title\n2009-01-05,1,2,0.5,1.5,100,1.5");
    EXPECT_TRUE(one.ReadNextRecord(&date, &record));
    EXPECT_FALSE(one.ReadNextRecord(&date, &record));
}

TEST(HistoryCsv, DashDatesAndFileDates)
{
    testsupport::TempDir dir;
    std::string dash = dir.Write(
        "g.csv", "Date,Open,High,Low,Close,Volume\n7-Jan-09,3,4,2,3.5,300\n5-Jan-09,1,2,0.5,1.5,100\n");
    EXPECT_STREQ(
        CDashDateHistoryCsv::GetHistoryFileFirstDate(dash.c_str()).CharDateInStandardFormat(), "07/01/2009");
    EXPECT_STREQ(
        CDashDateHistoryCsv::GetHistoryFileLastDate(dash.c_str()).CharDateInStandardFormat(), "05/01/2009");
    CDashDateHistoryCsv csv(dash.c_str());
    std::string date;
    HistoryPriceRecord record;
    ASSERT_TRUE(csv.ReadNextRecord(&date, &record));
    EXPECT_EQ(date, "5-Jan-09");
    EXPECT_EQ(record.volume, 100);

    std::string sql = dir.Write("y.csv",
        "Date,Open,High,Low,Close,Volume,Adj "
        "Close\n2009-01-07,3,4,2,3.5,300,3.5\n2009-01-05,1,2,0.5,1.5,100,1.5\n");
    EXPECT_STREQ(
        CSqlDateHistoryCsv::GetHistoryFileFirstDate(sql.c_str()).CharDateInStandardFormat(), "07/01/2009");
    EXPECT_STREQ(
        CSqlDateHistoryCsv::GetHistoryFileLastDate(sql.c_str()).CharDateInStandardFormat(), "05/01/2009");
    EXPECT_FALSE(CSqlDateHistoryCsv::GetHistoryFileFirstDate(dir.File("none.csv").c_str()).Valid());
    EXPECT_FALSE(CSqlDateHistoryCsv(dir.File("none.csv").c_str()).HasText());
}
