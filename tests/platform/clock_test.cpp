/*
 * Checks that a fixed time replaces the real clock until cleared, and that only a complete, valid
 * local date and minute parses.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include "tests/support/local_time.h"

TEST(Clock, FixedNowIsReturnedUntilCleared)
{
    platform::SetFixedNow(1'000'000'000);
    EXPECT_EQ(platform::Now(), 1'000'000'000);
    std::tm local = platform::LocalNow();
    EXPECT_GE(local.tm_year, 101);  // 2001 in any time zone
    platform::SetFixedNow(std::nullopt);
    EXPECT_GT(platform::Now(), 1'600'000'000);
}

TEST(Clock, SettingNamesALocalMinuteOrNothing)
{
    std::tm expected = testsupport::LocalTime(2026, 12, 14, 18, 5);
    // With -1, mktime itself works out whether daylight saving applies at that minute.
    expected.tm_isdst = -1;
    EXPECT_EQ(platform::ParseClockSetting("2026-12-14 18:05"), std::mktime(&expected));
    // mktime alone would roll 31 February over to 3 March, so the parser must refuse such dates
    // itself.
    for (const char* text : { "", "2026-12-14", "2026-12-14 18:05:00", "2026-02-31 10:00", "2026-12-14 24:00",
             "14/12/2026 18:05", "2026-12-14 18:05x" }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(platform::ParseClockSetting(text), std::nullopt);
    }
}
