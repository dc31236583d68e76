#pragma once
// Holds back work that must not run inside a database update (the downloader's
// "update files ready" among it) until no update is in progress, then runs it
// in arrival order. Nothing is dropped.

#include <deque>
#include <functional>

class CUpdateDeferral {
public:
    void Enter() { ++m_depth; }
    // Leaving the last update runs nothing yet: RunWaiting does, from the
    // event loop, so that an update that pumps between its steps stays alone.
    void Leave();
    bool IsUpdating() const { return m_depth > 0; }

    // Runs the action at once when no update is in progress; else keeps it.
    void RunOrDefer(std::function<void()> action);
    // Runs the kept actions while no update is in progress (an action may start
    // one, which keeps the rest waiting). Returns whether any are still waiting.
    bool RunWaiting();
    bool HasWaiting() const { return !m_waiting.empty(); }

private:
    int m_depth = 0;
    std::deque<std::function<void()>> m_waiting;
};

// The program's one deferral.
CUpdateDeferral& GetUpdateDeferral();

// Marks a database update in progress for its lifetime.
class CUpdateRunScope {
public:
    CUpdateRunScope() { GetUpdateDeferral().Enter(); }
    ~CUpdateRunScope() { GetUpdateDeferral().Leave(); }
    CUpdateRunScope(const CUpdateRunScope&) = delete;
    CUpdateRunScope& operator=(const CUpdateRunScope&) = delete;
};
