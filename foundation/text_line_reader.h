#pragma once
// Reads a text file line by line into a fixed buffer, as lists and parameter
// files are read. A line longer than the buffer is cut and the rest of it
// dropped (never read as a line of its own); "\r\n" reads as "\n", as in the
// text mode of the files' home platform.

#include <cstdio>

class CTextLineReader {
public:
    // Opens the file for reading; see IsOpen.
    explicit CTextLineReader(const char* path);
    ~CTextLineReader();
    CTextLineReader(const CTextLineReader&) = delete;
    CTextLineReader& operator=(const CTextLineReader&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    // The next line with its '\n' (none on a last line without one), at most
    // size - 1 characters, terminated. False at the end of the file.
    bool ReadLine(char* out, int size);

private:
    std::FILE* m_file;
};
