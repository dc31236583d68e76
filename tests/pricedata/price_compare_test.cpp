/*
 * Checks that ComparePrices gives -1, 0 or 1 for a price below, level with or above another,
 * treating tiny floating-point differences as level.
 */
#include <gtest/gtest.h>

#include "pricedata/price_compare.h"

namespace {

TEST(ComparePrices, EveryRealDifferenceCountsAndOnlyRoundingNoiseIsLevel)
{
    // The limit lies between a gap of 0.000001 at a million, which is level, and 0.001 at 12.338,
    // which counts.
    const struct {
        double a, b;
        int order;
    } cases[] = {
        { 100.0, 100.00000000000001, 0 }, // an average's noise
        { 12.34, 12.339999999999998, 0 },
        { 1e6, 1e6 * (1 + 1e-12), 0 },
        { 0.0, 0.0, 0 },
        { 1.16, 1.1645, -1 }, // under half a penny, on a low-priced share
        { 1.1645, 1.16, 1 },
        { 12.338, 12.339, -1 }, // a thousandth apart
        { 12.335, 12.34, -1 },
        { 100.004, 100.0, 1 },
        { 0.0, 0.004, -1 },
        { 4321.99, 4322.0, -1 },
        { 5.0, 7.5, -1 },
        { 7.5, 5.0, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComparePrices(c.a, c.b), c.order) << c.a << " against " << c.b;
}

} // namespace
