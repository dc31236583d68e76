#pragma once
// Prices are kept to the hundredth; a value worked out from them, such as a
// moving average, carries rounding noise far below that (a 20-day weighted
// average of 100.00 every day comes out a little above 100). Whether a price
// is above, level with or below such a value, or one average above another,
// is decided at the prices' own precision, as both would be shown.

#include <cmath>

namespace pricecompare {

// The value in whole hundredths. The noise is cut away at the millionth
// first, so that a value lying exactly half-way (an average of two prices)
// rounds the same way whatever noise its sum picked up.
inline long long Hundredths(double value)
{
    return std::llround(std::round(value * 1e6) / 1e4);
}

} // namespace pricecompare

// 1 when a is above b, 0 when both are the same to the hundredth, -1 when a is below b.
inline int ComparePrices(double a, double b)
{
    // Values more than a hundredth apart round apart: most pairs are settled here.
    const double difference = a - b;
    if (difference >= 0.011)
        return 1;
    if (difference <= -0.011)
        return -1;
    const long long x = pricecompare::Hundredths(a);
    const long long y = pricecompare::Hundredths(b);
    return (x > y) - (x < y);
}
