#pragma once
// The downloader window's rules that need no window: how log lines are
// trimmed, the choices of the repeat period, the hours of the repeated
// download and what the window does first.

#include <string>
#include <vector>

#include "downloader/pulldock_command_line.h"

// The log line as the list shows it: a text of 3 to 255 characters loses a
// trailing control character, and the one before it too when it is one.
std::string TrimLogLine(const std::string& text);

// The repeat periods offered, in minutes: 20 up to a week.
inline constexpr int kMinRepeatMinutes = 20;
inline constexpr int kMaxRepeatMinutes = 10080;
// The period the list shows for a stored one: a shorter one shows as the shortest.
int ShownRepeatMinutes(int stored);

// The repeated download may keep to 8.00 to 18.59; outside it a tick only logs this line.
bool IsWithinRepeatHours(int hour);
std::string OutsideRepeatHoursLine();

// What the window does once it is open, from its switches and the start-up setting.
enum class StartAction {
    None,
    DownloadAndUpdate, // command 32769
    EditListDownloadAndUpdate, // command 32770
    LatestAfterDelay, // timer 2, then command 1008
    LatestForEmailAlerts, // command 1008 at once
};
StartAction ChooseStartAction(const PulldockSwitches& switches, bool latestAtStartup);
