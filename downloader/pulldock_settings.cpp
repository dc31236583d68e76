/*
 * Reads and writes the downloader's integer settings in the current user's registry, and tells
 * from two values under another key whether e-mail alerts are wanted.
 */
#include "downloader/pulldock_settings.h"

#include <cstring>

#include "foundation/registry_helpers.h"

namespace {

int ReadInt(const char* key, const char* name, int fallback)
{
    // Starting from the fallback makes a missing value read as its default.
    int value = fallback;
    GetRegValueInt(HKEY_CURRENT_USER, key, name, &value);
    return value;
}

} // namespace

int GetPulldockSetting(const char* name)
{
    const int fallback = std::strcmp(name, pulldock_setting::TimerMinutes) == 0 ? 60 : 0;
    return ReadInt(kPulldockKey, name, fallback);
}

void SetPulldockSetting(const char* name, int value)
{
    SetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, name, value);
}

bool AreEmailAlertsConfigured()
{
    return ReadInt(kKelvaneSettingsKey, "StopLossNotificationEmailsRequired", 0) != 0
        || ReadInt(kKelvaneSettingsKey, "AlertsNotificationEmailsRequired", 0) != 0;
}
