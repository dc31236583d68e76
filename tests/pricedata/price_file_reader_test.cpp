/*
 * Checks the parsing of price files: histories of daily prices, day files with a line for each
 * code, and name tables. The readers take the text in memory, add what they could read to the
 * caller's vector and note bad lines in a ReadReport; a price text that gives no price makes them
 * return false. KindOf and DayFileDate tell a file's kind and date from its name.
 * ReadHistoryCurves turns a history into separate close, open, high and low curves that share one
 * order of days.
 */
#include <gtest/gtest.h>

#include "pricedata/history_curves.h"
#include "pricedata/price_file_reader.h"
#include "pricedata/weekday_number.h"

using namespace price_files;

TEST(PriceFileReader, ReadsBothHistoryLayouts)
{
    std::vector<DayPrice> days;
    ReadReport report;
    ASSERT_TRUE(ReadHistory("Date,Open,High,Low,Close,Volume,Adj Close\r\n"
                            "2024-03-08,10.5,10.9,10.4,10.805,1200,10.80\r\n"
                            "2024-03-07,10.2,10.6,10.1,10.5,1100,10.5\r\n",
        &days, &report))
        << report.error;
    // The second call adds to the same vector, so days ends up with 4 entries. This layout has the
    // month as a word in either case, a day of one digit and an empty volume, which reads as 0.
    ASSERT_TRUE(ReadHistory("Date,Open,High,Low,Close,Volume\n4-Mar-24,18.5,19.1,18.4,19,3000\n"
                            "15-jan-99,1,1,1,2.5,\n",
        &days, &report))
        << report.error;
    ASSERT_EQ(days.size(), 4u);
    EXPECT_EQ(days[0].date, weekday::FromYmd(2024, 3, 8));
    EXPECT_EQ(days[0].close, 1081); // rounded to hundredths
    EXPECT_EQ(days[0].open, 1050);
    EXPECT_EQ(days[0].volume, 1200u);
    EXPECT_EQ(days[2].date, weekday::FromYmd(2024, 3, 4));
    EXPECT_EQ(days[3].date, weekday::FromYmd(1999, 1, 15)); // years above 80 are 19yy
    EXPECT_EQ(days[3].volume, 0u);
}

TEST(PriceFileReader, LeavesOutWeekendsAndDaysWithoutAClose)
{
    std::vector<DayPrice> days;
    ReadReport report;
    ASSERT_TRUE(ReadHistory("Date,Open,High,Low,Close,Volume\n"
                            "2024-03-09,1,1,1,1,1\n" // Saturday
                            "2024-03-08,1,1,1,0,1\n" // no close
                            "2024-03-07,1,1,1,2,1\n",
        &days, &report));
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].close, 200);
}

