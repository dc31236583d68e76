/*
 * Compares the stamp taken by Remember with a new one of the same path. A missing file has the
 * default stamp, so its later appearance counts as a change.
 */
#include "foundation/file_read_guard.h"

#include <sys/stat.h>

void FileReadGuard::Remember(const std::string& path)
{
    m_path = path;
    m_read = StampOf(path);
}

void FileReadGuard::Forget()
{
    m_path.clear();
    m_read = {};
}

bool FileReadGuard::ChangedSinceRead(const std::string& path) const
{
    // Paths are compared as text: another spelling of the same file is not recognised.
    if (m_path.empty() || path != m_path)
        return false;
    const Stamp now = StampOf(path);
    return now.exists && now != m_read;
}

FileReadGuard::Stamp FileReadGuard::StampOf(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return {};
    return { true, info.st_dev, info.st_ino, info.st_size,
        static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec };
}
