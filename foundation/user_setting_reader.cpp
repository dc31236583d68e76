#include "foundation/user_setting_reader.h"

#include <atomic>

namespace {

std::atomic<UserSettingIntReader> installedReader { nullptr };

} // namespace

void SetUserSettingIntReader(UserSettingIntReader reader)
{
    installedReader.store(reader);
}

int ReadUserSettingInt(const char* valueName, int fallback)
{
    UserSettingIntReader reader = installedReader.load();
    int value = fallback;
    if (reader == nullptr || !reader(valueName, &value))
        return fallback;
    return value;
}
