/*
 * Waits for, releases and closes named mutexes, with a lock object that ties these steps to a
 * block.
 */
#include "downloader/named_mutex_wait.h"

#include <chrono>
#include <utility>

#include "downloader/downloader_utils.h"

bool WaitForNamedMutex(const NamedMutexHandle& mutex, long milliseconds, const std::function<bool()>& giveUp)
{
    // A null handle gives false at once. giveUp is tested before it is called, because calling an
    // empty std::function throws.
    return mutex && mutex->Acquire(std::chrono::milliseconds(milliseconds), [&giveUp] {
        // The pump says no once the program is being ended.
        return PumpPendingMessages() && !(giveUp && giveUp());
    });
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

// The wait must use m_mutex, as the parameter is empty once moved; this relies on m_mutex being
// declared before m_obtained.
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
