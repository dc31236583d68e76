#include "tests/support/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <vector>

#include "tests/support/eventually.h"

namespace testsupport {

namespace {

constexpr const char* kServer = "/usr/bin/Xvfb";

// The number the server writes once it takes connections (-displayfd), or
// nothing when it ends or the limit passes first.
std::string ReadDisplayNumber(int fd)
{
    std::string text;
    const auto end = std::chrono::steady_clock::now() + 2 * kPatience;
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return {};
        pollfd ready { fd, POLLIN, 0 };
        const int polled = poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        char buffer[32];
        const ssize_t n = polled > 0 ? read(fd, buffer, sizeof buffer) : -1;
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        text.append(buffer, static_cast<size_t>(n));
    }
    text.erase(text.find('\n'));
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return {};
    return text;
}

} // namespace

bool VirtualDisplay::Available()
{
    return std::filesystem::exists(kServer);
}

VirtualDisplay::VirtualDisplay(const std::string& screen)
{
    int pipeFds[2];
    if (!Available() || pipe2(pipeFds, O_CLOEXEC) != 0)
        return;
    const int log = open(m_folder.File("server.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Everything the child needs is made before the fork: after it only calls
    // that are safe in a copy of a threaded process. -noreset: a client that
    // connects while the last one leaves finds the server; -r: a key released
    // late on a busy machine does not repeat into the next box.
    const std::string fd = std::to_string(pipeFds[1]);
    const std::string depth = screen + "x24";
    std::vector<const char*> argv { kServer, "-displayfd", fd.c_str(), "-noreset", "-r", "-nolisten", "tcp",
        "-screen", "0", depth.c_str(), nullptr };
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // A test program killed at its time limit takes its server with it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        fcntl(pipeFds[1], F_SETFD, 0);
        if (log >= 0) {
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
        }
        execv(kServer, const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    close(pipeFds[1]);
    if (log >= 0)
        close(log);
    if (pid > 0) {
        m_pid = pid;
        if (const std::string number = ReadDisplayNumber(pipeFds[0]); !number.empty())
            m_name = ":" + number;
    }
    close(pipeFds[0]);
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_pid <= 0)
        return;
    // SIGTERM lets the server remove its lock file and socket.
    kill(m_pid, SIGTERM);
    int status = 0;
    if (!Eventually([&] { return waitpid(m_pid, &status, WNOHANG) != 0; })) {
        kill(m_pid, SIGKILL);
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) { }
    }
}

} // namespace testsupport
