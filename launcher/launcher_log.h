#pragma once
// What the launcher says of its one request. It runs unattended (a timer starts
// it), so a failure goes to its log file and to its standard error (which the
// timer's journal or cron's mail keeps) as well as on screen; a main program it
// starts writes its own output to the same log file.

#include <string>

// "tockmereLog.txt" in the main program's per-user writable folder; empty when unknown.
std::string LauncherLogPath();

// Adds "dd/mm/yyyy hh:mm:ss text" to the log file and standard error.
void LogLauncherLine(const std::string& text);

// Logs the settings store's troubles met so far, and from now on each one as
// it is met.
void LogSettingsStoreNotices();
