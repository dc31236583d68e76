#pragma once
// Dates and prices as the database windows write them: a date in the user's
// order, and a price with two decimals.

#include <string>

#include "foundation/cdate.h"

std::string FormattedDate(const CDate& date, DateFormatSpecifier order);
// "Mon 04/03/2024": the three-letter day name and the date in the user's order.
std::string DayAndDate(const CDate& date, DateFormatSpecifier order);
// The value as "%-8.2f" without the padding.
std::string TwoDecimals(double value);
