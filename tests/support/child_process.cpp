/*
 * Runs a function in a forked child, with one pipe for each direction. A single byte is the signal
 * either way, and the calls are repeated when a system signal interrupts them.
 */
#include "tests/support/child_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace testsupport {

void ChildProcess::Channel::Signal() const
{
    char byte = 1;
    while (write(m_toParent, &byte, 1) < 0 && errno == EINTR) { }
}

void ChildProcess::Channel::AwaitParent() const
{
    char byte;
    while (read(m_fromParent, &byte, 1) < 0 && errno == EINTR) { }
}

ChildProcess::ChildProcess(const std::function<int(const Channel&)>& body)
{
    int up[2];
    int down[2];
    if (pipe(up) != 0 || pipe(down) != 0)
        return;
    m_pid = fork();
    if (m_pid == 0) {
        close(up[0]);
        // If the child kept this end open, its AwaitParent would never see the pipe close when the
        // parent ends.
        close(down[1]);
        _exit(body(Channel(up[1], down[0])));
    }
    close(up[1]);
    close(down[0]);
    m_fromChild = up[0];
    m_toChild = down[1];
}

ChildProcess::~ChildProcess()
{
    if (m_pid > 0) {
        Kill();
        Wait();
    }
    close(m_fromChild);
    close(m_toChild);
}

bool ChildProcess::AwaitSignal(std::chrono::milliseconds timeout) const
{
    pollfd fd { m_fromChild, POLLIN, 0 };
    char byte;
    // A child that ended without signalling also wakes poll, but read then returns 0, so the
    // result is false.
    return poll(&fd, 1, static_cast<int>(timeout.count())) == 1 && read(m_fromChild, &byte, 1) == 1;
}

void ChildProcess::Tell() const
{
    char byte = 1;
    while (write(m_toChild, &byte, 1) < 0 && errno == EINTR) { }
}

void ChildProcess::Kill()
{
    if (m_pid > 0)
        kill(m_pid, SIGKILL);
}

int ChildProcess::Wait()
{
    if (m_pid <= 0)
        return -1;
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) { }
    // Keeps a later Kill or the destructor from hitting another process that was given the same
    // number.
    m_pid = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace testsupport
