#pragma once
// Running a system command to its end and collecting what it said. The
// scheduled task talks to systemctl and crontab through this interface only,
// so tests hand it a fake runner that records the calls and answers them.

#include <string>
#include <vector>

namespace platform {

struct CommandResult {
    // The exit status; -1 when the command could not be started or was killed.
    int status = -1;
    std::string output;
    std::string errors;

    bool Succeeded() const { return status == 0; }
};

class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    // Runs the command (argument 0 is looked up on PATH) with input on its
    // standard input, and waits for it.
    virtual CommandResult Run(const std::vector<std::string>& command, const std::string& input = {}) = 0;
};

// The runner that starts real programs.
CommandRunner& SystemCommandRunner();

} // namespace platform
