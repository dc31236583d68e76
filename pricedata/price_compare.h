#pragma once
// Whether a price is above, level with or below an average worked out from
// prices, or one average above another. Every real difference counts, however
// small: half a penny decides on a share priced at 1.16. Only the arithmetic's
// own noise is forgiven (a 20-day weighted average of 100.00 every day comes
// out a little above 100), so that a flat price stays level with its averages.

#include <algorithm>
#include <cmath>

namespace pricecompare {

// Two values this close, relative to the larger, differ only by rounding: the
// averages keep far nearer than that to their exact values, and no price step
// (a hundredth of a price up to millions) comes near it.
inline constexpr double kRelativeNoise = 1e-9;

} // namespace pricecompare

// 1 when a is above b, 0 when they differ by no more than rounding noise, -1 when a is below b.
inline int ComparePrices(double a, double b)
{
    const double noise = pricecompare::kRelativeNoise * std::max(std::fabs(a), std::fabs(b));
    if (a - b > noise)
        return 1;
    if (b - a > noise)
        return -1;
    return 0;
}
