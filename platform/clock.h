#pragma once
// The current local date and time. Tests fix it with SetFixedNow so that
// date-dependent logic (today's files, midnight roll-over) is repeatable; a
// test that starts the programs themselves sets their clock with KELVANE_NOW.

#include <ctime>
#include <optional>
#include <string>

namespace platform {

// The environment variable that sets a started program's clock: local time
// "yyyy-mm-dd hh:mm" at which the program's clock starts; it runs on from there.
inline constexpr const char* kClockVariable = "KELVANE_NOW";

// Broken-down local time, as std::tm, of "now".
std::tm LocalNow();

// Seconds since the epoch of "now".
std::time_t Now();

// Fix "now" for tests; std::nullopt returns to the real clock (or the one KELVANE_NOW set).
void SetFixedNow(std::optional<std::time_t> when);

// The moment a KELVANE_NOW text names; none for any other text.
std::optional<std::time_t> ParseClockSetting(const std::string& text);

}  // namespace platform
