#pragma once
// A whole file mapped read-only into memory, for readers that parse a large
// file in one pass without copying it into a buffer first. The mapping sees
// the file as it was opened only while nobody shortens it in place; files
// that are replaced by renaming a new one over them (as every file the
// programs write is) keep the old contents for as long as the mapping lives.

#include <cstddef>
#include <string>

namespace platform {

class MappedFile {
public:
    enum class Result { Ok, Missing, Unreadable };

    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps the file (any earlier one is let go). Missing when it cannot be
    // opened; Unreadable when it is no regular file or cannot be mapped. An
    // empty file maps as no bytes.
    Result Open(const std::string& path);

    const void* Data() const { return m_data; }
    size_t Size() const { return m_size; }

private:
    void Close();

    void* m_data = nullptr;
    size_t m_size = 0;
};

} // namespace platform
