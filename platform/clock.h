#pragma once
// The current local date and time. Tests fix it with SetFixedNow so that
// date-dependent logic (today's files, midnight roll-over) is repeatable.

#include <ctime>
#include <optional>

namespace platform {

// Broken-down local time, as std::tm, of "now".
std::tm LocalNow();

// Seconds since the epoch of "now".
std::time_t Now();

// Fix "now" for tests; std::nullopt returns to the real clock.
void SetFixedNow(std::optional<std::time_t> when);

}  // namespace platform
