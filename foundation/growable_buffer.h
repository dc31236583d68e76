#pragma once
// Collects the body of a web server's reply and hands it back line by line.
// The block is kept zeroed beyond the used part, so the content is always
// NUL-terminated.

#include <memory>

class CGrowableBuffer {
public:
    // capacity is also the grow step; a failed allocation leaves capacity 0.
    explicit CGrowableBuffer(int capacity);
    CGrowableBuffer(const CGrowableBuffer&) = delete;
    CGrowableBuffer& operator=(const CGrowableBuffer&) = delete;

    const char* GetData() const { return m_data.get(); }
    int GetLength() const { return m_used; }
    int GetCapacity() const { return m_capacity; }
    // Empties the content and rewinds the read position; the capacity stays.
    void Clear();

    // Appends n bytes, growing by the grow step (or by n plus the step when n
    // is at least the step). False, with nothing appended, when there is no
    // block, nothing to append or the block cannot grow.
    bool Append(const char* bytes, unsigned n);
    // A new block for capacity bytes holding the used part; false for a
    // capacity of 0, one below the used part or a failed allocation.
    bool Grow(int capacity);

    // The next line from the read position: up to the next '\n', or when none
    // follows up to the next '\r', else to the end (a "\r\n" line keeps its
    // '\r'). Copies at most size - 1 characters and moves past the whole line
    // and its ending, so the rest of an over-long line is dropped. Returns the
    // count copied: 0 at the end or for an empty line (see AtEnd).
    unsigned ReadLine(char* out, unsigned size);
    bool AtEnd() const { return m_readPos >= m_used; }
    // The text after the last line end, a final line end belonging to the last
    // line; the whole content when there is none.
    unsigned GetLastLine(char* out, unsigned size) const;

    // Writes the used part to the file (through a temporary file renamed over
    // it); the number of bytes written, 0 on failure.
    int WriteToFile(const char* path) const;

private:
    std::unique_ptr<char[]> m_data;
    int m_used = 0;
    int m_capacity = 0;
    int m_growStep = 0;
    int m_readPos = 0;
};
