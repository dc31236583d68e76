#include "pricedata/day_log.h"

#include <cstdio>
#include <filesystem>

#include "platform/clock.h"

std::string DayLog::TodayPath() const
{
    if (m_folder.empty())
        return {};
    std::tm now = platform::LocalNow();
    char name[64];
    std::snprintf(
        name, sizeof name, "kvlog%04d%02d%02d.txt", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
    return m_folder + "/" + name;
}

bool DayLog::Append(const std::string& text) const
{
    std::string path = TodayPath();
    if (path.empty())
        return false;
    // The log folder is made, never the data folder it lies in: a line for a
    // folder that is gone (moved, removed) must not bring it back, empty.
    std::error_code ec;
    std::filesystem::create_directory(m_folder, ec);
    // Appending keeps earlier lines of the day whatever happens to this one.
    FILE* f = std::fopen(path.c_str(), "ab");
    if (f == nullptr)
        return false;
    std::tm now = platform::LocalNow();
    int written = std::fprintf(f, "%02d:%02d:%02d %s\n", now.tm_hour, now.tm_min, now.tm_sec, text.c_str());
    return std::fclose(f) == 0 && written > 0;
}
