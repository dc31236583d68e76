/*
 * Maps a regular file for reading and keeps the mapping until the next Open or the destructor,
 * both of which go through Close. The pointer and the size change together, so null data goes with
 * size 0.
 */
#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

MappedFile::~MappedFile()
{
    Close();
}

void MappedFile::Close()
{
    if (m_data)
        ::munmap(m_data, m_size);
    m_data = nullptr;
    m_size = 0;
}

MappedFile::Result MappedFile::Open(const std::string& path)
{
    Close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Result::Missing;
    struct stat st { };
    Result result = Result::Unreadable;
    // A folder can be opened for reading too; the type check makes it Unreadable.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        result = Result::Ok;
        // mmap refuses a length of 0, so an empty file stays Ok with null data.
        if (st.st_size > 0) {
            // Populated at once: one call maps every page instead of a fault per page.
            void* data = ::mmap(
                nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
            if (data == MAP_FAILED) {
                result = Result::Unreadable;
            } else {
                m_data = data;
                m_size = static_cast<size_t>(st.st_size);
            }
        }
    }
    ::close(fd);
    return result;
}

} // namespace platform
