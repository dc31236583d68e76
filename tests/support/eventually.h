#pragma once
// Waiting for what another thread or process brings about: tests wait for the
// condition itself, never for a time, with a limit generous enough for a
// machine kept busy by other builds.

#include <chrono>
#include <functional>

namespace testsupport {

inline constexpr std::chrono::milliseconds kPatience = std::chrono::seconds(30);

// Checks the condition until it holds (true) or the limit has passed (its last
// value). Between checks it runs step, such as a window test's event pump, and
// rests a moment, longer as the wait goes on when there is no step.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = kPatience,
    const std::function<void()>& step = {});

} // namespace testsupport
