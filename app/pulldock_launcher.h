#pragma once
// Starting the downloader, or, when one is running, bringing it forward and
// telling it by message what to do; and whether the installed one fits.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "app/version_number.h"
#include "foundation/pulldock_requests.h"

// The downloader's path: "pulldock" beside ownFolder (where the programs are
// built and installed) or in its "Pulldock" subfolder, else the stored
// "ApplicationPathPulldock", else under the installed "AppPath". Empty when none exists.
std::string FindPulldockExecutableFrom(const std::string& ownFolder);
// The same from this program's folder, copied when it fits capacity - 1.
bool FindPulldockExecutable(char* out, int capacity);

// A downloader runs for this program: one holds "PulldockRunningMutex", or
// one on the command-line data folder listens (such a one holds no mutex).
bool IsPulldockRunning();
// The same for a given command-line data folder (null: none).
bool IsPulldockRunningFor(const char* dataFolder);
// Tells the downloader that runs for this program, if any, to quit, and ends
// every downloader this program started, also one that has not come up yet:
// on the main program's close.
void QuitRunningPulldock();
// Keeps the windows painted until a downloader runs, for the limit at most: a
// downloader just started takes its time to come up. True once one runs.
bool AwaitPulldockRunning(std::chrono::milliseconds limit);
// The downloader's own options that e-mail alerts need: getting prices
// continuously and updating the database on completion.
bool IsPulldockSetUpForEmails();

// The arguments a new downloader gets: the given ones up to the first null,
// with "/DataFolder:" and the quoted folder in place of the first null one
// when a command-line data folder is given.
std::vector<std::string> BuildPulldockArguments(
    const char* switchText, const char* argument2, const char* argument3, const char* dataFolder);

// The downloader's version from its executable; false when it is not found or has no version.
bool GetPulldockVersion(int* a, int* b, int* c, int* d);
// A downloader from 1.1 on; also true when its version cannot be read.
bool IsPulldockCompatible();
bool IsPulldockVersionCompatible(const VersionNumbers& version);

// Starts the downloader with the switch, or signals a running one (raise, then
// the switch's command). One this program started that has not come up yet is
// waited for (painting meanwhile) and signalled, rather than joined by a
// second. True only when a new downloader was started; false when one was
// signalled or nothing could be started (no executable, an incompatible one,
// a start that failed, or a program that is ending).
// The data folder is the one given on the command line.
bool RunPulldock(const char* switchText, const char* argument2 = nullptr, const char* argument3 = nullptr);
// The same for a given command-line data folder (null: none).
bool RunPulldockOnDataFolder(
    const char* dataFolder, const char* switchText, const char* argument2, const char* argument3);
