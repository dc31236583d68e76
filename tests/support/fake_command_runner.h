#pragma once
// A command runner for tests: records every command, fails the ones told to,
// and keeps a crontab of its own for "crontab -l" and "crontab -".

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/command_runner.h"

namespace testsupport {

class FakeCommandRunner : public platform::CommandRunner {
public:
    platform::CommandResult Run(const std::vector<std::string>& command, const std::string& input) override;

    // Commands as one text each, words joined by blanks.
    std::vector<std::string> commands;
    // Commands (joined as above) that exit with status 1.
    std::set<std::string> failing;
    // The user's crontab; nullopt: the user has none.
    std::optional<std::string> crontab;
};

} // namespace testsupport
