/*
 * Collects bytes in one zeroed heap block with two positions: Append moves the used end, and
 * ReadLine moves the read position towards it. Growing copies the used part to a new block and
 * frees the old one, so a pointer from GetData must be fetched again after an Append or Grow.
 */
#include "foundation/growable_buffer.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <string_view>

#include "foundation/atomic_file.h"

namespace {

std::unique_ptr<char[]> ZeroedBlock(int capacity)
{
    // The extra byte stays zero and ends the text even when the block is full. A failed allocation
    // gives null, not an exception.
    return std::unique_ptr<char[]>(new (std::nothrow) char[static_cast<size_t>(capacity) + 1]());
}

unsigned CopyCut(const char* begin, size_t length, char* out, unsigned size)
{
    // size must be at least 1, or size - 1 would wrap; both callers return earlier for 0.
    length = std::min<size_t>(length, size - 1);
    std::memcpy(out, begin, length);
    out[length] = 0;
    return static_cast<unsigned>(length);
}

} // namespace

CGrowableBuffer::CGrowableBuffer(int capacity)
{
    capacity = std::max(capacity, 0);
    m_data = ZeroedBlock(capacity);
    if (m_data)
        m_capacity = capacity;
    m_growStep = capacity;
}

void CGrowableBuffer::Clear()
{
    // Bytes past m_used are zero already, so wiping the used part clears the whole block.
    if (m_data)
        std::memset(m_data.get(), 0, static_cast<size_t>(m_used));
    m_used = 0;
    m_readPos = 0;
}

bool CGrowableBuffer::Append(const char* bytes, unsigned n)
{
    if (!m_data || !bytes || n == 0)
        return false;
    if (static_cast<unsigned>(m_capacity - m_used) < n) {
        // With capacity and step 100 and 90 bytes used, 20 more bytes grow the block to 200, and
        // 150 more to 350. The sum is long long so that it cannot overflow before the INT_MAX
        // check.
        long long wanted = static_cast<long long>(m_capacity) + m_growStep;
        if (n >= static_cast<unsigned>(m_growStep))
            wanted += n;
        if (wanted > INT_MAX - 1 || !Grow(static_cast<int>(wanted)))
            return false;
    }
    std::memcpy(m_data.get() + m_used, bytes, n);
    m_used += static_cast<int>(n);
    return true;
}

bool CGrowableBuffer::Grow(int capacity)
{
    if (capacity <= 0 || capacity < m_used)
        return false;
    std::unique_ptr<char[]> block = ZeroedBlock(capacity);
    if (!block)
        return false;
    if (m_data)
        std::memcpy(block.get(), m_data.get(), static_cast<size_t>(m_used));
    m_data = std::move(block);
    m_capacity = capacity;
    return true;
}

unsigned CGrowableBuffer::ReadLine(char* out, unsigned size)
{
    if (!out || size == 0)
        return 0;
    *out = 0;
    if (AtEnd())
        return 0;
    const char* start = m_data.get() + m_readPos;
    const size_t rest = static_cast<size_t>(m_used - m_readPos);
    const void* end = std::memchr(start, '\n', rest);
    if (!end)
        end = std::memchr(start, '\r', rest);
    const size_t length = end ? static_cast<const char*>(end) - start : rest;
    // Only one ending byte is skipped. "abc\r\ndef" gives "abc\r" and moves to position 5, then
    // gives "def".
    m_readPos += static_cast<int>(length + (end ? 1 : 0));
    return CopyCut(start, length, out, size);
}

unsigned CGrowableBuffer::GetLastLine(char* out, unsigned size) const
{
    if (!out || size == 0)
        return 0;
    *out = 0;
    if (!m_data)
        return 0;
    const char* data = m_data.get();
    int start = 0;
    // Starting at the last byte but one passes over a final line end: "a\nb\n" gives "b\n".
    for (int i = m_used - 2; i >= 1; --i) {
        if (data[i] == '\n' || data[i] == '\r') {
            start = i + 1;
            break;
        }
    }
    return CopyCut(data + start, static_cast<size_t>(m_used - start), out, size);
}

int CGrowableBuffer::WriteToFile(const char* path) const
{
    if (!path || !m_data)
        return 0;
    const std::string_view content(m_data.get(), static_cast<size_t>(m_used));
    // An empty buffer gives 0 even when the file was written.
    return WriteFileAtomically(path, content) ? m_used : 0;
}
