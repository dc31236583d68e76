/*
 * Checks curves against calendar dates: CSV text written and read, date look-ups and cuts, and the
 * crosses of two moving averages. The CSV tests go through a real file once and then feed text
 * straight to ParseCSV, so each odd form of input is one table row. The golden cross tests build
 * price curves whose crossing days can be worked out by hand and compare the returned elements
 * with the curve's own dates. Result codes matter throughout: 0 is success, 1 a file that cannot
 * be opened, 2 text that cannot be read as a curve.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "foundation/cdate.h"
#include "pricedata/cpdcurve.h"
#include "pricedata/golden_cross.h"
#include "pricedata/pd_element.h"
#include "tests/support/temp_dir.h"

namespace {

using CurvePtr = std::unique_ptr<CPDCurve>;

// Turns day/month/year text into the integer that GetDateInt gives for the same day, so a table
// can state its dates as text.
int Weekday(const char* text)
{
    return CDate(text).ToIntValue();
}

TEST(CurveCsv, WritesAndReadsBack)
{
    testsupport::TempDir dir;
    CPDCurve c(PDCT_PRICE);
    c.SetCode("VOD.L");
    c.SetName("Vodafone, Group"); // a comma in a name must survive
    // A record takes one line of the file, so the line break in the description must come back as
    // a space, as checked below.
    c.SetDescription("Manual prices\nsecond line");
    c.AddPoint(CDate("03/01/2011"), 101.25);
    // 0.1 has no exact binary form. The value is compared with EXPECT_EQ after reading, so the
    // file must hold enough digits to restore the same double.
    c.AddPoint(CDate("04/01/2011"), 0.1);
    c.AddPoint(CDate("05/01/2011"), -3.5);
    std::string path = dir.File("VOD.csv");
    ASSERT_EQ(c.CreateCSV(path.c_str()), 0);
    // Nothing but the file itself is left behind.
    auto entries = std::distance(
        std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator());
    // A default-made directory_iterator is the end mark, so the distance is the number of entries;
    // a leftover working file would make it 2.
    EXPECT_EQ(entries, 1);

    CPDCurve back(PDCT_PRICE);
    ASSERT_EQ(back.ReadCSV(path.c_str(), 0), 0);
    EXPECT_TRUE(back == c) << dir.Read("VOD.csv");
    EXPECT_STREQ(back.GetName(), "Vodafone, Group");
    EXPECT_STREQ(back.GetDescription(), "Manual prices second line");
    EXPECT_STREQ(back.GetDate(0).CharDateInStandardFormat(), "03/01/2011");
    EXPECT_EQ(back.GetY(CDate("04/01/2011")), 0.1);

    // A missing file gives 1, which keeps it apart from the 2 that ParseCSV gives for text it
    // refuses.
    EXPECT_EQ(back.ReadCSV(dir.File("missing.csv").c_str(), 0), 1);
    EXPECT_EQ(c.CreateCSV(dir.File("no/such/folder/x.csv").c_str()), 1);
}

TEST(CurveCsv, ReadsWhatPeopleWrite)
{
    // By default the points are sorted and a repeated date keeps its last value: 5, 3, 5 January
    // with 5, 3, 6 becomes 3 January with 3 and 5 January with 6. kCsvKeepAsWritten turns both
    // steps off and leaves three points. One bad line refuses the whole text, even after good
    // ones, and a value must be a finite number with nothing after it, so both 1x and nan fail.
    struct Case {
        const char* what;
        const char* text;
        int flags;
        int result;
        std::vector<std::pair<const char*, double>> points;
    } cases[] = {
        { "bare lines, CRLF", "03/01/2011,1.5\r\n04/01/2011, 2\r\n", 0, 0,
            { { "03/01/2011", 1.5 }, { "04/01/2011", 2 } } },
        { "header any case, quotes", "CODE,\"X\"\ndate,value\n\"03/01/2011\",\"7\"\n", 0, 0,
            { { "03/01/2011", 7 } } },
        { "out of order, later line wins", "05/01/2011,5\n03/01/2011,3\n05/01/2011,6\n", 0, 0,
            { { "03/01/2011", 3 }, { "05/01/2011", 6 } } },
        { "kept as written", "05/01/2011,5\n03/01/2011,3\n05/01/2011,6\n", CPDCurve::kCsvKeepAsWritten, 0,
            { { "05/01/2011", 5 }, { "03/01/2011", 3 }, { "05/01/2011", 6 } } },
        { "weekend day folds onto Friday", "08/01/2011,4\n", 0, 0, { { "07/01/2011", 4 } } },
        { "extra columns ignored", "03/01/2011,1,2,3\n", 0, 0, { { "03/01/2011", 1 } } },
        { "empty file", "", 0, 0, {} },
        { "bad date", "03/01/2011,1\n31/02/2011,2\n", 0, 2, {} },
        { "bad value", "03/01/2011,1x\n", 0, 2, {} },
        { "missing value", "03/01/2011\n", 0, 2, {} },
        { "not a number", "03/01/2011,nan\n", 0, 2, {} },
    };
    for (const Case& k : cases) {
        CPDCurve c;
        // This old point serves both outcomes: text that reads well must replace it, even the
        // empty text that leaves no points, and refused text must leave it in place.
        c.AddPoint(1, 99.0);
        int result = c.ParseCSV(k.text, std::strlen(k.text), k.flags);
        EXPECT_EQ(result, k.result) << k.what;
        if (result != 0) {
            // A file that fails leaves the curve as it was.
            EXPECT_EQ(c.Size(), 1) << k.what;
            // Refused rows have no points to compare.
            continue;
        }
        ASSERT_EQ(c.Size(), static_cast<int>(k.points.size())) << k.what;
        for (int i = 0; i < c.Size(); ++i) {
            // Comparing by position checks the order as well as the dates.
            EXPECT_EQ(c.GetDateInt(i), Weekday(k.points[i].first)) << k.what << " " << i;
            EXPECT_EQ(c.GetY(i), k.points[i].second) << k.what << " " << i;
        }
    }
}

// A new manual-data file once held its code alone; such files must still read.
TEST(CurveCsv, OneWordIsTheCodeOfAnEmptyCurve)
{
    // A lone word is taken as a code after the blanks around it are trimmed. A lone date is not a
    // code but a line without its value, and a second line such as USD also rules the reading out.
    struct Case {
        const char* text;
        int result;
        const char* code;
    } cases[] = {
        { "TST", 0, "TST" },
        { "BT.A\r\n", 0, "BT.A" },
        { " ^FTSE \n", 0, "^FTSE" },
        { "<html>", 2, "" },
        { "03/01/2011", 2, "" },
        { "TST\nUSD", 2, "" },
        { "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 2, "" }, // longer than any code
    };
    for (const Case& k : cases) {
        CPDCurve c;
        EXPECT_EQ(c.ParseCSV(k.text, std::strlen(k.text), 0), k.result) << k.text;
        // A refused text must not leave half a result, so the code stays empty as in a new curve.
        EXPECT_STREQ(c.GetCode(), k.code) << k.text;
        EXPECT_EQ(c.Size(), 0) << k.text;
    }
}

TEST(CurveDates, CalendarMembers)
{
    CPDCurve c(PDCT_PRICE);
    // Six weekdays, with the weekend of 8 and 9 January left out. Size is read before each point
    // goes in, so the values run from 1.0 to 6.0 and index i holds i + 1.
    for (const char* d :
        { "03/01/2011", "04/01/2011", "05/01/2011", "06/01/2011", "07/01/2011", "10/01/2011" })
        c.AddPoint(CDate(d), c.Size() + 1.0);
    EXPECT_STREQ(c.StartDate().CharDateInStandardFormat(), "03/01/2011");
    EXPECT_STREQ(c.EndDate().CharDateInStandardFormat(), "10/01/2011");
    EXPECT_EQ(c.GetDateIndex(CDate("09/01/2011")), 4); // Sunday stands for Friday
    EXPECT_EQ(c.GetDateIndex(CDate()), -1);
    EXPECT_TRUE(c.DateExists(CDate("06/01/2011")));
    CDate latest;
    // The price is returned and its date comes back through the pointer.
    EXPECT_EQ(c.GetLatestPrice(&latest), 6.0);
    EXPECT_STREQ(latest.CharDateInStandardFormat(), "10/01/2011");
    CPDElement el = c.GetEl(1);
    EXPECT_STREQ(el.GetDateP()->CharDateInStandardFormat(), "04/01/2011");
    EXPECT_EQ(el.GetPrice(), 2.0);
    // An index past the end gives an element with an invalid date, so callers can test the date.
    EXPECT_FALSE(c.GetEl(9).GetDateP()->Valid());

    // Both bounds are included: 4, 5 and 6 January give three points.
    CurvePtr cut(c.CutCurve(CDate("04/01/2011"), CDate("06/01/2011")));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->Size(), 3);
    EXPECT_STREQ(cut->GetCode(), c.GetCode());
    // Bounds in the wrong order are refused, not swapped, unlike LeastSquaresCurve below. A span
    // without points also gives null rather than an empty curve.
    EXPECT_EQ(CurvePtr(c.CutCurve(CDate("06/01/2011"), CDate("04/01/2011"))), nullptr);
    EXPECT_EQ(CurvePtr(c.CutCurve(CDate("01/02/2011"), CDate("04/02/2011"))), nullptr);

    // Both points share one date, and their values run from the curve's lowest, 1.0, to its
    // highest, 6.0.
    CurvePtr vertical(c.VerticalLine(CDate("05/01/2011")));
    ASSERT_TRUE(vertical);
    EXPECT_EQ(vertical->GetCurveType(), PDCT_VERTICAL_LINE);
    EXPECT_EQ(vertical->GetDateInt(0), vertical->GetDateInt(1));
    EXPECT_EQ(vertical->GetY(0), 1.0);
    EXPECT_EQ(vertical->GetY(1), 6.0);

    CurvePtr fit(c.LeastSquaresCurve(CDate("07/01/2011"), CDate("03/01/2011"))); // either order
    ASSERT_TRUE(fit);
    // From 3 to 7 January the values 1.0 to 5.0 rise by one each weekday, so the fitted line
    // passes through them and ends at 5.0. The tolerance allows for rounding in the fit.
    EXPECT_NEAR(fit->GetY(1), 5.0, 1e-9);

    // The given day is the last one kept, which leaves 3, 4 and 5 January. An empty date cuts
    // nothing.
    c.TruncateCurve(CDate("05/01/2011"));
    EXPECT_EQ(c.Size(), 3);
    c.TruncateCurve(CDate());
    EXPECT_EQ(c.Size(), 3);
}

// Short average 2 and long average 3 over 3 2 1 2 3 4 3 2 1 2 3 cross upwards on
// the 5th and 11th days and downwards on the 8th.
TEST(GoldenCross, FindsCrossesFromADate)
{
    CPDCurve c(PDCT_PRICE);
    const double closes[] = { 3, 2, 1, 2, 3, 4, 3, 2, 1, 2, 3 };
    CDate day("03/01/2011");
    for (double v : closes) {
        c.AddPoint(day, v);
        ++day;
    }
    // GetDate returns a temporary here, so its text is copied into a string before that object
    // goes away.
    auto dayOf = [&c](int i) { return std::string(c.GetDate(i).CharDateInStandardFormat()); };
    CPDElement buys[4], sells[4];
    // The counts start at -1, a value no successful call leaves, so a count that was never written
    // cannot pass.
    int nb = -1, ns = -1;
    // An empty date sets no lower limit. On the 5th day the short average goes from 1.5 to 2.5
    // while the long one goes from 1.67 to 2.0, so the short one ends above: a buy.
    ASSERT_TRUE(GoldenCrossPointsForCPDCurve(&c, 0, 2, 0, 3, buys, sells, 4, &nb, &ns, CDate()));
    ASSERT_EQ(nb, 2);
    ASSERT_EQ(ns, 1);
    EXPECT_EQ(buys[0].GetDateP()->CharDateInStandardFormat(), dayOf(4));
    // The element carries that day's close, 3.0, not the average of 2.5.
    EXPECT_EQ(buys[0].GetPrice(), 3.0);
    EXPECT_EQ(buys[1].GetDateP()->CharDateInStandardFormat(), dayOf(10));
    EXPECT_EQ(sells[0].GetDateP()->CharDateInStandardFormat(), dayOf(7));

    // Only crosses from a date, and only as many as there is room for (the latest).
    ASSERT_TRUE(GoldenCrossPointsForCPDCurve(&c, 0, 2, 0, 3, buys, sells, 4, &nb, &ns, c.GetDate(5)));
    // The buy at index 4 lies before the from-date at index 5; the buy at index 10 and the sell at
    // index 7 remain.
    EXPECT_EQ(nb, 1);
    EXPECT_EQ(ns, 1);
    ASSERT_TRUE(GoldenCrossPointsForCPDCurve(&c, 0, 2, 0, 3, buys, sells, 1, &nb, &ns, CDate()));
    EXPECT_EQ(nb, 1);
    EXPECT_EQ(buys[0].GetDateP()->CharDateInStandardFormat(), dayOf(10));

    // Eleven prices cannot fill a 30-day average. That is a failure, kept apart from a successful
    // search that finds no crosses.
    EXPECT_FALSE(GoldenCrossPointsForCPDCurve(&c, 0, 2, 0, 30, buys, sells, 4, &nb, &ns, CDate()));
    EXPECT_FALSE(GoldenCrossPointsForCPDCurve(nullptr, 0, 2, 0, 3, buys, sells, 4, &nb, &ns, CDate()));

    CPDCurve marks;
    // buys[0] still holds the cross from the last successful call, as the two refused calls came
    // after it.
    ASSERT_TRUE(marks.CreateGoldenCrossBuysCurve(buys, 1));
    EXPECT_EQ(marks.GetCurveType(), PDCT_GOLDEN_CROSS_BUYS);
    EXPECT_EQ(marks.Size(), 1);
    CPDCurve none;
    // With no crosses to mark, no curve is made and the call returns false.
    EXPECT_FALSE(none.CreateGoldenCrossSellsCurve(sells, 0));
}

// A low-priced share that moves by a penny: its 3-day and 5-day averages part
// by less than half a penny (1.1633 against 1.162, then 1.16 against 1.162),
// and that still crosses: downwards on the 34th day, up on the 41st, down on the 44th.
TEST(GoldenCross, AveragesLessThanHalfAPennyApartStillCross)
{
    CPDCurve c(PDCT_PRICE);
    CDate day("03/01/2011");
    // The pennies at indices 30 and 40 stay in the 3-day average for three days and in the 5-day
    // one for five. So the short average is above at 30 to 32, below at 33 and 34, and level from
    // 35 to 39.
    for (int i = 0; i < 50; ++i, ++day)
        c.AddPoint(day, i == 30 || i == 40 ? 1.17 : 1.16);
    CPDElement buys[4], sells[4];
    int nb = -1, ns = -1;
    ASSERT_TRUE(GoldenCrossPointsForCPDCurve(&c, 0, 3, 0, 5, buys, sells, 4, &nb, &ns, CDate()));
    ASSERT_EQ(ns, 2);
    // The rise at index 30 is no buy, because the averages were level until then and had no side
    // to cross from. At index 40 the last side was below, and the level days in between do not
    // wipe that out.
    ASSERT_EQ(nb, 1);
    EXPECT_EQ(*sells[0].GetDateP(), c.GetDate(33));
    EXPECT_EQ(*buys[0].GetDateP(), c.GetDate(40));
    EXPECT_EQ(*sells[1].GetDateP(), c.GetDate(43));
}

// Prices that never move never cross, whichever averages are compared: their
// averages differ from each other only by rounding noise.
TEST(GoldenCross, FlatPricesHaveNoCrosses)
{
    // 12.34, 0.07 and 4321.99 have no exact binary form, so sums over different periods can round
    // differently; 100.0 is the exact case beside them.
    for (double price : { 100.0, 12.34, 0.07, 4321.99 }) {
        CPDCurve c(PDCT_PRICE);
        CDate day("03/01/2011");
        // 300 days are enough to fill the longest average below, 200 days, so the search can
        // succeed and still find nothing.
        for (int i = 0; i < 300; ++i, ++day)
            c.AddPoint(day, price);
        // All nine pairings of the three average types are tried, and the periods include 5 before
        // 3, so the first average need not be the shorter.
        for (int type1 = 0; type1 < 3; ++type1)
            for (int type2 = 0; type2 < 3; ++type2)
                for (auto [period1, period2] : { std::pair { 3, 5 }, { 5, 3 }, { 20, 50 }, { 50, 200 } }) {
                    CPDElement buys[8], sells[8];
                    int nb = -1, ns = -1;
                    ASSERT_TRUE(GoldenCrossPointsForCPDCurve(
                        &c, type1, period1, type2, period2, buys, sells, 8, &nb, &ns, CDate()));
                    // Counts left unwritten would add up to -2, so a sum of 0 also shows that they
                    // were set.
                    EXPECT_EQ(nb + ns, 0) << price << ": types " << type1 << "/" << type2 << ", periods "
                                          << period1 << "/" << period2;
                }
    }
}

} // namespace
