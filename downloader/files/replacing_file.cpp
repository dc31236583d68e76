/*
 * Writes new content to a temporary neighbour of the target and swaps it in with a rename. A
 * ReplacingFile serves one round of Open, Write and Commit, as WriteFileReplacing chains them; a
 * non-null m_file marks work not yet committed, which the destructor throws away.
 */
#include "downloader/files/replacing_file.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

ReplacingFile::ReplacingFile(std::string target)
    : m_target(std::move(target))
    , m_temp(m_target + ".partXXXXXX")
{
}

ReplacingFile::~ReplacingFile()
{
    if (m_file) {
        std::fclose(m_file);
        std::remove(m_temp.c_str());
    }
}

bool ReplacingFile::Open()
{
    int fd = mkstemp(m_temp.data());
    if (fd < 0)
        return false;
    // mkstemp makes the file private; give it the mode any newly created file gets.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    m_file = fdopen(fd, "wb");
    if (!m_file) {
        int saved = errno;
        close(fd);
        std::remove(m_temp.c_str());
        errno = saved;
    }
    return m_file != nullptr;
}

bool ReplacingFile::Write(const char* data, size_t size)
{
    return std::fwrite(data, 1, size, m_file) == size;
}

bool ReplacingFile::Commit()
{
    // fclose flushes the last buffered bytes, so a full disk may show only here. m_file is cleared
    // at once because the stream is gone even when closing fails.
    bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (closed && std::rename(m_temp.c_str(), m_target.c_str()) == 0)
        return true;
    int saved = errno;
    std::remove(m_temp.c_str());
    errno = saved;
    return false;
}

bool WriteFileReplacing(const char* path, const std::string& bytes)
{
    if (!path)
        return false;
    ReplacingFile file(path);
    return file.Open() && file.Write(bytes.data(), bytes.size()) && file.Commit();
}
