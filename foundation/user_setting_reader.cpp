/*
 * Reads integer settings through a replaceable function, held in an atomic so that one thread can
 * swap it while another reads.
 */
#include "foundation/user_setting_reader.h"

#include "foundation/registry_helpers.h"

#include <atomic>

namespace {

bool ReadFromSettingsStore(const char* valueName, int* value)
{
    return GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, valueName, value) == ERROR_SUCCESS;
}

std::atomic<UserSettingIntReader> installedReader { ReadFromSettingsStore };

} // namespace

void SetUserSettingIntReader(UserSettingIntReader reader)
{
    installedReader.store(reader != nullptr ? reader : ReadFromSettingsStore);
}

int ReadUserSettingInt(const char* valueName, int fallback)
{
    int value = fallback;
    // Returns fallback itself, whatever a failed reader left in value.
    if (!installedReader.load()(valueName, &value))
        return fallback;
    return value;
}
