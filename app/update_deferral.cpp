#include "app/update_deferral.h"

#include <wx/app.h>

#include "foundation/ui/modal_loops.h"

void CUpdateDeferral::Leave()
{
    if (m_depth > 0)
        --m_depth;
}

void CUpdateDeferral::RunOrDefer(std::function<void()> action)
{
    if (!action)
        return;
    if (MustWait() || HasWaiting())
        m_waiting.push_back(std::move(action));
    else
        action();
}

bool CUpdateDeferral::RunWaiting()
{
    while (!MustWait() && !m_waiting.empty()) {
        std::function<void()> action = std::move(m_waiting.front());
        m_waiting.pop_front();
        action();
    }
    return HasWaiting();
}

bool CUpdateDeferral::MustWait() const
{
    return IsUpdating() || OpenModalDialogs() > 0;
}

CUpdateDeferral& GetUpdateDeferral()
{
    static CUpdateDeferral deferral;
    return deferral;
}

// The held-back work runs from the event loop's idle time, which the loop
// reaches again once this update's events are handled.
CUpdateRunScope::~CUpdateRunScope()
{
    GetUpdateDeferral().Leave();
    if (GetUpdateDeferral().HasWaiting())
        wxWakeUpIdle();
}
