/*
 * Checks the market-wide curves built from how many securities rise, fall or reach new highs and
 * lows each day. The tests fill a CPriceDataList through AddCloses, call RebuildDays, start a
 * calculation and wait for its progress to reach the number of days before they check the curves.
 * That order matters, as the calculations run in the background and a curve is null until a run
 * has finished. The later tests restart the runs, change the list under them and read from it
 * while they work.
 */
#include <gtest/gtest.h>

#include <memory>

#include "pricedata/cpdcurve.h"
#include "pricedata/market_breadth.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "tests/pricedata/library_curve.h"
#include "tests/support/eventually.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::LibraryCurve;

// Gives closes[i] to day firstDay + i. A close of 0 leaves its day out yet still uses up a day
// number: Z's 500, 0, 600 from day 100 gives prices on days 100 and 102. Calling it again with the
// same code adds days to that security, as the test of charted curves does.
void AddCloses(CPriceDataList& list, const char* code, int firstDay, const std::vector<int>& closes)
{
    std::vector<DayPrice> days;
    for (size_t i = 0; i < closes.size(); ++i)
        if (closes[i] > 0)
            days.push_back({ firstDay + static_cast<int>(i), 0, 0, 0, closes[i], 0 });
    list.FindOrAdd(code, code).Merge(days);
}

// A null curve gives an empty vector, so a missing curve shows up as a wrong size in the caller
// instead of a crash.
std::vector<double> Values(CPDCurve* raw)
{
    LibraryCurve curve(raw);
    std::vector<double> values;
    for (int i = 0; curve && i < curve->Size(); ++i)
        values.push_back(curve->GetY(i));
    return values;
}

// Takes the progress count to watch as a member pointer, so one helper serves both runs; a run
// counts as finished once its progress reaches the number of days in the list.
void WaitFor(const CPriceDataList& list, int (CMarketBreadth::*progress)() const)
{
    EXPECT_TRUE(testsupport::Eventually([&] { return (list.Breadth().*progress)() >= list.Size(); }));
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4) << what << " day " << i;
}

} // namespace

// Three securities over five days; Z has no price on the second day, so its
// third day is compared with its first. Advances and declines by hand:
// day 1: X up, Y down; day 2: X up, Z up; day 3: X down, Y down, Z up;
// day 4: X up, Y up, Z down.
class MarketBreadthTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AddCloses(m_list, "X", 100, { 1000, 1100, 1200, 1100, 1300 });
        AddCloses(m_list, "Y", 100, { 2000, 1900, 1900, 1800, 2100 });
        AddCloses(m_list, "Z", 100, { 500, 0, 600, 700, 600 });
        m_list.RebuildDays();
        m_list.StartAdvanceDeclineCalculation();
        WaitFor(m_list, &CMarketBreadth::ProgressAdvanceDecline);
    }

    CPriceDataList m_list;
};

TEST_F(MarketBreadthTest, AdvanceDeclineFamilyByHand)
{
    // The line adds up advances minus declines: 0, +2, -1 and +1 from day 1 on give 0, 2, 1, 2.
    ExpectNear(Values(m_list.AdvanceDeclineCurve()), { 0, 0, 2, 1, 2 }, "line");
    // Day 2 has no declines to divide by and gives no point, so the ratios are 1/1, 1/2 and 2/1
    // for days 1, 3 and 4.
    ExpectNear(Values(m_list.AdvanceDeclineRatio()), { 1.0, 0.5, 2.0 }, "ratio");
    ExpectNear(Values(m_list.AbsoluteBreadthIndex()), { 0, 0, 2, 1, 1 }, "absolute");
    // The net advances are smoothed twice, with weights 0.1 and 0.05 starting from 0, and the
    // point is the difference. Day 2, net +2: 0.2 - 0.1 = 0.1; day 3, net -1: (0.18 - 0.1) -
    // (0.095 - 0.05) = 0.035.
    ExpectNear(Values(m_list.GetMcCellanCurve()), { 0, 0, 0.1, 0.035, 0.07925 }, "oscillator");
    ExpectNear(Values(m_list.GetMcCellanSummationIndexCurve()), { 0, 0, 0.1, 0.135, 0.21425 }, "summation");
    // Each point is 0.09 times the advancing percentage plus 0.91 times the point before: day 2
    // gives 9 + 45.5 = 54.5, day 3 gives 3 + 49.595 = 52.595.
    ExpectNear(Values(m_list.Stix()), { 50, 54.5, 52.595, 53.86150 }, "stix");
    EXPECT_TRUE(Values(m_list.BreadthThrust()).empty()); // needs ten days
    EXPECT_EQ(m_list.ProgressCountAdvanceDeclineCalc(), m_list.Size());
}

