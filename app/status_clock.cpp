/*
 * Formats the clock text and says when its timer can slow down, using a flag that is set once and
 * never cleared.
 */
#include "app/status_clock.h"

#include <cstdio>

std::string CStatusClock::Text(const std::tm& local)
{
    char text[40];
    // tm_mon counts from 0 and tm_year from 1900: 4 and 124 print as 05 and 2024.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d:%02d:%02d", local.tm_mday, local.tm_mon + 1,
        local.tm_year + 1900, local.tm_hour, local.tm_min);
    return text;
}

int CStatusClock::Tick(const std::tm& local)
{
    if (m_aligned || local.tm_sec >= 2)
        return 0;
    m_aligned = true;
    return kMinuteIntervalMs;
}
