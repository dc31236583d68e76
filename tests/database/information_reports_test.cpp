// The information reports' lines on hand-made curves and a small database.
#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "database/information_reports.h"
#include "platform/clock.h"
#include "pricedata/cpdcurve.h"
#include "pricedata/price_data_list.h"

namespace {

using Lines = std::vector<std::string>;

// Values on consecutive weekdays from Monday 3 January 2011.
CPDCurve* NewCurve(std::initializer_list<double> values, const char* description = "")
{
    CPDCurve* curve = new CPDCurve(PDCT_PRICE);
    CDate day("03/01/2011");
    for (double v : values) {
        curve->AddPoint(day, v);
        ++day;
    }
    curve->SetDescription(description);
    return curve;
}

TEST(CurveDataList, PointsNewestFirstWithTheirChangesAndPrices)
{
    std::unique_ptr<CPDCurve> one(NewCurve({ 5 }));
    EXPECT_EQ(CurveDataListLines(*one, true, nullptr, nullptr, nullptr, DayFirstDateFormat),
        (Lines { "Num \tDate \tClose \t \tDiff", "1 \t03/01/2011 \t5.0000   \t+ \t0.0000" }));

    std::unique_ptr<CPDCurve> closes(NewCurve({ 10, 9.5, 12 }));
    std::unique_ptr<CPDCurve> open(NewCurve({ 9, 10, 9.5 })), high(NewCurve({ 11, 10, 12.5 })),
        low(NewCurve({ 8.5, 9, 9.25 }));
    EXPECT_EQ(CurveDataListLines(*closes, true, open.get(), high.get(), low.get(), MonthFirstDateFormat),
        (Lines {
            "Num \tDate \tClose \t \tDiff \tOpen \tHigh \tLow",
            "3 \t01/05/2011 \t12.0000  \t+ \t2.5000 \t9.5000   \t12.5000 \t9.2500",
            "2 \t01/04/2011 \t9.5000   \t-\t0.5000 \t10.0000  \t10.0000 \t9.0000",
            "1 \t01/03/2011 \t10.0000  \t+ \t0.0000 \t9.0000   \t11.0000 \t8.5000",
        }));
    // Without all three prices there are no price columns; oldest first on request.
    EXPECT_EQ(CurveDataListLines(*closes, false, open.get(), high.get(), nullptr, DayFirstDateFormat)[1],
        "1 \t03/01/2011 \t10.0000  \t+ \t0.0000");
}

// A close-only day (open, high and low 0) and a day past the end of shorter
// price curves have no open, high or low: those columns stay blank, never 0.0000.
TEST(CurveDataList, ADayWithoutOpenHighOrLowLeavesThemBlank)
{
    std::unique_ptr<CPDCurve> closes(NewCurve({ 10, 11, 12 }));
    std::unique_ptr<CPDCurve> open(NewCurve({ 9, 0 })), high(NewCurve({ 11, 0 })), low(NewCurve({ 8.5, 0 }));
    EXPECT_EQ(CurveDataListLines(*closes, false, open.get(), high.get(), low.get(), DayFirstDateFormat),
        (Lines {
            "Num \tDate \tClose \t \tDiff \tOpen \tHigh \tLow",
            "1 \t03/01/2011 \t10.0000  \t+ \t0.0000 \t9.0000   \t11.0000 \t8.5000",
            "2 \t04/01/2011 \t11.0000  \t+ \t1.0000 \t \t \t",
            "3 \t05/01/2011 \t12.0000  \t+ \t1.0000 \t \t \t",
        }));
}

TEST(CurveDataList, RelatedCurvesFollowUnderTheirDescriptions)
{
    std::unique_ptr<CPDCurve> bands(NewCurve({ 2, 3 }, "Upper band"));
    bands->AddRelatedCurve(NewCurve({ 1 }, "Lower band"));
    std::unique_ptr<CPDCurve> open(NewCurve({ 9, 10 })), high(NewCurve({ 11, 10 })), low(NewCurve({ 8, 9 }));
    EXPECT_EQ(CurveDataListLines(*bands, true, open.get(), high.get(), low.get(), DayFirstDateFormat),
        (Lines {
            "This curve consists of 2 curves",
            "Num \tDate \tClose \t \tDiff \tOpen \tHigh \tLow",
            "Upper band",
            "2 \t04/01/2011 \t3.0000   \t+ \t1.0000 \t10.0000  \t10.0000 \t9.0000",
            "1 \t03/01/2011 \t2.0000   \t+ \t0.0000 \t9.0000   \t11.0000 \t8.0000",
            "Lower band",
            "1 \t03/01/2011 \t1.0000   \t+ \t0.0000",
        }));
}

TEST(DisplayedRangeInformation, StatisticsBetweenTwoDates)
{
    std::unique_ptr<CPDCurve> c(NewCurve({ 10, 8, 12, 16, 15 }));
    EXPECT_EQ(DisplayedRangeInformationLines(*c, c->GetDate(0), c->GetDate(4), DayFirstDateFormat),
        (Lines {
            "Start date: \t03/01/2011",
            "End date: \t07/01/2011",
            "Number of days: \t4 (0.02 years)",
            "Start value: \t10.00   ",
            "End value: \t15.00   ",
            "% change: \t50.00   %",
            "Annualized change: \t27921055931821.00%",
            "Low value: \t8.00    at 04/01/2011",
            "High value: \t16.00   at 06/01/2011",
            "Low to high change: \t8.00    (100.00%)",
            "Largest 1 day fall: \t-2.00  (-20.00%) at 04/01/2011",
            "Largest 1 day rise: \t4.00   (50.00 %) at 05/01/2011",
            "Average value: \t12.20  ",
            "Standard deviation: \t2.99   ",
        }));
}

TEST(DisplayedRangeInformation, OneDayZeroStartsAndRisesFromZero)
{
    std::unique_ptr<CPDCurve> c(NewCurve({ 0, 4, 3 }));
    // A range of one day has no yearly rate.
    const Lines sameDay = DisplayedRangeInformationLines(*c, c->GetDate(1), c->GetDate(1), DayFirstDateFormat);
    EXPECT_EQ(sameDay[2], "Number of days: \t0 (0.00 years)");
    EXPECT_EQ(sameDay[5], "% change: \t0.00    %");
    EXPECT_EQ(sameDay[6], "Annualized change: \tn/a");
    // From a value of 0: no change, and the rise after it has no percentage, so no line.
    const Lines fromZero = DisplayedRangeInformationLines(*c, c->GetDate(0), c->GetDate(2), DayFirstDateFormat);
    EXPECT_EQ(fromZero[5], "% change: \t0.00    %");
    EXPECT_EQ(fromZero[6], "Annualized change: \t0.00    %");
    for (const std::string& line : fromZero)
        EXPECT_EQ(line.find("Largest 1 day rise"), std::string::npos);
    EXPECT_NE(std::find(fromZero.begin(), fromZero.end(), "Largest 1 day fall: \t-1.00  (-25.00%) at 05/01/2011"),
        fromZero.end());
}

class DataReportTest : public ::testing::Test {
protected:
    // Closes on the given days of January 2011 (Monday 3rd is a weekday).
    void Days(std::initializer_list<int> days)
    {
        std::vector<DayPrice> prices;
        for (int d : days) {
            char text[12];
            std::snprintf(text, sizeof text, "%02d/01/2011", d);
            prices.push_back({ CDate(text).ToIntValue(), 0, 0, 0, 100, 0 });
        }
        m_list.FindOrAdd("A", "Alpha").Merge(prices);
        m_list.RebuildDays();
        m_list.SetPathToFiles("/data");
    }
    void TearDown() override { platform::SetFixedNow(std::nullopt); }
    // The report with the program's clock at noon on the day.
    Lines Report(const char* today)
    {
        const CDate day(today);
        std::tm noon {};
        noon.tm_mday = day.Day();
        noon.tm_mon = day.Month() - 1;
        noon.tm_year = day.Year() - 1900;
        noon.tm_hour = 12;
        noon.tm_isdst = -1;
        platform::SetFixedNow(std::mktime(&noon));
        return DataReportLines(m_list, DayFirstDateFormat);
    }

