/*
 * Starts a program with posix_spawn and keeps its process id in m_pid. Zero or less there means no
 * child is left to wait for, which the wait and the destructor both test first.
 */
#include "tests/downloader/running_program.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "platform/process.h"

extern char** environ;

namespace testsupport {

RunningProgram::RunningProgram(const std::string& path, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv { const_cast<char*>(path.c_str()) };
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) == 0)
        m_pid = pid;
}

RunningProgram::~RunningProgram()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGKILL);
    while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) { }
}

std::optional<int> RunningProgram::WaitForExit(std::chrono::milliseconds timeout)
{
    if (m_pid <= 0)
        return -1;
    int status = 0;
    const bool ended = Eventually([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; }, timeout);
    if (!ended)
        return std::nullopt;
    // The child is reaped and the system may reuse its id, so forgetting it keeps the destructor
    // from killing an unrelated process.
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string PulldockProgramPath()
{
    return platform::OwnProgramFolder() + "/../downloader/pulldock";
}

} // namespace testsupport