// A line that cannot be read costs that line only, told by its number; a text
// is refused whole only when it is a web page or gives no price at all.
TEST(PriceFileReader, LeavesOutTheLinesItCannotReadAndSaysWhich)
{
    // Each case pairs one bad line with this good one, so a single day must remain, on 7 March.
    const char* good = "2024-03-07,1,1,1,2,1\n";
    struct Case {
        const char* what;
        std::string text;
        const char* skipped;
    } cases[] = {
        { "bad date", std::string("Date,Open,High,Low,Close,Volume\n2024-13-01,1,1,1,1,1\n") + good,
            "line 2: bad date" },
        { "31 February", std::string("2024-02-31,1,1,1,1,1\n") + good, "line 1: bad date" },
        { "text in a price", std::string("Date,Open,High,Low,Close\n") + good + "2024-03-08,1,1,1,null\n",
            "line 3: bad number" },
        { "negative price", std::string(good) + "2024-03-08,1,1,1,-5,1\n", "line 2: bad number" },
        { "too few fields", std::string(good) + "2024-03-08,1,1,1\n", "line 2: bad number" },
        { "price beyond 32 bits", std::string(good) + "2024-03-08,1,1,1,99999999,1\n", "line 2: bad number" },
        { "close with an exponent", std::string(good) + "2024-03-08,1,1,1,1e3,1\n", "line 2: bad number" },
        { "high with an exponent", std::string(good) + "2024-03-08,1,2.3381E2,1,2,1\n", "line 2: bad number" },
        { "high below the low", std::string(good) + "2024-03-08,450.10,1.00,449.88,458.57,1\n",
            "line 2: its high is below its low" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DayPrice> days;
        ReadReport report;
        ASSERT_TRUE(ReadHistory(c.text, &days, &report)) << report.error;
        ASSERT_EQ(days.size(), 1u);
        EXPECT_EQ(days[0].date, weekday::FromYmd(2024, 3, 7));
        EXPECT_EQ(report.skipped, std::vector<std::string> { c.skipped });
    }

    // The two blanks in front of the first case's text must not hide that it is a web page.
    const struct {
        const char* what;
        const char* text;
        const char* error;
    } refused[] = {
        { "web page", "  <html><body>Not found</body></html>", "a web page" },
        { "no line readable", "2024-13-01,1,1,1,1,1\n2024-03-08,1,1,1,-5,1\n", "no prices" },
        { "title only", "Date,Open,High,Low,Close,Volume\n", "no prices" },
        { "empty", "", "no prices" },
    };
    for (const auto& c : refused) {
        std::vector<DayPrice> days;
        ReadReport report;
        EXPECT_FALSE(ReadHistory(c.text, &days, &report)) << c.what;
        EXPECT_NE(report.error.find(c.error), std::string::npos) << c.what << ": " << report.error;
    }
}

TEST(PriceFileReader, ReadsTheDownloadersDayFiles)
{
    const int date = weekday::FromYmd(2024, 3, 12);
    std::vector<CodePrice> prices;
    ReadReport report;
    // Prices sit in the third field here, padded with blanks, and the volume in the sixth; the
    // close-price file below has just code and price. Neither holds a date, so the caller's date
    // is stamped on each price.
    ASSERT_TRUE(ReadDayFile("ABC,0,5.00     ,0,0,1200\r\n^FTSE,0,7600.10  ,0,0,0\r\n", date,
        FileKind::LatestDayFile, &prices, &report))
        << report.error;
    ASSERT_TRUE(ReadDayFile("XYZ,123.40   \r\n", date, FileKind::CloseDayFile, &prices, &report))
        << report.error;
    ASSERT_EQ(prices.size(), 3u);
    EXPECT_EQ(prices[0].code, "ABC");
    EXPECT_EQ(prices[0].price.close, 500);
    EXPECT_EQ(prices[0].price.volume, 1200u);
    EXPECT_EQ(prices[1].code, "^FTSE");
    EXPECT_EQ(prices[2].price.close, 12340);
    EXPECT_EQ(prices[2].price.date, date);

    // Each bad line is left out with its number, and the good lines stay.
    const struct {
        const char* what;
        const char* line;
    } bad[] = {
        { "a price that is no number", "ABC,0,x,0,0,1" },
        { "a negative price", "ABC,0,-123.45,0,0,1" },
        { "a price with an exponent", "ABC,0,1e3,0,0,1" },
        { "a code stepping out of its folder", "../etc,0,1,0,0,1" },
        { "a code with a blank", "AB C,0,1,0,0,1" },
        { "a close-price line", "ABC,5.00" },
        { "no code", ",0,1,0,0,1" },
        { "a code too long", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01,0,1,0,0,1" },
    };
    // What counts as bad depends on the file kind: ABC,5.00 has the shape of a CloseDayFile line
    // but lacks the fields of a LatestDayFile.
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        std::vector<CodePrice> read;
        ReadReport lines;
        ASSERT_TRUE(ReadDayFile(
            std::string(c.line) + "\nGOOD,0,2.50,0,0,10\n", date, FileKind::LatestDayFile, &read, &lines));
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].code, "GOOD");
        ASSERT_EQ(lines.skipped.size(), 1u);
        EXPECT_EQ(lines.skipped[0].rfind("line 1: ", 0), 0u) << lines.skipped[0];
        // The vector still holds GOOD from the call above, so the false result must come from this
        // text alone and not from the vector being empty.
        EXPECT_FALSE(ReadDayFile(std::string(c.line) + "\n", date, FileKind::LatestDayFile, &read, &lines));
        EXPECT_NE(lines.error.find("no prices"), std::string::npos) << lines.error;
    }
}

