#pragma once
// Starting other programs and the desktop's handler for a file or web page,
// without a shell in between; and this program's own location.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Starts the program at path and does not wait for it. The path itself goes
// as argument 0: give only the real arguments. It runs in a session of its own
// with its standard streams on /dev/null, so nothing waiting on this program's
// output or group waits for it; with an output log, its standard output and
// error are appended to that file instead (still /dev/null when the file cannot
// be opened). False when it could not be started, with errno telling why, and
// always once this program is ending (program_ending.h, errno ECANCELED); a
// program that ends later is reaped in the background. started, when given,
// gets the new program's process id.
bool StartProgram(const std::string& path, const std::vector<std::string>& arguments,
    const std::string& outputLog = {}, int* started = nullptr);
// Whether a program this one started (its id from StartProgram) still runs.
// Until this program has seen it end its id cannot pass to another process.
bool IsStartedProgramRunning(int pid);
// Asks a program this one started, and that still runs, to end (SIGTERM);
// false when it has ended or was not started here.
bool EndStartedProgram(int pid);

// What the desktop's handler is given for a target: the address of an http
// or https page, a "mailto:" address of recipients only (letters, digits,
// "@+-._~" and %XX), or the absolute path of an existing local file. Empty for
// anything else (other schemes, options, files that are not there).
std::string DesktopOpenArgument(const std::string& target);
// Opens the target with the desktop's handler (xdg-open), started as above;
// false when the target is refused or the handler cannot be started.
bool OpenWithDesktop(const std::string& target);
// The same; the handler may stay until the program it started closes:
// whenEnded gets its exit status once it has ended (128 + the signal when a
// signal ended it), on a thread of its own.
bool OpenWithDesktopThen(const std::string& target, std::function<void(int status)> whenEnded);

// True while the process runs and belongs to this user (a number reused by
// another user's process is not ours); false for one that has ended, also
// while its parent has not collected it yet.
bool IsProcessRunning(int pid);
// The same, and the process was already running at `time`: a number that
// another process took after then is not the process that had it.
bool IsProcessRunningSince(int pid, std::chrono::system_clock::time_point time);

// The running program's full path, and its folder (without a trailing '/');
// empty when the system does not tell.
std::string OwnProgramPath();
std::string OwnProgramFolder();

} // namespace platform
