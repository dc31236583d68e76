// Golden crosses and moving-average gradients read straight from the database.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "pricedata/cpdcurve.h"
#include "pricedata/golden_cross.h"
#include "pricedata/pd_element.h"
#include "pricedata/price_data_list.h"
#include "tests/pricedata/library_curve.h"

namespace {

using testsupport::LibraryCurve;

// Closes 10 9 8 9 11 13 12 9 7 on the nine weekdays from Monday 3 January 2011:
// the 2-day average crosses the 3-day one upwards on the 5th day (Friday 7th)
// and downwards on the 8th (Wednesday 12th).
class DatabaseAveragesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const int closes[] = { 1000, 900, 800, 900, 1100, 1300, 1200, 900, 700 };
        std::vector<DayPrice> days;
        for (int i = 0; i < 9; ++i)
            days.push_back({ Day(i), 0, 0, 0, closes[i], 0 });
        m_list.FindOrAdd("HAND", "Hand Made").Merge(days);
        m_list.RebuildDays();
    }
    static int Day(int index) { return CDate("03/01/2011").ToIntValue() + index; }
    static CDate DateOf(int index)
    {
        CDate date;
        date.FromIntValue(Day(index));
        return date;
    }

    CPriceDataList m_list;
};

TEST_F(DatabaseAveragesTest, GoldenCrossesByCodeMatchTheCurvesAndStartFromADate)
{
    CPDElement buys[4], sells[4];
    int nb = -1, ns = -1;
    ASSERT_TRUE(m_list.GoldenCrossPoints("HAND", 0, 2, 0, 3, buys, sells, 4, &nb, &ns, CDate()));
    ASSERT_EQ(nb, 1);
    ASSERT_EQ(ns, 1);
    EXPECT_EQ(buys[0].GetDateP()->ToIntValue(), Day(4));
    EXPECT_EQ(buys[0].GetPrice(), 11.0);
    EXPECT_EQ(sells[0].GetDateP()->ToIntValue(), Day(7));
    EXPECT_EQ(sells[0].GetPrice(), 9.0);

    // The curve of the same code gives the same crosses.
    LibraryCurve curve(m_list.GetCurve("HAND"));
    CPDElement curveBuys[4], curveSells[4];
    int cb = -1, cs = -1;
    ASSERT_TRUE(GoldenCrossPointsForCPDCurve(curve.get(), 0, 2, 0, 3, curveBuys, curveSells, 4, &cb, &cs, CDate()));
    EXPECT_EQ(cb, nb);
    EXPECT_EQ(cs, ns);

    // Crosses before the from-date are left out.
    ASSERT_TRUE(m_list.GoldenCrossPoints("HAND", 0, 2, 0, 3, buys, sells, 4, &nb, &ns, DateOf(5)));
    EXPECT_EQ(nb, 0);
    EXPECT_EQ(ns, 1);

    EXPECT_FALSE(m_list.GoldenCrossPoints("NONE", 0, 2, 0, 3, buys, sells, 4, &nb, &ns, CDate()));
    EXPECT_FALSE(m_list.GoldenCrossPoints("HAND", 3, 2, 0, 3, buys, sells, 4, &nb, &ns, CDate()));
    EXPECT_FALSE(m_list.GoldenCrossPoints("HAND", 0, 2, 0, 10, buys, sells, 4, &nb, &ns, CDate()));
}

TEST_F(DatabaseAveragesTest, GradientIsTheAveragesDailyChangeInPerCent)
{
    double g = 0;
    // 2-day simple averages 10.5 then 8 on the last two days.
    ASSERT_TRUE(m_list.GetMACurveGradientAtEnd("HAND", 0, 2, &g));
    EXPECT_NEAR(g, 100.0 * (8.0 - 10.5) / 10.5, 1e-12);
    // At the 5th day: 8.5 then 10. A Saturday stands for the Friday before it.
    ASSERT_TRUE(m_list.GetMACurveGradientAtDate("HAND", DateOf(4), 0, 2, &g));
    EXPECT_NEAR(g, 100.0 * 1.5 / 8.5, 1e-12);
    CDate saturday("08/01/2011");
    ASSERT_TRUE(m_list.GetMACurveGradientAtDate("HAND", saturday, 0, 2, &g));
    EXPECT_NEAR(g, 100.0 * 1.5 / 8.5, 1e-12);

    // Weighted and exponential averages agree with the curves' own.
    LibraryCurve curve(m_list.GetCurve("HAND"));
    for (int type : { 1, 2 }) {
        LibraryCurve average(curve->GetMovingAverageCurve(type, 3, 0));
        const int n = average->Size();
        ASSERT_TRUE(m_list.GetMACurveGradientAtEnd("HAND", type, 3, &g));
        EXPECT_NEAR(g, 100.0 * (average->GetY(n - 1) - average->GetY(n - 2)) / average->GetY(n - 2), 1e-9);
        ASSERT_TRUE(m_list.GetMACurveGradientAtDate("HAND", DateOf(5), type, 3, &g));
        EXPECT_NEAR(g, 100.0 * (average->GetY(3) - average->GetY(2)) / average->GetY(2), 1e-9) << type;
    }

    // Too few days before the date for two averages, an unknown code or a bad type.
    g = 42;
    EXPECT_FALSE(m_list.GetMACurveGradientAtDate("HAND", DateOf(2), 0, 3, &g));
    EXPECT_TRUE(m_list.GetMACurveGradientAtDate("HAND", DateOf(3), 0, 3, &g));
    EXPECT_FALSE(m_list.GetMACurveGradientAtDate("HAND", CDate("31/12/2010"), 0, 2, &g));
    EXPECT_FALSE(m_list.GetMACurveGradientAtEnd("NONE", 0, 2, &g));
    EXPECT_FALSE(m_list.GetMACurveGradientAtEnd("HAND", 5, 2, &g));
    EXPECT_FALSE(m_list.GetMACurveGradientAtEnd("HAND", 0, 9, &g));
}

TEST(MovingAverageGradient, AFlatStartRefusesADivisionByZero)
{
    const double closes[] = { 0, 0, 0, 4 };
    double g = 42;
    EXPECT_FALSE(MovingAverageGradient(closes, 3, 0, 2, &g));
    EXPECT_FALSE(MovingAverageGradient(closes, 4, 0, 2, &g));
    EXPECT_EQ(g, 42);
}

} // namespace
