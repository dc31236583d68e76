#include "app/update_deferral.h"

void CUpdateDeferral::Leave()
{
    if (m_depth > 0)
        --m_depth;
}

void CUpdateDeferral::RunOrDefer(std::function<void()> action)
{
    if (!action)
        return;
    if (IsUpdating() || HasWaiting())
        m_waiting.push_back(std::move(action));
    else
        action();
}

bool CUpdateDeferral::RunWaiting()
{
    while (!IsUpdating() && !m_waiting.empty()) {
        std::function<void()> action = std::move(m_waiting.front());
        m_waiting.pop_front();
        action();
    }
    return HasWaiting();
}

CUpdateDeferral& GetUpdateDeferral()
{
    static CUpdateDeferral deferral;
    return deferral;
}
