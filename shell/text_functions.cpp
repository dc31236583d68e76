/*
 * Works on plain C texts byte by byte, changing them in place or copying a field out, and adds two
 * small calculations. Null texts are answered with 0 or false.
 */
#include "shell/text_functions.h"

#include <cmath>
#include <cstring>

#include "foundation/text_helpers.h"

int ReplaceChar(char* text, char from, char to)
{
    int count = 0;
    for (char* p = text; p != nullptr && *p != '\0'; ++p)
        if (*p == from) {
            *p = to;
            ++count;
        }
    return count;
}

int MaskSubstring(char* text, const char* pattern, char mask)
{
    if (text == nullptr || pattern == nullptr || *pattern == '\0')
        return 0;
    size_t length = std::strlen(pattern);
    // The search goes on behind the masked piece, so it ends even when mask characters would match
    // the pattern. Masking "aa" in "aaa" with '*' gives "**a".
    for (char* found = std::strstr(text, pattern); found != nullptr;
         found = std::strstr(found + length, pattern))
        std::memset(found, mask, length);
    return 0;
}

int CountChar(const char* text, char c)
{
    int count = 0;
    for (const char* p = text; p != nullptr && *p != '\0'; ++p)
        count += *p == c ? 1 : 0;
    return count;
}

bool GetTabField(const char* row, int index, char* out, size_t outSize)
{
    if (row == nullptr || out == nullptr || outSize == 0 || index < 0)
        return false;
    const char* p = row;
    for (int field = 0; field < index; ++field) {
        p = std::strchr(p, '\t');
        if (p == nullptr)
            return false;
        ++p;
        while (*p != '\0' && static_cast<unsigned char>(*p) <= 32)
            ++p;
    }
    size_t length = std::strcspn(p, "\t");
    // A field that is too long is cut to fit, where GetDelimitedField would refuse it.
    if (length > outSize - 1)
        length = outSize - 1;
    std::memcpy(out, p, length);
    out[length] = '\0';
    TrimTrailingBlanks(out);
    return true;
}

double GetFractionalPart(double x)
{
    // trunc rounds towards zero, so the sign stays: -2.75 gives -0.75.
    return x - std::trunc(x);
}

double NthRoot(double a, double b)
{
    // Uses a^(1/b) = exp(ln(a) / b): 8 and 3 give about 2. The test keeps zero and negative
    // numbers from the logarithm and zero from the division.
    return a > 0 && b > 0 ? std::exp(std::log(a) / b) : 0.0;
}
