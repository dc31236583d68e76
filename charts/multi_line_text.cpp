/*
 * Counts the lines of a borrowed text once and finds each line by scanning from the start, so the
 * caller must keep the text alive and unchanged.
 */
#include "charts/multi_line_text.h"

namespace {
// A newline is not skipped: it starts the next line, so an empty line stays empty.
bool IsSkippedControl(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 31 && c != '\n';
}
bool IsPrintable(char c)
{
    return static_cast<unsigned char>(c) >= 32;
}
} // namespace

void CMultiLineText::SetText(const char* text)
{
    m_text = text;
    m_lineCount = 0;
    if (!text)
        return;
    // A trailing newline opens one more, empty line: "a\nb\n" counts as three, and "" as one.
    m_lineCount = 1;
    for (const char* p = text; *p; ++p)
        if (*p == '\n')
            ++m_lineCount;
}

const char* CMultiLineText::GetLine(int index, int* length) const
{
    if (!m_text || index < 0 || index >= m_lineCount)
        return nullptr;
    const char* p = m_text;
    for (int n = 0; n < index; ++p)
        if (*p == '\n')
            ++n;
    while (IsSkippedControl(*p))
        ++p;
    int count = 0;
    // Counting ends at any control character, not just the newline: "ab\tcd" gives 2.
    while (IsPrintable(p[count]))
        ++count;
    if (length)
        *length = count;
    return p;
}
