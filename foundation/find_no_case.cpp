/*
 * Both searches end in StrStrNoCaseLimited, which tries start positions from left to right and
 * compares at each one with MatchesAt; the other functions pass a count or cast the result.
 * Nothing is copied, so a result points into the caller's text.
 */
#include "foundation/find_no_case.h"

#include <climits>

namespace {

bool SameIgnoringCase(char a, char b)
{
    // The casts keep codes from 128 up positive whatever the sign of char. 'a' and 'A' give 97 -
    // 65 = 32.
    int diff = static_cast<unsigned char>(a) - static_cast<unsigned char>(b);
    return diff == 0 || diff == 32 || diff == -32;
}

// Whether pattern matches at text; the text's end never matches.
bool MatchesAt(const char* text, const char* pattern)
{
    for (; *pattern; ++text, ++pattern) {
        if (!*text || !SameIgnoringCase(*text, *pattern))
            return false;
    }
    return true;
}

} // namespace

const char* StrStrNoCaseLimited(const char* text, const char* pattern, int count)
{
    if (!text || !pattern || count < 0)
        return nullptr;
    // count + 1 start positions; the last one may be the text's end (for an
    // empty pattern).
    for (long long tried = 0; tried <= count; ++tried, ++text) {
        if (MatchesAt(text, pattern))
            return text;
        // Tested after the match attempt, so an empty text still gets its one try and the loop
        // does not step past the NUL.
        if (!*text)
            break;
    }
    return nullptr;
}

const char* StrStrNoCase(const char* text, const char* pattern)
{
    // The loop counts in long long, so even this count can be passed without overflow.
    return StrStrNoCaseLimited(text, pattern, INT_MAX);
}

char* FindNoCase(char* text, const char* pattern)
{
    return const_cast<char*>(StrStrNoCase(text, pattern));
}

const char* FindNoCase(const char* text, const char* pattern)
{
    return StrStrNoCase(text, pattern);
}

char* FindNoCaseLimited(char* text, const char* pattern, int count)
{
    return const_cast<char*>(StrStrNoCaseLimited(text, pattern, count));
}

const char* FindNoCaseLimited(const char* text, const char* pattern, int count)
{
    return StrStrNoCaseLimited(text, pattern, count);
}
