#pragma once
// How the foundation reads its few per-user integer settings: from the settings store
// under "Software\Marrowgate\Kelvane" unless a test installs another source.

// Stores the named value in *value and returns true, or returns false (value untouched).
using UserSettingIntReader = bool (*)(const char* valueName, int* value);

// Installs the source; nullptr goes back to the settings store.
void SetUserSettingIntReader(UserSettingIntReader reader);

// The named value, or fallback when the value is missing.
int ReadUserSettingInt(const char* valueName, int fallback);
