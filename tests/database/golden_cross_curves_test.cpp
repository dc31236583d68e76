// The curves of a golden-cross chart from the stored settings.
#include <gtest/gtest.h>

#include <optional>

#include "database/golden_cross_curves.h"
#include "platform/clock.h"
#include "pricedata/cpdcurve.h"
#include "shell/settings_table.h"
#include "tests/database/store_setting.h"

namespace {

using testsupport::StoreSetting;

// Closes 10 9 8 9 11 13 12 9 7 from Monday 3 January 2011; today is Friday 14th.
class GoldenCrossCurvesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CDate day("03/01/2011");
        for (double v : { 10, 9, 8, 9, 11, 13, 12, 9, 7 }) {
            m_curve.AddPoint(day, v);
            // Steps to the next weekday: the fifth close is on Friday 7th and the sixth on Monday
            // 10th.
            ++day;
        }
        // The limit in days counts back from today, so the clock is fixed to give the same crosses
        // on every run.
        platform::SetFixedNow(1294999200);
        StoreSetting(setting::GCMovingAverage1Range, 2);
        StoreSetting(setting::GCMovingAverage2Range, 3);
    }
    void TearDown() override
    {
        // The fixed time would otherwise carry over into later tests in the same process.
        platform::SetFixedNow(std::nullopt);
        DeleteCurves();
    }
    void DeleteCurves()
    {
        // The loop works on copies of the pointers, so the members keep their old values; the next
        // creation has to set all four again.
        for (CPDCurve* c : { m_ma1, m_ma2, m_buys, m_sells })
            CPDCurve::DeletePDCurve(c);
    }
    bool Create()
    {
        DeleteCurves();
        return CreateGoldenCrossCurves(&m_curve, &m_ma1, &m_ma2, &m_buys, &m_sells);
    }

    CPDCurve m_curve { PDCT_PRICE };
    CPDCurve* m_ma1 = nullptr;
    CPDCurve* m_ma2 = nullptr;
    CPDCurve* m_buys = nullptr;
    CPDCurve* m_sells = nullptr;
};

TEST_F(GoldenCrossCurvesTest, AveragesAndCrossesInTheirColours)
{
    StoreSetting(setting::GCBuyCrossColour, 0x010203);
    ASSERT_TRUE(Create());
    ASSERT_TRUE(m_ma1 && m_ma2 && m_buys && m_sells);
    EXPECT_EQ(m_ma1->GetColour(), 0x0000C8u);
    EXPECT_EQ(m_ma2->GetColour(), 0x00C8C8u);
    EXPECT_EQ(m_buys->GetColour(), 0x010203u);
    EXPECT_EQ(m_sells->GetColour(), 0x0000FFu);
    EXPECT_EQ(m_buys->GetCurveType(), PDCT_GOLDEN_CROSS_BUYS);
    ASSERT_EQ(m_buys->Size(), 1);
    // The 2-day average passes the 3-day one here: 8.5 against 8.67 on the 6th, then 10 against
    // 9.33 on the 7th.
    EXPECT_STREQ(m_buys->GetDate(0).CharDateInStandardFormat(), "07/01/2011");
    // And falls below it here: 12.5 against 12 on the 11th, then 10.5 against 11.33 on the 12th.
    EXPECT_STREQ(m_sells->GetDate(0).CharDateInStandardFormat(), "12/01/2011");
}

TEST_F(GoldenCrossCurvesTest, NothingToCrossOrNoRoomForAnAverage)
{
    // Only crosses from the day after the sell: none.
    StoreSetting(setting::GCOnlyCalculateGCsWithinDays, 1);
    // False means there are no crosses to draw; the averages are still returned and still have to
    // be deleted.
    EXPECT_FALSE(Create());
    EXPECT_TRUE(m_ma1 && m_ma2);
    EXPECT_EQ(m_buys, nullptr);
    EXPECT_EQ(m_sells, nullptr);
    // A long average longer than the curve: the short one comes back all the same.
    StoreSetting(setting::GCMovingAverage2Range, 20);
    // Nine points cannot fill a 20-day average, and without it there is nothing to cross.
    EXPECT_FALSE(Create());
    EXPECT_NE(m_ma1, nullptr);
    EXPECT_EQ(m_ma2, nullptr);
    // The next call does not go through Create, so the curves of the last one are deleted first.
    DeleteCurves();
    EXPECT_FALSE(CreateGoldenCrossCurves(nullptr, &m_ma1, &m_ma2, &m_buys, &m_sells));
    EXPECT_EQ(m_ma1, nullptr);
}

} // namespace
