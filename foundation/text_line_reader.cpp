/*
 * Owns a stdio stream from construction to destruction and hands out its lines one call at a time.
 * A path that cannot be opened leaves the stream null, and every read then returns false.
 */
#include "foundation/text_line_reader.h"

CTextLineReader::CTextLineReader(const char* path)
    : m_file(path ? std::fopen(path, "r") : nullptr)
{
}

CTextLineReader::~CTextLineReader()
{
    if (m_file)
        std::fclose(m_file);
}

bool CTextLineReader::ReadLine(char* out, int size)
{
    if (!m_file || !out || size < 2)
        return false;
    int length = 0;
    int c = getc_unlocked(m_file);
    if (c == EOF)
        return false;
    for (; c != EOF; c = getc_unlocked(m_file)) {
        // A '\r' without a '\n' after it stays in the line, and the character read ahead goes back
        // to the stream.
        if (c == '\r') {
            int next = getc_unlocked(m_file);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                ungetc(next, m_file);
        }
        // Reading goes on when the buffer is full: with size 4, "abcdef\n" gives "abc" and the
        // next call starts on the following line.
        if (length < size - 1)
            out[length++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    out[length] = 0;
    return true;
}
