#pragma once
// A child process that has ended and that its parent (the test) has not
// collected yet: a zombie, whose number still answers kill(). It is
// collected when the object goes.

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

class UncollectedChild {
public:
    UncollectedChild()
        : m_pid(fork())
    {
        if (m_pid == 0)
            _exit(0);
        // Waits for its end and leaves it uncollected.
        siginfo_t info {};
        if (m_pid > 0 && waitid(P_PID, m_pid, &info, WEXITED | WNOWAIT) != 0)
            m_pid = -1;
    }
    ~UncollectedChild()
    {
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
    }
    UncollectedChild(const UncollectedChild&) = delete;
    UncollectedChild& operator=(const UncollectedChild&) = delete;

    // -1 when it could not be made.
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid;
};

} // namespace testsupport
