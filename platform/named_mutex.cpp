#include "platform/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <thread>

#include "platform/runtime_folder.h"

namespace platform {
namespace {

constexpr auto pollInterval = std::chrono::milliseconds(20);

bool IsUsableName(const std::string& name)
{
    return !name.empty() && name.size() <= 200 && name.find('/') == std::string::npos && name != "."
        && name != "..";
}

// Between processes: an open handle is a shared flock on "<name>.lock";
// taking it is an exclusive flock on "<name>.owner.lock". Two files, so that
// handles open elsewhere never stop the owner from taking it. Lock files are
// never removed: removing one would race with a process about to lock it.
std::string LockPath(const std::string& name, const char* suffix)
{
    std::string folder = RuntimeFolder();
    return folder.empty() ? folder : folder + "/" + name + suffix;
}

int OpenLockFile(const std::string& path, int extraFlags)
{
    if (path.empty())
        return -1;
    int fd;
    do
        fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | extraFlags, 0600);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int Flock(int fd, int operation)
{
    int result;
    do
        result = flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

// Inside one process: a count of open handles and an owner flag per name.
struct LocalState {
    int handles = 0;
    bool owned = false;
};
std::mutex localMutex;
std::map<std::string, LocalState> localStates;

} // namespace

std::unique_ptr<NamedMutex> NamedMutex::Create(const std::string& name, MutexScope scope)
{
    if (!IsUsableName(name))
        return nullptr;
    if (scope == MutexScope::Process) {
        std::lock_guard lock(localMutex);
        ++localStates[name].handles;
        return std::unique_ptr<NamedMutex>(new NamedMutex(name, scope, -1, -1));
    }
    int presence = OpenLockFile(LockPath(name, ".lock"), O_CREAT);
    int owner = OpenLockFile(LockPath(name, ".owner.lock"), O_CREAT);
    if (presence < 0 || owner < 0 || Flock(presence, LOCK_SH) != 0) {
        if (presence >= 0)
            close(presence);
        if (owner >= 0)
            close(owner);
        return nullptr;
    }
    return std::unique_ptr<NamedMutex>(new NamedMutex(name, scope, presence, owner));
}

bool NamedMutex::Exists(const std::string& name, MutexScope scope)
{
    if (!IsUsableName(name))
        return false;
    if (scope == MutexScope::Process) {
        std::lock_guard lock(localMutex);
        auto found = localStates.find(name);
        return found != localStates.end() && found->second.handles > 0;
    }
    int fd = OpenLockFile(LockPath(name, ".lock"), 0);
    if (fd < 0)
        return false;
    // The probe's exclusive try would fail against another probe as well as
    // against a holder, so probes take turns on a lock of their own.
    int turn = OpenLockFile(LockPath(name, ".probe.lock"), O_CREAT);
    bool held
        = turn >= 0 && Flock(turn, LOCK_EX) == 0 && Flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd); // also drops the probe's lock when it got one
    if (turn >= 0)
        close(turn);
    return held;
}

NamedMutex::NamedMutex(std::string name, MutexScope scope, int presenceFd, int ownerFd)
    : m_name(std::move(name))
    , m_scope(scope)
    , m_presenceFd(presenceFd)
    , m_ownerFd(ownerFd)
{
}

NamedMutex::~NamedMutex()
{
    Release();
    if (m_scope == MutexScope::Process) {
        std::lock_guard lock(localMutex);
        if (--localStates[m_name].handles == 0)
            localStates.erase(m_name);
        return;
    }
    close(m_ownerFd);
    close(m_presenceFd);
}

bool NamedMutex::TryTake()
{
    if (m_scope == MutexScope::User)
        return Flock(m_ownerFd, LOCK_EX | LOCK_NB) == 0;
    std::lock_guard lock(localMutex);
    LocalState& state = localStates[m_name];
    if (state.owned)
        return false;
    state.owned = true;
    return true;
}

bool NamedMutex::Acquire(std::chrono::milliseconds timeout, const std::function<void()>& pump)
{
    if (m_acquired)
        return true;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!TryTake()) {
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        if (pump)
            pump();
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(pollInterval, deadline - now));
    }
    m_acquired = true;
    return true;
}

void NamedMutex::Release()
{
    if (!m_acquired)
        return;
    m_acquired = false;
    if (m_scope == MutexScope::User) {
        Flock(m_ownerFd, LOCK_UN);
        return;
    }
    std::lock_guard lock(localMutex);
    localStates[m_name].owned = false;
}

} // namespace platform
