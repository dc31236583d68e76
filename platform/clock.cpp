#include "platform/clock.h"

#include <atomic>

namespace platform {
namespace {

// Zero means "use the real clock"; the epoch itself is never a useful fixed time.
std::atomic<std::time_t> fixedNow{0};

}  // namespace

std::time_t Now()
{
    std::time_t fixed = fixedNow.load();
    return fixed != 0 ? fixed : std::time(nullptr);
}

std::tm LocalNow()
{
    std::time_t now = Now();
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

void SetFixedNow(std::optional<std::time_t> when)
{
    fixedNow.store(when.value_or(0));
}

}  // namespace platform
