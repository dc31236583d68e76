#include "foundation/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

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

} // namespace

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
    m_temp = m_target + ".tmp-XXXXXX";
    int fd = mkostemp(m_temp.data(), O_CLOEXEC);
    if (fd < 0) {
        m_temp.clear();
        return nullptr;
    }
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
    bool written = std::fflush(m_file) == 0 && std::ferror(m_file) == 0 && fsync(fileno(m_file)) == 0;
    bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!written || !closed || std::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        Abandon();
        return false;
    }
    m_temp.clear();
    SyncFolder(FolderOf(m_target));
    return true;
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
