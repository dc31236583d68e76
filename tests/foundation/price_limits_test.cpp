#include "foundation/price_limits.h"

#include <gtest/gtest.h>

namespace {

// What the price files and the downloader's screening take as a price: plain digits
// with at most one point. Anything else must never reach the database as a number.
TEST(PriceLimits, OnlyPlainNumbersArePrices)
{
    struct Case {
        const char* text;
        bool plain;
        double value;
    } cases[] = {
        { "123.45", true, 123.45 },
        { "458.57", true, 458.57 },
        { "7", true, 7 },
        { "0", true, 0 },
        { "0.004", true, 0.004 },
        { "2.3381", true, 2.3381 },
        { "1e3", false, 0 },
        { "2.3381E2", false, 0 },
        { "1E-2", false, 0 },
        { "-123.45", false, 0 },
        { "+1.5", false, 0 },
        { "1,146.54", false, 0 },
        { " 1.5", false, 0 },
        { "1.5 ", false, 0 },
        { "1.2.3", false, 0 },
        { ".", false, 0 },
        { "", false, 0 },
        { "inf", false, 0 },
        { "nan", false, 0 },
        { "0x1A", false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double value = -1;
        EXPECT_EQ(ReadPlainPrice(c.text, &value), c.plain);
        if (c.plain)
            EXPECT_DOUBLE_EQ(value, c.value);
        else
            EXPECT_EQ(value, -1) << "a refused text leaves the value";
    }
}

TEST(PriceLimits, AHighBelowItsLowIsNoDay)
{
    EXPECT_STREQ(DayRangeProblem(PriceHundredths(1.00), PriceHundredths(449.88)), "its high is below its low");
    EXPECT_EQ(DayRangeProblem(PriceHundredths(449.88), PriceHundredths(449.88)), nullptr);
    EXPECT_EQ(DayRangeProblem(PriceHundredths(460.00), PriceHundredths(449.88)), nullptr);
    // A high or low the source did not give is checked against nothing.
    EXPECT_EQ(DayRangeProblem(0, PriceHundredths(449.88)), nullptr);
    EXPECT_EQ(DayRangeProblem(PriceHundredths(1.00), 0), nullptr);
    // Compared as stored: both round to 10.00.
    EXPECT_EQ(DayRangeProblem(PriceHundredths(9.996), PriceHundredths(10.004)), nullptr);
}

} // namespace
