/*
 * Keeps a time as fixed-width text and works out its numbers from the digit positions when asked.
 * Setting from numbers, from the clock or from a count of seconds goes through one range check,
 * while text given to the constructor is stored as it comes. An empty text stands for no time. The
 * separate parser takes looser texts, with one-digit hours or no seconds, and returns plain
 * numbers.
 */
#include "foundation/time_of_day.h"

#include "foundation/text_helpers.h"
#include "platform/clock.h"

#include <cstdio>
#include <cstring>

CTimeOfDay::CTimeOfDay()
{
    std::memset(m_time, 0, sizeof m_time);
}

CTimeOfDay::CTimeOfDay(const char* text)
    : CTimeOfDay()
{
    // At most 11 characters are copied; the zeroed twelfth byte keeps the text terminated.
    if (text != nullptr)
        std::strncpy(m_time, text, sizeof m_time - 1);
}

CTimeOfDay::CTimeOfDay(int hours, int minutes, int seconds)
    : CTimeOfDay()
{
    Set(hours, minutes, seconds);
}

void CTimeOfDay::Set(int hours, int minutes, int seconds)
{
    std::memset(m_time, 0, sizeof m_time);
    // Out-of-range numbers leave the time empty, not at its former value.
    if (hours >= 0 && hours <= 24 && minutes >= 0 && minutes <= 60 && seconds >= 0 && seconds <= 60)
        std::snprintf(m_time, sizeof m_time, "%02d:%02d:%02d", hours, minutes, seconds);
}

void CTimeOfDay::SetToNow()
{
    std::tm now = platform::LocalNow();
    Set(now.tm_hour, now.tm_min, now.tm_sec);
}

void CTimeOfDay::SetFromSeconds(long seconds)
{
    // 3725 gives "01:02:05". 86400 is still taken, as "24:00:00", but 90000 makes 25 hours and is
    // refused.
    if (seconds < 0 || seconds / 3600 > 24)
        return;
    Set(static_cast<int>(seconds / 3600), static_cast<int>(seconds % 3600 / 60),
        static_cast<int>(seconds % 60));
}

bool CTimeOfDay::IsValid() const
{
    // In an empty time the zero bytes give negative numbers, so it fails this test. The seconds
    // are not looked at.
    int hours = Hours();
    int minutes = Minutes();
    return hours >= 0 && hours <= 24 && minutes >= 0 && minutes <= 60;
}

long CTimeOfDay::ToSeconds() const
{
    if (strnlen(m_time, sizeof m_time) != 8)
        return 0;
    return Hours() * 3600L + Minutes() * 60L + Seconds();
}

bool CTimeOfDay::FormatHoursMinutes(char* buffer, long size) const
{
    // "HH:MM" and its terminator need 6 bytes.
    if (buffer == nullptr || size <= 5)
        return false;
    // Rounding on the total carries into the hours: 09:59:30 is 599 + 1 = 600 minutes, printed
    // "10:00".
    long minutes = Hours() * 60L + Minutes() + (Seconds() + 30) / 60;
    std::snprintf(buffer, static_cast<size_t>(size), "%02ld:%02ld", minutes / 60, minutes % 60);
    return true;
}

bool ParseTimeText(const char* text, int* hours, int* minutes, int* seconds)
{
    *hours = *minutes = *seconds = 0;
    // The hours are read only up to this colon and the other parts from two characters at most, so
    // "9:05:30" gives 9, 5 and 30.
    const char* first = text != nullptr ? std::strchr(text, ':') : nullptr;
    if (first == nullptr || first - text >= 20)
        return false;
    *hours = static_cast<int>(ParseLeadingNumber(text, static_cast<size_t>(first - text)));
    *minutes = static_cast<int>(ParseLeadingNumber(first + 1, 2));
    if (const char* second = std::strchr(first + 1, ':'))
        *seconds = static_cast<int>(ParseLeadingNumber(second + 1, 2));
    return true;
}
