#pragma once
// What a request does while it waits for its server. Requests run on the
// program's one user-interface thread, so the programs keep their windows alive
// and let the user stop through a waiter: a request calls the innermost waiter
// of its thread about every 50 ms, and is abandoned as soon as the waiter says
// stop; requests that start while it still says so fail at once. Once the
// program is being ended (platform/program_ending.h), every waiter says
// stop: no request starts, and the one in flight is given up.

#include <functional>

class WebRequestWaiter {
public:
    // keepWaiting handles the program's waiting window messages and returns
    // false when the user has asked to stop. Lives on the thread that made it.
    explicit WebRequestWaiter(std::function<bool()> keepWaiting);
    ~WebRequestWaiter();
    WebRequestWaiter(const WebRequestWaiter&) = delete;
    WebRequestWaiter& operator=(const WebRequestWaiter&) = delete;

    // Asks the thread's innermost waiter; true without one, false once the
    // program is being ended.
    static bool KeepWaiting();

private:
    std::function<bool()> m_keepWaiting;
    WebRequestWaiter* m_outer;
};
