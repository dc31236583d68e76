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
// The time of day of seconds past midnight, or "close" for 0 or less; copied
// when shorter than capacity, else false and out emptied.
bool FormatTimeOrClose(long seconds, char* out, std::size_t capacity);
