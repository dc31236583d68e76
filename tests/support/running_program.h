#pragma once
// A program started by a test, with its arguments, ended and reaped at the
// latest when the object goes.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/eventually.h"

namespace testsupport {

class RunningProgram {
public:
    // extraEnvironment: "NAME=value" entries added to this program's environment.
    RunningProgram(const std::string& path, const std::vector<std::string>& arguments,
        const std::vector<std::string>& extraEnvironment = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    // The exit code once the program has ended within the timeout (-1 when
    // a signal ended it); none while it still runs.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
    // Asks it to end, as a session's end does, so that it can tidy up (an X
    // server removes its lock file), and reaps it.
    void Stop();

private:
    pid_t m_pid = -1;
};

// The programs built beside the test programs.
std::string PulldockProgramPath();
std::string TockmereProgramPath();

// Writes an executable script into the folder that records the arguments it is
// started with; returns its path.
std::string WriteRecordingProgram(const std::string& folder, const std::string& name);
// The arguments the script was started with, once it has run (none after the timeout).
std::vector<std::string> RecordedArguments(const std::string& folder, const std::string& name);

} // namespace testsupport
