#pragma once
// The price of a security on a day, or on the nearest earlier weekday that has
// one: the portfolio valuations take this when the day itself has no price.

class CDate;

// *usedEarlier is false when the day itself has a price, else true (also when
// no day has one, which gives 0); *earlierDate is then the day of the price.
double PriceOnOrBefore(const char* code, const CDate& date, bool* usedEarlier, CDate* earlierDate);
