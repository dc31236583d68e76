#pragma once
// What the time kept beside a security's last price says
// (CPriceDataList::GetLatestDataTime, CPDCurve::GetLatestDataTime): above 0 the
// price is a latest price of its day with the time of its quote (seconds after
// midnight), kLatestPriceTimeUnknown a latest price whose time is not known,
// and anything else (0) the day's close. Only a close is ever called one.

constexpr long kLatestPriceIsClose = 0;
constexpr long kLatestPriceTimeUnknown = -1;

inline bool IsClosePrice(long latestDataTime)
{
    return latestDataTime <= 0 && latestDataTime != kLatestPriceTimeUnknown;
}
