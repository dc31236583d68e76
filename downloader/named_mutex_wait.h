#pragma once
// The downloader's use of the named mutexes it shares with the main program
// (the data folder's "DataCacheMutex"): wait while keeping the window alive, release.

#include <functional>
#include <memory>

#include "platform/named_mutex.h"

using NamedMutexHandle = std::unique_ptr<platform::NamedMutex>;

// Waits up to the given time, pumping the window's messages meanwhile; true when taken.
// The wait ends early, untaken, when the program is ending or giveUp (asked between
// polls) says so: a user who stops a run is not kept waiting 20 minutes.
bool WaitForNamedMutex(
    const NamedMutexHandle& mutex, long milliseconds, const std::function<bool()>& giveUp = {});
void ReleaseNamedMutex(const NamedMutexHandle& mutex);
void CloseNamedMutex(NamedMutexHandle& mutex);

// Holds a named mutex for one block of work: waits on construction, releases and
// closes on every way out of the block.
class CNamedMutexLock {
public:
    CNamedMutexLock(NamedMutexHandle mutex, long milliseconds, const std::function<bool()>& giveUp = {});
    ~CNamedMutexLock();
    CNamedMutexLock(const CNamedMutexLock&) = delete;
    CNamedMutexLock& operator=(const CNamedMutexLock&) = delete;

    bool Obtained() const { return m_obtained; }

private:
    NamedMutexHandle m_mutex;
    bool m_obtained = false;
};
