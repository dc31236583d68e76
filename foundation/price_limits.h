#pragma once
// The prices the price database can hold: hundredths in 32 bits, kept below this.

constexpr double kPriceLimit = 21000000.0;
