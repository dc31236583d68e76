#include "downloader/named_mutex_wait.h"

#include <algorithm>
#include <utility>

#include "downloader/downloader_utils.h"

namespace {

// How often a wait asks whether to give up.
constexpr auto kGiveUpCheck = std::chrono::milliseconds(100);

} // namespace

bool WaitForNamedMutex(const NamedMutexHandle& mutex, long milliseconds, const std::function<bool()>& giveUp)
{
    if (!mutex)
        return false;
    bool ending = false;
    const auto pump = [&ending] { ending = ending || !PumpPendingMessages(); };
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        const auto slice = std::clamp(left, std::chrono::milliseconds(0), kGiveUpCheck);
        if (mutex->Acquire(slice, pump))
            return true;
        if (left <= kGiveUpCheck || ending || (giveUp && giveUp()))
            return false;
    }
}

void ReleaseNamedMutex(const NamedMutexHandle& mutex)
{
    if (mutex)
        mutex->Release();
}

void CloseNamedMutex(NamedMutexHandle& mutex)
{
    mutex.reset();
}

CNamedMutexLock::CNamedMutexLock(
    NamedMutexHandle mutex, long milliseconds, const std::function<bool()>& giveUp)
    : m_mutex(std::move(mutex))
    , m_obtained(WaitForNamedMutex(m_mutex, milliseconds, giveUp))
{
}

CNamedMutexLock::~CNamedMutexLock()
{
    ReleaseNamedMutex(m_mutex);
    CloseNamedMutex(m_mutex);
}
