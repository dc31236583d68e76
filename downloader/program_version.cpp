#include "downloader/program_version.h"

#include <cstdio>

#include "platform/clock.h"

namespace {

constexpr int kVersion[4] = { 1, 0, 5, 0 };
constexpr const char* kCopyright = "Copyright (C) Marrowgate";

void CopyCut(const std::string& text, char* buffer, int length)
{
    if (buffer && length > 0)
        std::snprintf(buffer, static_cast<size_t>(length), "%s", text.c_str());
}

} // namespace

std::string GetProgramVersionText()
{
    char text[48];
    std::snprintf(text, sizeof text, "%u,%u,%u,%u", kVersion[0], kVersion[1], kVersion[2], kVersion[3]);
    return text;
}

int GetProgramVersion(char* buffer, int length, char* copyright, int copyrightLength)
{
    std::string version = GetProgramVersionText();
    CopyCut(version, buffer, length);
    CopyCut(kCopyright, copyright, copyrightLength);
    return buffer && length > 0 ? static_cast<int>(std::min<size_t>(version.size(), length - 1)) : 0;
}

bool GetProgramVersionNumbers(int* major, int* minor, int* build, int* revision)
{
    int* out[4] = { major, minor, build, revision };
    for (int i = 0; i < 4; ++i) {
        if (out[i])
            *out[i] = kVersion[i];
    }
    return true;
}

std::string GetCurrentTimeText()
{
    std::tm now = platform::LocalNow();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.tm_hour, now.tm_min, now.tm_sec);
    return text;
}

int GetCurrentHour()
{
    return platform::LocalNow().tm_hour;
}

const char* GetMonthAbbreviation(int month)
{
    static const char* const kMonths[12]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    return month >= 0 && month < 12 ? kMonths[month] : nullptr;
}
