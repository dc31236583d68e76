#pragma once
// The prices the price database can hold, and the rules every reader of a price
// file or page applies before one reaches it: hundredths in 32 bits, kept below
// kPriceLimit, written as plain numbers, and a day whose high is not below its low.

#include <cstdint>
#include <string_view>

constexpr double kPriceLimit = 21000000.0;

// A price as price files write it: digits with at most one point among or after
// them ("123", "0.5", "2.3381", "7."). A sign, an exponent ("1e3"), a blank, a
// thousands comma or "inf" is no plain number. False, leaving *value, for those.
bool ReadPlainPrice(std::string_view text, double* value);

// Hundredths, rounded half away from zero, as the price database holds a price.
int64_t PriceHundredths(double price);

// Why a day's prices, in hundredths, cannot all be true; null when they can. A
// zero high or low is one the source did not give, and is checked against nothing.
const char* DayRangeProblem(int64_t high, int64_t low);
