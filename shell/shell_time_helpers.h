#pragma once
// Today's date and the time of day as the shell shows and stamps them.

#include <cstddef>
#include <string>

// The local time of day "hh:mm:ss".
std::string GetCurrentTimeText();
class CDate;

// The date in the user's date order ("UserDateFormat").
std::string FormatUserDate(const CDate& date);
// Today in the user's date order.
std::string GetTodayDateText();
// "<today in the user's order>:<hh:mm:ss>", the message window's stamp.
std::string GetDateTimeStampText();
// What the time beside a last price says (pricedata/latest_price_time.h): the
// time of day of seconds past midnight, "close" for a close, or "an unknown
// time" for a latest price without one; copied when shorter than capacity,
// else false and out emptied.
bool FormatTimeOrClose(long seconds, char* out, std::size_t capacity);
// The same for a price of the day (its text): "close on <day>", "<day> hh:mm"
// or "latest price on <day>".
std::string LatestPriceDayNote(long latestDataTime, const std::string& day);
