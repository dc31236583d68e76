/*
 * Runs nothing: each command is recorded as one text and answered from failing and crontab.
 */
#include "tests/support/fake_command_runner.h"

namespace testsupport {

platform::CommandResult FakeCommandRunner::Run(const std::vector<std::string>& command, const std::string& input)
{
    std::string joined;
    for (const std::string& word : command)
        joined += (joined.empty() ? "" : " ") + word;
    commands.push_back(joined);
    platform::CommandResult result;
    result.status = failing.count(joined) != 0 ? 1 : 0;
    if (joined == "crontab -l" && result.status == 0) {
        // With no crontab the listing fails with status 1 and a message, while an empty one
        // succeeds.
        if (crontab)
            result.output = *crontab;
        else {
            result.status = 1;
            result.errors = "no crontab for tester\n";
        }
    } else if (joined == "crontab -" && result.status == 0) {
        // Reached only on success, so a command listed in failing leaves the crontab unchanged.
        crontab = input;
    }
    return result;
}

} // namespace testsupport
