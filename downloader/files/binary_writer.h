#pragma once
// Builds little-endian records in memory, to be written to a file in one go.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

class BinaryWriter {
public:
    template <typename T> void Write(T value)
    {
        static_assert(std::is_arithmetic_v<T>);
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T)); // the targets are little-endian
        m_bytes.append(bytes, sizeof(T));
    }
    void WriteBytes(const void* data, size_t size) { m_bytes.append(static_cast<const char*>(data), size); }
    // A text in a fixed field: NUL-padded, cut to the field's size.
    void WriteFixedText(const char* text, size_t fieldSize);

    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};
