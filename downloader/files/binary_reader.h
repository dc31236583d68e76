#pragma once
// Reads little-endian fields from bytes held in memory; every read past the end
// fails and leaves the output unchanged, so a cut file can never be over-read.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

class BinaryReader {
public:
    BinaryReader(const void* data, size_t size)
        : m_data(static_cast<const unsigned char*>(data))
        , m_size(size)
    {
    }

    template <typename T> bool Read(T& out)
    {
        static_assert(std::is_arithmetic_v<T>);
        if (Remaining() < sizeof(T))
            return false;
        std::memcpy(&out, m_data + m_pos, sizeof(T)); // the targets are little-endian
        m_pos += sizeof(T);
        return true;
    }
    // Copies size bytes into out.
    bool ReadBytes(void* out, size_t size)
    {
        if (Remaining() < size)
            return false;
        std::memcpy(out, m_data + m_pos, size);
        m_pos += size;
        return true;
    }
    size_t Remaining() const { return m_size - m_pos; }
    bool AtEnd() const { return m_pos == m_size; }

    // Reads a whole file; false when it cannot be opened or read.
    static bool LoadFile(const char* path, std::string& bytes);

private:
    const unsigned char* m_data;
    size_t m_size;
    size_t m_pos = 0;
};
