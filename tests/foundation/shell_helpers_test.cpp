/*
 * Checks three small helpers: scoped objects that tell whether any dialog is showing, a timeout
 * counted in seconds, and rounding to int. The timeout test sets the platform clock by hand, so it
 * runs on a fixture that clears the fixed time afterwards.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>

#include "foundation/dlg_showing_indicator.h"
#include "foundation/round_to_int.h"
#include "foundation/seconds_timeout.h"
#include "platform/clock.h"

namespace {

TEST(DlgShowingIndicatorTest, ShowsWhileAnyGuardedDialogExists)
{
    EXPECT_FALSE(CDlgShowingIndicator::IsAnyDialogShowing());
    {
        CDlgShowingIndicator first;
        EXPECT_TRUE(CDlgShowingIndicator::IsAnyDialogShowing());
        {
            CDlgShowingIndicator second;
        }
        EXPECT_TRUE(CDlgShowingIndicator::IsAnyDialogShowing()) << "the first dialog is still open";
    }
    EXPECT_FALSE(CDlgShowingIndicator::IsAnyDialogShowing());
}

struct FixedClock : ::testing::Test {
    // Runs even after a failed check, so the fixed time cannot leak into later tests.
    void TearDown() override { platform::SetFixedNow(std::nullopt); }
};

TEST_F(FixedClock, SecondsTimeoutExpiresAtItsLimit)
{
    platform::SetFixedNow(1000000);
    CSecondsTimeout none(0);
    CSecondsTimeout threeSeconds(3);
    EXPECT_TRUE(none.HasExpired());
    platform::SetFixedNow(1000002);
    EXPECT_FALSE(threeSeconds.HasExpired());
    // The limit itself counts as expired: three seconds from 1000000 is still running at 1000002
    // and over at 1000003.
    platform::SetFixedNow(1000003);
    EXPECT_TRUE(threeSeconds.HasExpired());
}

TEST(RoundToIntTest, HalvesGoAwayFromZero)
{
    struct Case {
        double x;
        int expected;
    };
    // Values beyond int are clamped, and NaN gives 0.
    for (const Case& c : { Case { 0.49, 0 }, { 0.5, 1 }, { 2.5, 3 }, { -0.5, -1 }, { -2.5, -3 }, { -0.49, 0 },
             { -1.2, -1 }, { 1e12, INT_MAX }, { -1e12, INT_MIN }, { NAN, 0 }, { INFINITY, INT_MAX } }) {
        EXPECT_EQ(RoundToInt(c.x), c.expected) << c.x;
    }
}

} // namespace