TEST_F(MarketBreadthTest, CurvesAreMissingUntilARunFinishes)
{
    EXPECT_EQ(m_list.GetNewHighsCurve(), nullptr);
    CPriceDataList empty;
    EXPECT_EQ(empty.AdvanceDeclineCurve(), nullptr);
}

TEST_F(MarketBreadthTest, AllDatabaseAverageChainsTheMeanDailyChange)
{
    // Day 1: X +10%, Y -5% (Z none): mean +2.5%. Day 2: X +9.0909%, Y 0, Z +20% (from day 0).
    std::vector<double> average = Values(m_list.AverageAllDBCurve());
    ASSERT_EQ(average.size(), 5u);
    EXPECT_NEAR(average[0], 100, 1e-9);
    EXPECT_NEAR(average[1], 102.5, 1e-9);
    // An unchanged security counts in the mean, so the divisor is 3 and the average reaches about
    // 112.44.
    EXPECT_NEAR(average[2], 102.5 * (1 + (0.1 / 1.1 + 0 + 0.2) / 3), 1e-9);
}

TEST(MarketBreadth, NewHighsAndLowsAgainstTheYearBefore)
{
    CPriceDataList list;
    const int window = CMarketBreadth::kHighLowWindow;
    // FLAT stays at 1000 throughout; it and the return of UP to 1000 show that merely equalling
    // the old high or low does not count.
    std::vector<int> up(window, 1000), down(window, 1000), flat(window + 2, 1000);
    up.insert(up.end(), { 1001, 1000 }); // a new high, then back inside the range
    down.insert(down.end(), { 1000, 999 }); // a new low on the last day
    AddCloses(list, "UP", 10, up);
    AddCloses(list, "DOWN", 10, down);
    AddCloses(list, "FLAT", 10, flat);
    list.RebuildDays();
    list.StartStartNewHighsLowsCalculation();
    WaitFor(list, &CMarketBreadth::ProgressNewHighsLows);

    std::vector<double> highs = Values(list.GetNewHighsCurve());
    std::vector<double> lows = Values(list.GetNewLowsCurve());
    ASSERT_EQ(highs.size(), static_cast<size_t>(window + 2));
    EXPECT_EQ(highs[window], 1);
    EXPECT_EQ(highs[window + 1], 0);
    EXPECT_EQ(lows[window + 1], 1);
    EXPECT_EQ(std::count(lows.begin(), lows.end(), 1.0), 1);
    std::vector<double> net = Values(list.GetHighsLowsCurve());
    EXPECT_EQ(net[window], 1);
    EXPECT_EQ(net[window + 1], -1);
    EXPECT_EQ(Values(list.GetHighsLowsCumulativeCurve()).back(), 0);
    EXPECT_TRUE(Values(list.GetHighsLowsRatioCurve()).size() == 1);
}

