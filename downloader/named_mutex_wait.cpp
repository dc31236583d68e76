#include "downloader/named_mutex_wait.h"

#include "downloader/downloader_utils.h"

NamedMutexHandle CreateNamedMutex(const char* name)
{
    return name ? platform::NamedMutex::Create(name) : nullptr;
}

bool WaitForNamedMutex(const NamedMutexHandle& mutex, long milliseconds)
{
    return mutex && mutex->Acquire(std::chrono::milliseconds(milliseconds), [] { PumpPendingMessages(); });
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

CNamedMutexLock::CNamedMutexLock(const char* name, long milliseconds)
    : m_mutex(CreateNamedMutex(name))
    , m_obtained(WaitForNamedMutex(m_mutex, milliseconds))
{
}

CNamedMutexLock::~CNamedMutexLock()
{
    ReleaseNamedMutex(m_mutex);
    CloseNamedMutex(m_mutex);
}
