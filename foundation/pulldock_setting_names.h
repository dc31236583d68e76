#pragma once
// Where the downloader keeps its settings, and their value names: the
// downloader reads and writes them, and the main program sets some before it
// starts or signals the downloader.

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
