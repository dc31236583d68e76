#include "foundation/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <random>
#include <set>

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporaryLetters = 6; // mkostemp's XXXXXX
// An empty temporary file touched more recently may belong to a save between
// its mkostemp and its lock.
constexpr std::time_t kQuietSeconds = 10;

std::string FolderOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The new file keeps the old one's permissions; a first file gets those any new file would.
void GiveModeOfTarget(int fd, const std::string& target)
{
    struct stat old;
    if (stat(target.c_str(), &old) == 0) {
        fchmod(fd, old.st_mode & 07777);
        return;
    }
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
}

// Makes the rename itself survive a crash.
void SyncFolder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// The first save into a folder in this process clears the leftovers of killed ones.
void RemoveStaleTemporaryFilesOnce(const std::string& folder)
{
    static std::mutex guard;
    static std::set<std::string> cleared;
    {
        std::lock_guard<std::mutex> lock(guard);
        if (!cleared.insert(folder).second)
            return;
    }
    RemoveStaleTemporaryFiles(folder);
}

// A temporary name beside target: target's, the mark and six random letters
// or digits, as mkostemp makes them, so that every leftover is cleared alike.
std::string RandomTemporaryName(const std::string& target)
{
    static constexpr std::string_view kLetters
        = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static thread_local std::mt19937 random { std::random_device {}() };
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string name = target + std::string(kTemporaryMark);
    for (std::size_t i = 0; i < kTemporaryLetters; ++i)
        name += kLetters[pick(random)];
    return name;
}

// The name by which an unnamed file (O_TMPFILE) is given one.
std::string OpenFilePath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// A file system that makes unnamed files lets a save lock its temporary file
// before it gives it a name (CreateLockedTemporaryFile), so that an unlocked
// one there is never a live save's.
bool LocksBeforeNaming(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool nameable = access(OpenFilePath(fd).c_str(), F_OK) == 0;
    close(fd);
    return nameable;
}

// Removed only while we hold its lock: a live writer holds it from before its
// first byte until its rename, so one that holds bytes is a dead save's at any
// age. An empty one may be a save's between its mkostemp and its lock, where
// the file system makes saves name their files first. Another user's file is
// none of ours.
bool RemoveIfStale(const std::string& path, bool lockedBeforeNamed)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info;
    const bool stale = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid()
        && (lockedBeforeNamed || info.st_size > 0 || std::time(nullptr) - info.st_mtime >= kQuietSeconds)
        && flock(fd, LOCK_EX | LOCK_NB) == 0 && unlink(path.c_str()) == 0;
    close(fd);
    return stale;
}

// An open temporary file beside target, locked before anybody can see it
// where the file system allows, with its name in *temp; -1 on failure.
int CreateLockedTemporaryFile(const std::string& target, std::string* temp)
{
    const int fd = open(FolderOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
        flock(fd, LOCK_EX);
        const std::string self = OpenFilePath(fd);
        for (int tries = 0; tries < 100; ++tries) {
            *temp = RandomTemporaryName(target);
            if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp->c_str(), AT_SYMLINK_FOLLOW) == 0)
                return fd;
            if (errno != EEXIST)
                break;
        }
        close(fd);
    }
    *temp = target + std::string(kTemporaryMark) + std::string(kTemporaryLetters, 'X');
    const int named = mkostemp(temp->data(), O_CLOEXEC);
    if (named < 0) {
        temp->clear();
        return -1;
    }
    flock(named, LOCK_EX);
    return named;
}

// The bytes of the open file as target, through a temporary file and a rename.
bool CopyAtomically(int fd, const std::string& target)
{
    AtomicFile copy(target);
    std::FILE* out = copy.Open("wb");
    if (out == nullptr)
        return false;
    char buffer[1 << 16];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
        if (std::fwrite(buffer, 1, static_cast<std::size_t>(got), out) != static_cast<std::size_t>(got))
            return false;
    return got == 0 && copy.Commit();
}

} // namespace

bool ReplaceWithSecondName(const std::string& source, const std::string& target)
{
    const int fd = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Held while the file's second name is a temporary one, so that no other
    // program's start takes that name for a leftover.
    flock(fd, LOCK_SH);
    std::string temp;
    int linkError = 0;
    for (int tries = 0; tries < 100; ++tries) {
        temp = RandomTemporaryName(target);
        linkError = link(source.c_str(), temp.c_str()) == 0 ? 0 : errno;
        if (linkError != EEXIST)
            break;
    }
    bool replaced = false;
    if (linkError == 0) {
        replaced = std::rename(temp.c_str(), target.c_str()) == 0;
        if (!replaced)
            unlink(temp.c_str());
    } else if (linkError != EEXIST) {
        replaced = CopyAtomically(fd, target);
    }
    close(fd);
    if (replaced)
        SyncFolder(FolderOf(target));
    return replaced;
}

bool CopyFileAtomically(const std::string& source, const std::string& target)
{
    const int fd = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool copied = CopyAtomically(fd, target);
    close(fd);
    return copied;
}

bool IsAtomicFileTemporaryName(std::string_view name)
{
    const std::size_t suffix = kTemporaryMark.size() + kTemporaryLetters;
    if (name.size() <= suffix || name.substr(name.size() - suffix, kTemporaryMark.size()) != kTemporaryMark)
        return false;
    for (char c : name.substr(name.size() - kTemporaryLetters))
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

int RemoveStaleTemporaryFiles(const std::string& folder)
{
    const int saved = errno;
    DIR* entries = opendir(folder.c_str());
    if (entries == nullptr) {
        errno = saved;
        return 0;
    }
    const bool lockedBeforeNamed = LocksBeforeNaming(folder);
    int removed = 0;
    while (const dirent* entry = readdir(entries))
        if (IsAtomicFileTemporaryName(entry->d_name)
            && RemoveIfStale(folder + "/" + entry->d_name, lockedBeforeNamed))
            ++removed;
    closedir(entries);
    errno = saved;
    return removed;
}

AtomicFile::AtomicFile(std::string target)
    : m_target(std::move(target))
{
}

AtomicFile::~AtomicFile()
{
    Abandon();
}

std::FILE* AtomicFile::Open(const char* mode)
{
    Abandon();
    if (m_target.empty() || m_target.back() == '/')
        return nullptr;
    RemoveStaleTemporaryFilesOnce(FolderOf(m_target));
    // Locked until the file is closed, so that no other program takes it for a leftover.
    const int fd = CreateLockedTemporaryFile(m_target, &m_temp);
    if (fd < 0)
        return nullptr;
    GiveModeOfTarget(fd, m_target);
    m_file = fdopen(fd, mode);
    if (m_file == nullptr) {
        close(fd);
        Abandon();
    }
    return m_file;
}

bool AtomicFile::Commit()
{
    if (m_file == nullptr)
        return false;
    // Renamed before it is closed: the lock, which the close lets go, keeps
    // another program's start from taking the file for a leftover until then.
    const bool renamed = std::fflush(m_file) == 0 && std::ferror(m_file) == 0 && fsync(fileno(m_file)) == 0
        && std::rename(m_temp.c_str(), m_target.c_str()) == 0;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!renamed) {
        Abandon();
        return false;
    }
    m_temp.clear();
    SyncFolder(FolderOf(m_target));
    return closed;
}

void AtomicFile::Abandon()
{
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temp.empty()) {
        int saved = errno;
        std::remove(m_temp.c_str());
        errno = saved;
        m_temp.clear();
    }
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes)
{
    AtomicFile file(path);
    std::FILE* out = file.Open("wb");
    return out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && file.Commit();
}
