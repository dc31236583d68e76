#include "platform/clock.h"

#include <gtest/gtest.h>

TEST(Clock, FixedNowIsReturnedUntilCleared)
{
    platform::SetFixedNow(1'000'000'000);
    EXPECT_EQ(platform::Now(), 1'000'000'000);
    std::tm local = platform::LocalNow();
    EXPECT_GE(local.tm_year, 101);  // 2001 in any time zone
    platform::SetFixedNow(std::nullopt);
    EXPECT_GT(platform::Now(), 1'600'000'000);
}
