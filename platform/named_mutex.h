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

// The folder inside a folder that holds the folder's own mutexes.
inline constexpr const char* kFolderLocksName = ".locks";

class NamedMutex {
public:
    // Creates the mutex, or opens it when it exists, without taking it. Null
    // when the name is unusable (empty, holds '/') or no lock can be made.
    static std::unique_ptr<NamedMutex> Create(const std::string& name, MutexScope scope = MutexScope::User);
    // The mutex `name` of a folder: one for every program of this user on that
    // folder, in any spelling (its real path counts) and whatever their runtime
    // folders (two logins), and none shared with another folder. Its lock files
    // lie in the folder's own kFolderLocksName folder; where that cannot be (a
    // read-only folder, a file system without locks, a lock folder that is not
    // ours alone), in the runtime folder under the name and a hash of the real
    // path, which serves the programs of this login. Null when neither can be had.
    static std::unique_ptr<NamedMutex> CreateForFolder(const std::string& folder, const std::string& name);
    // True while any handle of that name is open, in this process or another.
    static bool Exists(const std::string& name, MutexScope scope = MutexScope::User);

    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // Takes the mutex, waiting up to timeout; true when taken. keepWaiting,
    // when given, runs between polls (a pump that keeps a window responsive)
    // and ends the wait, untaken, as soon as it says no (the program is being
    // ended, the user stopped).
    bool Acquire(std::chrono::milliseconds timeout, const std::function<bool()>& keepWaiting = {});
    void Release();
    bool IsAcquired() const { return m_acquired; }
    // Whether another handle has taken it. Asking never makes a try to take it fail.
    bool TakenElsewhere() const;
    // The path of a file that goes with the mutex (what its holder tells the
    // others): beside its lock files, its name followed by ending. Empty for a
    // mutex of this process only.
    std::string CompanionPath(const std::string& ending) const;

private:
    NamedMutex(std::string folder, std::string name, MutexScope scope, int presenceFd, int ownerFd);
    // The mutex `name` with its lock files in folder; null when they cannot be had.
    static std::unique_ptr<NamedMutex> OpenIn(const std::string& folder, const std::string& name);
    bool TryTake();

    std::string m_folder; // where the lock files lie; empty for the process scope
    std::string m_name;
    MutexScope m_scope;
    int m_presenceFd;
    int m_ownerFd;
    bool m_acquired = false;
};

} // namespace platform
