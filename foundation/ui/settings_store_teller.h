#pragma once
// How a program with windows tells its user of the settings store's troubles:
// on its UI thread, those met before it asks at once, each one met later as
// soon as its events run.

#include <functional>
#include <string>

// Called on the UI thread: hands each notice (foundation/settings_store_notices.h),
// its lines joined by lineBreak, to tell, those waiting before this returns.
// An empty tell stops it: give one before the windows tell uses go.
void TellSettingsStoreNotices(
    std::function<void(const std::string& notice)> tell, const std::string& lineBreak = " ");
