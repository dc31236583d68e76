#pragma once
// A whole file (or another block of 8-bit text) in memory, and the pulling of
// comma-separated fields, numbers and delimited texts out of it. Positions are
// pointers into the data; "within the data" means from its first byte up to,
// not including, data + size. The data is not NUL-terminated.

#include <cstddef>
#include <memory>

class CFileBuffer {
public:
    CFileBuffer() = default;
    CFileBuffer(const CFileBuffer&) = delete;
    CFileBuffer& operator=(const CFileBuffer&) = delete;

    // Reads the whole file; false for a null path, an empty or unreadable file
    // (the buffer is then empty).
    bool LoadFile(const char* path);
    // Looks at the caller's bytes without copying or owning them.
    void Attach(const char* data, size_t size);

    const char* GetData() const { return m_data; }
    size_t GetSize() const { return m_size; }

    const char* FindBytes(const char* bytes, unsigned n) const;
    // Null when from is outside the data.
    const char* FindBytesFrom(const char* from, const char* bytes, unsigned n) const;
    const char* FindChar(const char* from, char c) const;

    // From null, the field at the start of the data; otherwise the field after
    // the first comma at or after from. Copies at most size - 1 characters and
    // returns the field's start, or null when the field is empty or there is no
    // further comma. With trim, leading blanks and control characters, double
    // quotes and apostrophes are skipped, and the copy is cut at its first
    // double quote, else at its first apostrophe.
    const char* GetNextField(const char* from, char* out, int size, bool trim) const;
    // The next trimmed field, from from on, whose text is numeric (IsNumberText).
    const char* GetNextNumericField(const char* from, char* out, int size) const;
    // The next numeric field's value; meaningful only when the result is not
    // null. A null value does nothing and returns from.
    const char* GetNextNumber(const char* from, double* value) const;

    // The non-empty text between the first delimiter at or after from and the
    // next one, at most size - 1 characters.
    bool GetTextBetween(const char* from, char delimiter, char* out, int size) const;
    bool GetTextBetweenChars(const char* from, char open, char close, char* out, int size) const;

private:
    bool IsWithin(const char* p) const { return m_data && p >= m_data && p < m_data + m_size; }
    const char* End() const { return m_data + m_size; }

    std::unique_ptr<char[]> m_owned;
    const char* m_data = nullptr;
    size_t m_size = 0;
};

// True when, after leading blanks and control characters, the text holds only
// decimal digits and '.' (so an empty text is numeric, a sign is not).
bool IsNumberText(const char* text);
