#include "tests/support/eventually.h"

#include <algorithm>
#include <thread>

namespace testsupport {

namespace {

// A test that waits for other processes rests longer the longer it waits: each
// check of a window test asks the display server, and four such tests checking
// every few milliseconds on a busy two-core machine took so much of it that
// the programs they waited for came up too late. A pump (step) keeps its pace.
constexpr std::chrono::milliseconds kFirstRest { 5 };
constexpr std::chrono::milliseconds kLongestRest { 100 };

} // namespace

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit,
    const std::function<void()>& step)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    std::chrono::milliseconds rest = kFirstRest;
    while (!condition()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end)
            return condition();
        if (step)
            step();
        std::this_thread::sleep_for(std::min(rest, std::chrono::duration_cast<std::chrono::milliseconds>(end - now)));
        if (!step)
            rest = std::min(rest * 2, kLongestRest);
    }
    return true;
}

} // namespace testsupport
