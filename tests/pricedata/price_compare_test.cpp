#include <gtest/gtest.h>

#include "pricedata/price_compare.h"

namespace {

TEST(ComparePrices, DecidesAtTheHundredth)
{
    const struct {
        double a, b;
        int order;
    } cases[] = {
        { 100.0, 100.00000000000001, 0 }, // an average's noise
        { 12.34, 12.339999999999998, 0 },
        { 12.335, 12.34, 0 }, // half a hundredth rounds up, as a price does
        { 12.334999999999999, 12.34, 0 }, // the same half with noise below it
        { 12.3349, 12.34, -1 },
        { 100.006, 100.0, 1 },
        { 100.004, 100.0, 0 },
        { 1.004, 1.0141, -1 }, // a hundredth apart and more
        { 1.0141, 1.004, 1 },
        { 1.005, 1.0149, 0 }, // almost a hundredth apart, one hundredth when shown
        { 0.0, 0.004, 0 },
        { 4321.99, 4322.0, -1 },
        { 5.0, 7.5, -1 },
        { 7.5, 5.0, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComparePrices(c.a, c.b), c.order) << c.a << " against " << c.b;
}

} // namespace
