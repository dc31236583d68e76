#include "platform/clock.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

// Zero means "use the real clock"; the epoch itself is never a useful fixed time.
std::atomic<std::time_t> fixedNow{0};

// How far KELVANE_NOW puts this program's clock from the real one, read once.
std::time_t SettingOffset()
{
    static const std::time_t offset = [] {
        const char* text = std::getenv(kClockVariable);
        const std::optional<std::time_t> start = text ? ParseClockSetting(text) : std::nullopt;
        return start ? *start - std::time(nullptr) : 0;
    }();
    return offset;
}

}  // namespace

std::time_t Now()
{
    std::time_t fixed = fixedNow.load();
    return fixed != 0 ? fixed : std::time(nullptr) + SettingOffset();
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

std::optional<std::time_t> ParseClockSetting(const std::string& text)
{
    std::tm local{};
    char tail = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d%c", &local.tm_year, &local.tm_mon, &local.tm_mday,
            &local.tm_hour, &local.tm_min, &tail) != 5)
        return std::nullopt;
    const std::tm asked = local;
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    // mktime moves a day or time that does not exist (31/02, 25:00) on: such text names no moment.
    if (when == -1 || local.tm_year + 1900 != asked.tm_year || local.tm_mon + 1 != asked.tm_mon
        || local.tm_mday != asked.tm_mday || local.tm_hour != asked.tm_hour || local.tm_min != asked.tm_min)
        return std::nullopt;
    return when;
}

}  // namespace platform