    CPriceDataList m_list;
};

TEST_F(DataReportTest, ExtentAndMissingWeekdays)
{
    Days({ 3, 4, 5, 6, 7, 10 });
    // Up to yesterday without a gap: nothing missing.
    EXPECT_EQ(Report("11/01/2011"),
        (Lines { "Data directory: /data", "Start date: 03/01/2011", "End date: 10/01/2011",
            "Number of days of data: 6 (0 years)", "Today's date: 11/01/2011", " " }));
    // Gaps inside, and weekdays after the last day up to the one before today.
    m_list.Remove("A");
    Days({ 3, 5, 10 });
    Lines lines = Report("13/01/2011");
    EXPECT_EQ(Lines(lines.begin() + 6, lines.end()),
        (Lines { "Missing day 04/01/2011 (Tuesday)", "Missing day 06/01/2011 (Thursday)",
            "Missing day 07/01/2011 (Friday)", "Missing day 11/01/2011 (Tuesday)",
            "Missing day 12/01/2011 (Wednesday)" }));
}

TEST_F(DataReportTest, AtAWeekendTheLastWeekdayIsFriday)
{
    Days({ 3, 4, 5, 6 }); // Monday to Thursday
    struct Case {
        const char* today;
        Lines missing;
    } const cases[] = {
        { "15/01/2011",
            { "Missing day 07/01/2011 (Friday)", "Missing day 10/01/2011 (Monday)",
                "Missing day 11/01/2011 (Tuesday)", "Missing day 12/01/2011 (Wednesday)",
                "Missing day 13/01/2011 (Thursday)", "Missing day 14/01/2011 (Friday)" } },
        { "09/01/2011", { "Missing day 07/01/2011 (Friday)" } }, // Sunday
        { "07/01/2011", {} }, // Friday: its prices may still come
    };
    for (const Case& c : cases) {
        const Lines lines = Report(c.today);
        EXPECT_EQ(lines[4], std::string("Today's date: ") + c.today);
        EXPECT_EQ(Lines(lines.begin() + 6, lines.end()), c.missing) << c.today;
    }
    // With Friday's prices there is nothing missing on the Sunday.
    Days({ 7 });
    EXPECT_EQ(Report("09/01/2011").size(), 6U);
}

} // namespace
