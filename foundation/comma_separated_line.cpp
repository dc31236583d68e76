/*
 * Measures the text once and answers each question by scanning it in place; a null text is given
 * length zero, so the loops simply do not run. GetField finds a field's start through
 * FindSeparator and its end with a search for the next comma.
 */
#include "foundation/comma_separated_line.h"

#include <cstring>

CCommaSeparatedLine::CCommaSeparatedLine(const char* text)
    : m_text(text)
    , m_length(text ? std::strlen(text) : 0)
{
}

int CCommaSeparatedLine::FindSeparator(char c, int n) const
{
    if (!m_text || n < 1)
        return -1;
    for (size_t i = 0; i < m_length; ++i) {
        // The && lets n count down on matches only, so the n-th match is the one that brings it to
        // 0.
        if (m_text[i] == c && --n == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int CCommaSeparatedLine::CountChar(char c) const
{
    int count = 0;
    for (size_t i = 0; i < m_length; ++i)
        count += m_text[i] == c;
    return count;
}

int CCommaSeparatedLine::CountFields() const
{
    return m_text ? CountChar(',') + 1 : 0;
}

char CCommaSeparatedLine::LastNonBlankChar() const
{
    if (m_length == 0)
        return 0;
    size_t i = m_length - 1;
    while (i > 0 && static_cast<unsigned char>(m_text[i]) <= ' ')
        --i;
    return m_text[i];
}

bool CCommaSeparatedLine::GetField(int n, char* out, int size) const
{
    if (!out || size < 1)
        return false;
    *out = 0;
    if (!m_text || n < 0)
        return false;
    size_t start = 0;
    if (n > 0) {
        int comma = FindSeparator(',', n);
        if (comma < 0)
            return false;
        start = static_cast<size_t>(comma) + 1;
    }
    // In "a,bc,d" field 1 starts at 2 and the next comma is at 4, giving length 2. In "a," it
    // starts at the text's end and is found, empty.
    const char* end = static_cast<const char*>(std::memchr(m_text + start, ',', m_length - start));
    size_t length = (end ? end - m_text : m_length) - start;
    const size_t room = static_cast<size_t>(size) - 1;
    if (length > room) {
        if (end)
            return false;
        length = room;
    }
    std::memcpy(out, m_text + start, length);
    out[length] = 0;
    return true;
}
