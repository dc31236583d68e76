#pragma once
// Small in-place helpers for 8-bit texts: digit test, file-name-safe names,
// and trimming of the blanks that pages and list rows leave at the end.

#include <cstddef>
#include <string>

// Numbers read from texts saturate here, far beyond any field width, so sums never overflow.
constexpr long kParsedNumberLimit = 999999999;

// The number at the start of at most maxChars characters, read as atoi reads it
// (leading white space, a sign, digits), saturating at kParsedNumberLimit.
long ParseLeadingNumber(const char* text, size_t maxChars);

// '0' to '9', whatever the locale.
inline bool IsDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

// True when text is not null, not empty, and all decimal digits.
bool IsAllDigits(const char* text);

// Replaces each of \ / * ? < > | by "_"; returns the text's terminating NUL (nullptr for no text).
char* ReplaceInvalidFileNameChars(char* text);

// Cuts the trailing blanks (control characters, space, no-break space 0xA0) and returns the
// new length; a text made only of blanks is left as it is.
size_t TrimTrailingBlanks(char* text);

// Turns every double quote into a space, then cuts the trailing blanks; an all-blank text
// ends up empty.
void QuotesToBlanksAndTrim(char* text);

// The number at the start of text as atof reads it (leading white space, a
// sign, a decimal point), whatever the user's locale; 0 when there is none.
double ParseDecimal(const char* text);
// The value as text that reads back as the same double: six decimals when
// they are enough, else the shortest exact form. The same in every locale.
std::string FormatDecimal(double value);
