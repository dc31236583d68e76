/*
 * Checks how a price is written before parsing it, turns prices into whole hundredths, and
 * compares a day's high and low in that unit.
 */
#include "foundation/price_limits.h"

#include <cmath>
#include <fast_float/fast_float.h>

bool ReadPlainPrice(std::string_view text, double* value)
{
    bool digit = false;
    bool point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    if (!digit)
        return false;
    // The scan above lets only digits and one point through, so the parser is not given a sign, an
    // exponent or "inf".
    const auto [end, ec] = fast_float::from_chars(text.data(), text.data() + text.size(), *value);
    return ec == std::errc() && end == text.data() + text.size();
}

int64_t PriceHundredths(double price)
{
    return std::llround(price * 100.0);
}

const char* DayRangeProblem(int64_t high, int64_t low)
{
    if (high > 0 && low > 0 && high < low)
        return "its high is below its low";
    return nullptr;
}