TEST(PriceFileReader, TellsFilesByName)
{
    // A day file's name is 1, then two digits each for year, month and day: 1240312 is 12 March
    // 2024, and 99 is taken as 1999. Month 13 makes 1241332.d no day file at all. Names without a
    // valid date give 0.
    struct Case {
        const char* name;
        FileKind kind;
        int date;
    } cases[] = {
        { "1240312.d", FileKind::LatestDayFile, weekday::FromYmd(2024, 3, 12) },
        { "1991231.M", FileKind::CloseDayFile, weekday::FromYmd(1999, 12, 31) },
        { "1000101.m", FileKind::CloseDayFile, weekday::FromYmd(2000, 1, 1) },
        { "1241332.d", FileKind::Other, 0 },
        { "BARC.L.csv", FileKind::History, 0 },
        { "NameTable.CSV", FileKind::NameTable, 0 },
        { "kvdefaultnt.csv", FileKind::NameTable, 0 },
        { "notes.txt", FileKind::Other, 0 },
    };
    for (const Case& c : cases) {
        // The name tables end in .csv too, so their names have to take precedence over the rule
        // that makes a .csv file a history.
        EXPECT_EQ(KindOf(c.name), c.kind) << c.name;
        EXPECT_EQ(DayFileDate(c.name), c.date) << c.name;
    }
}

TEST(PriceFileReader, NameTableSkipsCommentsLinesWithoutACommaAndBadCodes)
{
    std::vector<std::pair<std::string, std::string>> names;
    ReadReport report;
    // The first comma splits a line, so Alpha, Inc keeps its own, and blanks at the ends are cut.
    // The bad code is reported, while the comment, the empty line and the line without a comma
    // pass silently.
    ASSERT_TRUE(ReadNameTable(
        "; list\nAB C,Blank Co\nAAA,Alpha, Inc\n\nno comma here\nBBB , Beta \n", &names, &report));
    EXPECT_EQ(report.skipped, std::vector<std::string> { "line 2: bad code" });
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], std::make_pair(std::string("AAA"), std::string("Alpha, Inc")));
    EXPECT_EQ(names[1], std::make_pair(std::string("BBB"), std::string("Beta")));
}

// A history as a chart's curves: days in date order whatever the file's order,
// the later of two lines for one day standing, a close-only day's open, high
// and low kept as 0 (none) in line with its close.
TEST(HistoryCurves, DaysInDateOrderWithTheirPricesAligned)
{
    HistoryCurves curves;
    std::string error;
    ASSERT_TRUE(ReadHistoryCurves("Date,Open,High,Low,Close,Volume\n"
                                  "2024-03-07,10.2,10.6,10.1,10.5,1100\n"
                                  "2024-03-08,0,0,0,10.9,0\n"
                                  "2024-03-06,10,10.4,9.9,10.2,900\n"
                                  "2024-03-07,10.3,10.7,10.2,10.6,1100\n",
        &curves, &error))
        << error;
    struct Row {
        int date;
        double close, open, high, low;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows;
    // Index i has to mean the same day in the four curves, which is why a missing open, high or
    // low is a 0 and not a dropped point.
    for (int i = 0; i < curves.close->Size(); ++i)
        rows.push_back({ curves.close->GetDateInt(i), curves.close->GetY(i), curves.open->GetY(i),
            curves.high->GetY(i), curves.low->GetY(i) });
    const std::vector<Row> expected { { weekday::FromYmd(2024, 3, 6), 10.2, 10, 10.4, 9.9 },
        { weekday::FromYmd(2024, 3, 7), 10.6, 10.3, 10.7, 10.2 }, { weekday::FromYmd(2024, 3, 8), 10.9, 0, 0, 0 } };
    EXPECT_TRUE(rows == expected);
    for (const CPDCurve* aligned : { curves.open.get(), curves.high.get(), curves.low.get() })
        EXPECT_EQ(aligned->Size(), curves.close->Size());

    HistoryCurves none;
    // With no line readable, the error is the first line's complaint and the close curve stays
    // null, so a caller has to look at the result before using it.
    EXPECT_FALSE(ReadHistoryCurves("Code,PRC\n04/01/2021,1.5\n", &none, &error));
    EXPECT_EQ(error, "line 1: bad date");
    EXPECT_EQ(none.close, nullptr);
}
