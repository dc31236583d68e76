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

} // namespace testsupport
