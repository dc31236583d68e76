#pragma once
// The answer of the price look-up: a security's closing price on a day, from
// the price database or else its manual data.

#include <string>

#include "foundation/cdate.h"

// "Closing price was 123.45", or "Price data not available on Saturday
// 09/03/2024" for a weekend day (the database is not asked), an unknown
// security or a day without a price. Empty when no security is chosen.
std::string PriceLookupText(const std::string& code, const std::string& name, const CDate& date,
    DateFormatSpecifier order);
