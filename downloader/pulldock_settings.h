#pragma once
// The downloader's settings: 32-bit values under its own key, which the main
// program also reads and writes. A missing value reads as its default.

#include <string>

inline constexpr const char* kPulldockKey = "Software\\Marrowgate\\Kelvane\\Pulldock";

namespace pulldock_setting {
inline constexpr const char* GetLatestContinuously = "PulldockGetLatestContinuouslyCheck";
inline constexpr const char* BetweenTimes = "PulldockGetLatestContinuouslyBetweenTimesCheck";
inline constexpr const char* UpdateAfterLatest = "PulldockUpdateKelvaneCheck";
inline constexpr const char* UpdateAfterEndOfDay = "PulldockUpdateKelvaneAfterEODDataCheck";
inline constexpr const char* LatestAtStartup = "PulldockGetLatestDataOnStartupCheck";
inline constexpr const char* CloseAfterLatest = "PulldockCloseProgramAfterGettingLatestData";
inline constexpr const char* TimerMinutes = "PulldockGetLatestDataTimerMinutes";
inline constexpr const char* EndOfDayCompleted = "PulldockQZComplete";
} // namespace pulldock_setting

// The value, or its default (60 for the timer minutes, 0 for the others).
int GetPulldockSetting(const char* name);
void SetPulldockSetting(const char* name, int value);

// Whether the main program sends stop-loss or alert e-mails, which only the
// repeated latest-price download keeps fed.
bool AreEmailAlertsConfigured();
