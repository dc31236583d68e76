#pragma once
// A forked child process running a function, with two pipes so parent and
// child can wait for each other. Fork before the test starts any thread.

#include <sys/types.h>

#include <chrono>
#include <functional>

#include "tests/support/eventually.h"

namespace testsupport {

class ChildProcess {
public:
    // The child's side of the pipes.
    class Channel {
    public:
        Channel(int toParent, int fromParent)
            : m_toParent(toParent)
            , m_fromParent(fromParent)
        {
        }
        void Signal() const;
        // Blocks until the parent calls Tell (or ends).
        void AwaitParent() const;

    private:
        int m_toParent;
        int m_fromParent;
    };

    // Runs body in a child; its result is the child's exit code.
    explicit ChildProcess(const std::function<int(const Channel&)>& body);
    ~ChildProcess(); // kills and reaps a child still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return m_pid; }
    // True when the child signalled within the timeout.
    bool AwaitSignal(std::chrono::milliseconds timeout = kPatience) const;
    void Tell() const;
    void Kill();
    // The exit code, or -1 when it was killed.
    int Wait();

private:
    pid_t m_pid = -1;
    int m_fromChild = -1;
    int m_toChild = -1;
};

} // namespace testsupport
