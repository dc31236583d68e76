/*
 * Gives read-only access to a block of bytes that is either owned (LoadFile) or borrowed (Attach);
 * m_data and m_size describe it in both cases. The searches check their start pointer against that
 * block and stop at its end, so the data needs no terminator. Field reading is a walk: each call
 * returns the start of the field it copied, and passing that pointer back finds the comma behind
 * it and so the next field.
 */
#include "foundation/file_buffer.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>
#include <sys/stat.h>

namespace {

bool IsControlOrSpace(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

bool IsTrimmed(char c)
{
    return IsControlOrSpace(c) || c == '"' || c == '\'';
}

// Copies [begin, end) into out, cut to size - 1 characters, terminated.
void CopyCut(const char* begin, const char* end, char* out, int size)
{
    // The callers make sure that size is at least 1; with 0 the subtraction would wrap round to a
    // huge length.
    size_t length = std::min(static_cast<size_t>(end - begin), static_cast<size_t>(size) - 1);
    std::memcpy(out, begin, length);
    out[length] = 0;
}

} // namespace

bool CFileBuffer::LoadFile(const char* path)
{
    // The old contents go first, so each failure below leaves an empty buffer.
    m_owned.reset();
    m_data = nullptr;
    m_size = 0;
    struct stat info;
    // Folders, pipes and devices are refused as well, since the size read here must be the length
    // of the contents.
    if (!path || stat(path, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0)
        return false;
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    const size_t size = static_cast<size_t>(info.st_size);
    std::unique_ptr<char[]> block(new (std::nothrow) char[size]);
    // Fewer bytes than stat announced, as when the file shrinks meanwhile, count as a failure, not
    // as a shorter file.
    const bool read = block && std::fread(block.get(), 1, size, file) == size;
    std::fclose(file);
    if (!read)
        return false;
    m_owned = std::move(block);
    m_data = m_owned.get();
    m_size = size;
    return true;
}

void CFileBuffer::Attach(const char* data, size_t size)
{
    // Frees a file loaded before. The caller's bytes must outlive their use through this buffer.
    m_owned.reset();
    m_data = data;
    m_size = data ? size : 0;
}

const char* CFileBuffer::FindBytes(const char* bytes, unsigned n) const
{
    return FindBytesFrom(m_data, bytes, n);
}

const char* CFileBuffer::FindBytesFrom(const char* from, const char* bytes, unsigned n) const
{
    // This also covers the buffer without data, where no pointer is within.
    if (!IsWithin(from) || !bytes || n == 0)
        return nullptr;
    std::string_view rest(from, End() - from);
    size_t at = rest.find(std::string_view(bytes, n));
    return at == std::string_view::npos ? nullptr : from + at;
}

const char* CFileBuffer::FindChar(const char* from, char c) const
{
    if (!IsWithin(from))
        return nullptr;
    return static_cast<const char*>(std::memchr(from, c, End() - from));
}

const char* CFileBuffer::GetNextField(const char* from, char* out, int size, bool trim) const
{
    if (!out || size < 1)
        return nullptr;
    *out = 0;
    if (!m_data || m_size == 0)
        return nullptr;
    const char* start = m_data;
    if (from) {
        const char* comma = FindChar(from, ',');
        if (!comma)
            return nullptr;
        start = comma + 1;
    }
    // After a comma that is the last byte, start equals End(), and the field is empty.
    const char* end = start < End() ? FindChar(start, ',') : nullptr;
    if (!end)
        end = End();
    if (trim) {
        // Trimming moves the returned start too, but not past the field's end, so the next call
        // still finds this field's own comma.
        while (start < end && IsTrimmed(*start))
            ++start;
    }
    // An empty field gives the same null as the end of the data, so a walk over "a,,b" stops after
    // "a".
    if (start == end)
        return nullptr;
    CopyCut(start, end, out, size);
    if (trim) {
        // Only the copy is shortened. The field "12.5" in double quotes loses its first quote
        // above and is cut at the second here, leaving 12.5.
        char* cut = std::strchr(out, '"');
        if (!cut)
            cut = std::strchr(out, '\'');
        if (cut)
            *cut = 0;
    }
    return start;
}

const char* CFileBuffer::GetNextNumericField(const char* from, char* out, int size) const
{
    const char* field = GetNextField(from, out, size, true);
    // Fields such as "abc" or "-5" are passed over; an empty field ends the search.
    while (field && !IsNumberText(out))
        field = GetNextField(field, out, size, true);
    return field;
}

const char* CFileBuffer::GetNextNumber(const char* from, double* value) const
{
    if (!value)
        return from;
    // Room for 39 characters of the field; longer ones are cut before they are read as a number.
    char text[40];
    const char* field = GetNextNumericField(from, text, sizeof text);
    if (field) {
        // Locale-independent, unlike atof; a text such as "." reads as 0.
        *value = 0;
        // Reading stops at the first character that cannot continue the number: "1.2.3" gives 1.2.
        fast_float::from_chars(text, text + std::strlen(text), *value);
    }
    return field;
}

bool CFileBuffer::GetTextBetween(const char* from, char delimiter, char* out, int size) const
{
    return GetTextBetweenChars(from, delimiter, delimiter, out, size);
}

bool CFileBuffer::GetTextBetweenChars(const char* from, char open, char close, char* out, int size) const
{
    if (!out || size < 1)
        return false;
    *out = 0;
    const char* first = FindChar(from, open);
    if (!first)
        return false;
    const char* second = FindChar(first + 1, close);
    // Two delimiters side by side fail; the search does not go on to a later pair.
    if (!second || second == first + 1)
        return false;
    CopyCut(first + 1, second, out, size);
    return true;
}

bool IsNumberText(const char* text)
{
    if (!text)
        return false;
    while (*text && IsControlOrSpace(*text))
        ++text;
    // A blank after the digits fails too, so "12 " is not numeric, while " 12" is.
    for (; *text; ++text) {
        if ((*text < '0' || *text > '9') && *text != '.')
            return false;
    }
    return true;
}
