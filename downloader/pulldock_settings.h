#pragma once
// The downloader's settings: 32-bit values under its own key, which the main
// program also reads and writes. A missing value reads as its default.

#include <string>

#include "foundation/pulldock_setting_names.h"

// The value, or its default (60 for the timer minutes, 0 for the others).
int GetPulldockSetting(const char* name);
void SetPulldockSetting(const char* name, int value);

// Whether the main program sends stop-loss or alert e-mails, which only the
// repeated latest-price download keeps fed.
bool AreEmailAlertsConfigured();
