#pragma once
// Holds back work that must not run inside a database update or inside a modal
// window's loop (the downloader's hand-overs, with the checks and windows that
// follow them) until neither runs, then runs it in arrival order. Nothing is
// dropped, and no such work opens its windows inside another's: one check's
// window at a time.

#include <deque>
#include <functional>

class CUpdateDeferral {
public:
    void Enter() { ++m_depth; }
    // Leaving the last update runs nothing yet: RunWaiting does, from the
    // event loop, so that an update that pumps between its steps stays alone.
    void Leave();
    bool IsUpdating() const { return m_depth > 0; }

    // Runs the action at once when neither an update nor a modal window runs;
    // else keeps it.
    void RunOrDefer(std::function<void()> action);
    // Runs the kept actions while neither runs (an action may start one, which
    // keeps the rest waiting). Returns whether any are still waiting.
    bool RunWaiting();
    bool HasWaiting() const { return !m_waiting.empty(); }

private:
    bool MustWait() const;

    int m_depth = 0;
    std::deque<std::function<void()>> m_waiting;
};

// The program's one deferral.
CUpdateDeferral& GetUpdateDeferral();

// Marks a database update in progress for its lifetime.
class CUpdateRunScope {
public:
    CUpdateRunScope() { GetUpdateDeferral().Enter(); }
    ~CUpdateRunScope();
    CUpdateRunScope(const CUpdateRunScope&) = delete;
    CUpdateRunScope& operator=(const CUpdateRunScope&) = delete;
};
