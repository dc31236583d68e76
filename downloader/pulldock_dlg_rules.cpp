/*
 * Small decisions of the downloader window kept as plain functions of their arguments, with no
 * window or stored state: trimming log text, limiting the repeat period, checking the hour and
 * choosing the start action.
 */
#include "downloader/pulldock_dlg_rules.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kFirstRepeatHour = 8;
constexpr int kEndRepeatHour = 19;

// Bytes of 128 and above are letters of code page 1252, never line ends.
bool IsControl(char c)
{
    return static_cast<unsigned char>(c) < 32;
}

} // namespace

std::string TrimLogLine(const std::string& text)
{
    std::string line = text;
    // At least two characters are left after the first removal, so the second look at back() has
    // one to read. "Done\r\n" becomes "Done", while "a\n" is too short and stays.
    if (line.size() > 2 && line.size() < 256 && IsControl(line.back())) {
        line.pop_back();
        if (IsControl(line.back()))
            line.pop_back();
    }
    return line;
}

int ShownRepeatMinutes(int stored)
{
    return std::clamp(stored, kMinRepeatMinutes, kMaxRepeatMinutes);
}

bool IsWithinRepeatHours(int hour)
{
    // 18 is inside and 19 is not.
    return hour >= kFirstRepeatHour && hour < kEndRepeatHour;
}

std::string OutsideRepeatHoursLine()
{
    char line[128];
    // The width of 6 pads the hours: 8 prints as two spaces and "8.00".
    std::snprintf(line, sizeof line,
        "Not getting latest data as settings specify not to before %6.2f and not to after %6.2f",
        static_cast<double>(kFirstRepeatHour), static_cast<double>(kEndRepeatHour));
    return line;
}

StartAction ChooseStartAction(const PulldockSwitches& switches, bool latestAtStartup)
{
    // The order is the priority: with both the start-up setting and the alerts switch on, the
    // delayed download wins.
    if (switches.downloadAndUpdate)
        return StartAction::DownloadAndUpdate;
    if (switches.editListThenDownload)
        return StartAction::EditListDownloadAndUpdate;
    if (latestAtStartup)
        return StartAction::LatestAfterDelay;
    if (switches.emailAlerts)
        return StartAction::LatestForEmailAlerts;
    return StartAction::None;
}
