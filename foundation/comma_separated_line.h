#pragma once
// One line of comma-separated text, looked at in place (the text is not
// copied: the caller keeps it alive and unchanged). Quotes have no meaning: a
// comma inside quotes separates fields like any other.

#include <cstddef>

class CCommaSeparatedLine {
public:
    explicit CCommaSeparatedLine(const char* text);

    // Offset of the n-th (1 = first) occurrence of c; -1 for a null text, n
    // below 1 or fewer occurrences.
    int FindSeparator(char c, int n) const;
    int CountChar(char c) const;
    // Commas plus one; 0 for a null text.
    int CountFields() const;
    // The last character above blank; 0 for an empty text, and for a text of
    // blanks only its first character.
    char LastNonBlankChar() const;
    // Copies field n (0 = before the first comma) into out, which is emptied
    // first. False for a null out, a missing field, or a field followed by a
    // comma that does not fit in size - 1 characters; the last field is cut to
    // fit instead.
    bool GetField(int n, char* out, int size) const;

private:
    const char* m_text;
    size_t m_length;
};
