#pragma once
// How the foundation reads its few per-user integer settings (under
// "Software\Marrowgate\Kelvane"), so that it need not depend on the registry store:
// the program start-up installs a reader that goes to the registry.

// Stores the named value in *value and returns true, or returns false (value untouched).
using UserSettingIntReader = bool (*)(const char* valueName, int* value);

// Installs the reader; nullptr means no settings store (every read gives its fallback).
void SetUserSettingIntReader(UserSettingIntReader reader);

// The named value, or fallback when there is no reader or the value is missing.
int ReadUserSettingInt(const char* valueName, int fallback);
