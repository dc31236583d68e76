/*
 * Rounds by adding half and truncating, and clamps before the cast, which is undefined for values
 * outside int.
 */
#include "foundation/round_to_int.h"

#include <climits>
#include <cmath>

int RoundToInt(double x)
{
    if (std::isnan(x))
        return 0;
    const double rounded = std::trunc(x >= 0 ? x + 0.5 : x - 0.5);
    if (rounded >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (rounded <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(rounded);
}
