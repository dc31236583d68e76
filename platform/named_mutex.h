#pragma once
// A named mutex shared by the programs of one user (or by the windows of one
// process): while a handle is open the mutex exists for everyone, and one
// handle at a time can take it. A holder that dies releases it.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// Who sees the name: every program of this user, or this process only.
enum class MutexScope { User, Process };

class NamedMutex {
public:
    // Creates the mutex, or opens it when it exists, without taking it. Null
    // when the name is unusable (empty, holds '/') or no lock can be made.
    static std::unique_ptr<NamedMutex> Create(const std::string& name, MutexScope scope = MutexScope::User);
    // True while any handle of that name is open, in this process or another.
    static bool Exists(const std::string& name, MutexScope scope = MutexScope::User);

    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // Takes the mutex, waiting up to timeout; pump, when given, runs between
    // polls so that a window stays responsive. True when taken.
    bool Acquire(std::chrono::milliseconds timeout, const std::function<void()>& pump = {});
    void Release();
    bool IsAcquired() const { return m_acquired; }

private:
    NamedMutex(std::string name, MutexScope scope, int presenceFd, int ownerFd);
    bool TryTake();

    std::string m_name;
    MutexScope m_scope;
    int m_presenceFd;
    int m_ownerFd;
    bool m_acquired = false;
};

} // namespace platform
