#include "platform/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <thread>

#include "platform/real_folder.h"
#include "platform/runtime_folder.h"
#include "platform/text_hash.h"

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
std::string LockPath(const std::string& folder, const std::string& name, const char* suffix)
{
    return folder.empty() ? folder : folder + "/" + name + suffix;
}

// A lock file, made when missing. In a folder that cannot be written (one
// mounted read-only since the files were made) a lock is taken on the file
// opened for reading, which flock allows.
int OpenLockFile(const std::string& path, bool create)
{
    if (path.empty())
        return -1;
    int fd;
    do
        fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0 && (errno == EROFS || errno == EACCES))
        do
            fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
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

// A probe's exclusive try would fail against another probe, and against a
// taker's try, as well as against a holder: tries and probes take turns on a
// lock of their own, each holding it only for its try.
class ProbeTurn {
public:
    ProbeTurn(const std::string& folder, const std::string& name)
        : m_fd(OpenLockFile(LockPath(folder, name, ".probe.lock"), true))
    {
        if (m_fd >= 0 && Flock(m_fd, LOCK_EX) != 0) {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~ProbeTurn()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    ProbeTurn(const ProbeTurn&) = delete;
    ProbeTurn& operator=(const ProbeTurn&) = delete;
    bool Taken() const { return m_fd >= 0; }

private:
    int m_fd;
};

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
        return std::unique_ptr<NamedMutex>(new NamedMutex({}, name, scope, -1, -1));
    }
    return OpenIn(RuntimeFolder(), name);
}

std::unique_ptr<NamedMutex> NamedMutex::CreateForFolder(const std::string& folder, const std::string& name)
{
    const std::string real = RealFolder(folder);
    if (!IsUsableName(name) || real.empty())
        return nullptr;
    const std::string own = MakePrivateFolder((real == "/" ? "" : real) + "/" + kFolderLocksName);
    if (auto mutex = OpenIn(own, name))
        return mutex;
    return OpenIn(RuntimeFolder(), name + "-" + TextHash(real));
}

std::unique_ptr<NamedMutex> NamedMutex::OpenIn(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return nullptr;
    int presence = OpenLockFile(LockPath(folder, name, ".lock"), true);
    int owner = OpenLockFile(LockPath(folder, name, ".owner.lock"), true);
    if (presence < 0 || owner < 0 || Flock(presence, LOCK_SH) != 0) {
        if (presence >= 0)
            close(presence);
        if (owner >= 0)
            close(owner);
        return nullptr;
    }
    return std::unique_ptr<NamedMutex>(new NamedMutex(folder, name, MutexScope::User, presence, owner));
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
    const std::string folder = RuntimeFolder();
    int fd = OpenLockFile(LockPath(folder, name, ".lock"), false);
    if (fd < 0)
        return false;
    ProbeTurn turn(folder, name);
    bool held = turn.Taken() && Flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd); // also drops the probe's lock when it got one
    return held;
}

NamedMutex::NamedMutex(std::string folder, std::string name, MutexScope scope, int presenceFd, int ownerFd)
    : m_folder(std::move(folder))
    , m_name(std::move(name))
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
    if (m_scope == MutexScope::User) {
        ProbeTurn turn(m_folder, m_name);
        return Flock(m_ownerFd, LOCK_EX | LOCK_NB) == 0;
    }
    std::lock_guard lock(localMutex);
    LocalState& state = localStates[m_name];
    if (state.owned)
        return false;
    state.owned = true;
    return true;
}

bool NamedMutex::TakenElsewhere() const
{
    if (m_acquired)
        return false;
    if (m_scope == MutexScope::Process) {
        std::lock_guard lock(localMutex);
        return localStates[m_name].owned;
    }
    ProbeTurn turn(m_folder, m_name);
    if (Flock(m_ownerFd, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK;
    Flock(m_ownerFd, LOCK_UN);
    return false;
}

std::string NamedMutex::CompanionPath(const std::string& ending) const
{
    return LockPath(m_folder, m_name, ending.c_str());
}

bool NamedMutex::Acquire(std::chrono::milliseconds timeout, const std::function<bool()>& keepWaiting)
{
    if (m_acquired)
        return true;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!TryTake()) {
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline || (keepWaiting && !keepWaiting()))
            return false;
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
