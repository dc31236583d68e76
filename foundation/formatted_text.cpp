/*
 * Formats in two passes: the first vsnprintf only measures, the second fills a buffer of that
 * length plus the NUL.
 */
#include "foundation/formatted_text.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

std::string FormattedText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    // The first pass uses up args, so the second needs its own copy.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    // A formatting error gives a negative length and so an empty text.
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, again);
        text.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(again);
    return text;
}