TEST(MarketBreadth, ChartedCurvesAreMadeAgainFromTheLatestRun)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(SetDataDirectory(dir.Path().c_str()));
    InitializePriceData(nullptr);
    // The shared list is needed here, since a charted curve finds the latest run through it: once
    // it is deleted below, the curve can't be made again.
    CPriceDataList& list = *GetPriceDataList();
    AddCloses(list, "X", 100, { 1000, 1100 });
    AddCloses(list, "Y", 100, { 2000, 1900 });
    list.RebuildDays();
    list.StartAdvanceDeclineCalculation();
    list.StartStartNewHighsLowsCalculation();
    WaitFor(list, &CMarketBreadth::ProgressAdvanceDecline);
    WaitFor(list, &CMarketBreadth::ProgressNewHighsLows);

    LibraryCurve line(list.AdvanceDeclineCurve());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetCurveType(), PDCT_ADVANCE_DECLINE_LINE);
    EXPECT_TRUE(line->IsAdvanceDeclineBasedMarketCurve());
    EXPECT_FALSE(line->IsHiLowsBasedMarketCurve());
    EXPECT_EQ(line->ReCreateHiLowsBasedMarketCurve(), nullptr);
    LibraryCurve lows(list.GetNewLowsCurve());
    ASSERT_TRUE(lows);
    EXPECT_EQ(lows->GetCurveType(), PDCT_NEW_LOWS);
    EXPECT_TRUE(lows->IsHiLowsBasedMarketCurve());
    EXPECT_FALSE(lows->IsAdvanceDeclineBasedMarketCurve());
    LibraryCurve price(list.GetCurve("X"));
    LibraryCurve average(list.AverageAllDBCurve());
    for (const LibraryCurve* other : { &price, &average }) {
        EXPECT_FALSE((*other)->IsAdvanceDeclineBasedMarketCurve());
        EXPECT_EQ((*other)->ReCreateAdvanceDeclineBasedMarketCurve(), nullptr);
    }

    // The user's colour and style stay; the points follow the new day (X and Y up).
    line->SetColour(0x123456, false);
    line->SetStyle(2, false);
    AddCloses(list, "X", 102, { 1200 });
    AddCloses(list, "Y", 102, { 2000 });
    list.RebuildDays();
    list.StartAdvanceDeclineCalculation();
    WaitFor(list, &CMarketBreadth::ProgressAdvanceDecline);
    CPDCurve* again = line->ReCreateAdvanceDeclineBasedMarketCurve();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetColour(), 0x123456u);
    EXPECT_EQ(again->GetStyle(), 2);
    ExpectNear(Values(again), { 0, 0, 2 }, "line after the update");

    DeletePriceDataList();
    EXPECT_EQ(line->ReCreateAdvanceDeclineBasedMarketCurve(), nullptr);
}

// 200 securities over 600 days, enough for the runs to take a while.
void AddManySecurities(CPriceDataList& list)
{
    for (int k = 0; k < 200; ++k) {
        std::vector<int> closes;
        // The remainder keeps each close between 1000 and 1096, so AddCloses drops no day and the
        // securities cover days 100 to 699.
        for (int d = 0; d < 600; ++d)
            closes.push_back(1000 + (d * (k + 7)) % 97);
        AddCloses(list, ("S" + std::to_string(k)).c_str(), 100, closes);
    }
    list.RebuildDays();
}

TEST(MarketBreadth, RestartingWhileRunningAndChangingTheDatabaseAreSafe)
{
    CPriceDataList list;
    AddManySecurities(list);
    for (int round = 0; round < 5; ++round) {
        list.StartAdvanceDeclineCalculation();
        list.StartStartNewHighsLowsCalculation();
    }
    // A change stops the runs before it touches the arrays they read.
    AddCloses(list, "LATE", 700, { 1000 });
    // Day 700 is new, so the list has to be rebuilt and the run started afresh before the curve
    // can cover 601 days.
    list.RebuildDays();
    list.StartAdvanceDeclineCalculation();
    WaitFor(list, &CMarketBreadth::ProgressAdvanceDecline);
    EXPECT_EQ(Values(list.AdvanceDeclineCurve()).size(), static_cast<size_t>(list.Size()));
}

TEST(MarketBreadth, ReadingTheDatabaseAndItsCurvesWhileTheRunsGo)
{
    CPriceDataList list;
    AddManySecurities(list);
    list.StartAdvanceDeclineCalculation();
    list.StartStartNewHighsLowsCalculation();
    // What the windows read while the runs go: progress, finished curves, prices, days.
    for (int i = 0; i < 2000
         && (list.ProgressCountAdvanceDeclineCalc() < list.Size()
             || list.ProgressDayCountNewHighsLowsCalc() < list.Size());
         ++i) {
        Values(list.AdvanceDeclineCurve());
        Values(list.GetNewHighsCurve());
        Values(list.GetCurve("S5"));
        EXPECT_GT(list.PriceInt("S9", 300), 0);
        EXPECT_NE(list.GetDayData(list.Size() - 1), nullptr);
    }
    // The loop may stop at its 2000th turn with the runs still going, so completion is waited for
    // before the sizes are checked.
    WaitFor(list, &CMarketBreadth::ProgressAdvanceDecline);
    WaitFor(list, &CMarketBreadth::ProgressNewHighsLows);
    EXPECT_EQ(Values(list.AdvanceDeclineCurve()).size(), static_cast<size_t>(list.Size()));
    EXPECT_EQ(Values(list.GetNewHighsCurve()).size(), static_cast<size_t>(list.Size()));
}
