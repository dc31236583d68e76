#pragma once
// A broken-down local time from its parts, as the clock would give it.

#include <ctime>

namespace testsupport {

inline std::tm LocalTime(int year, int month, int day, int hour, int minute)
{
    std::tm time {};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    return time;
}

// The same moment in seconds, with daylight saving as it was on that day.
inline std::time_t LocalSeconds(int year, int month, int day, int hour, int minute)
{
    std::tm time = LocalTime(year, month, day, hour, minute);
    time.tm_isdst = -1;
    return std::mktime(&time);
}

} // namespace testsupport
