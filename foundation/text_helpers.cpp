/*
 * Tests, trims and cleans 8-bit texts in place, and converts between numbers and text without
 * regard to the locale. Both trimming functions measure with the same blank test but treat an
 * all-blank text differently. Writing a decimal relies on the parser here to check that the text
 * reads back unchanged.
 */
#include "foundation/text_helpers.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cstring>

#include <fast_float/fast_float.h>

namespace {

bool IsBlank(char c)
{
    // Unsigned, since a signed char would make bytes from 0x80 up negative and so count them as
    // blanks.
    unsigned char byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0xA0;
}

// Length of the text without its trailing blanks.
size_t LengthWithoutTrailingBlanks(const char* text)
{
    size_t length = std::strlen(text);
    while (length > 0 && IsBlank(text[length - 1]))
        --length;
    return length;
}

} // namespace

long ParseLeadingNumber(const char* text, size_t maxChars)
{
    size_t i = 0;
    while (i < maxChars && text[i] != '\0' && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < maxChars && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long value = 0;
    // Clamped at each digit, so a long run of digits stays at the limit instead of growing.
    for (; i < maxChars && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), kParsedNumberLimit);
    return negative ? -value : value;
}

bool IsAllDigits(const char* text)
{
    if (text == nullptr || *text == '\0')
        return false;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9')
            return false;
    }
    return true;
}

char* ReplaceInvalidFileNameChars(char* text)
{
    if (text == nullptr)
        return nullptr;
    for (; *text != '\0'; ++text) {
        if (std::strchr("\\/*?<>|", *text) != nullptr)
            *text = '_';
    }
    // The loop has moved text on to the terminator, so this is the end of the name and not its
    // start.
    return text;
}

size_t TrimTrailingBlanks(char* text)
{
    if (text == nullptr)
        return 0;
    size_t length = LengthWithoutTrailingBlanks(text);
    // For an all-blank text the length returned is the full, uncut one.
    if (length == 0)
        return std::strlen(text);
    text[length] = '\0';
    return length;
}

void QuotesToBlanksAndTrim(char* text)
{
    if (text == nullptr)
        return;
    for (char* c = text; *c != '\0'; ++c) {
        if (*c == '"')
            *c = ' ';
    }
    text[LengthWithoutTrailingBlanks(text)] = '\0';
}

double ParseDecimal(const char* text)
{
    if (text == nullptr)
        return 0.0;
    while (*text != '\0' && std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    // from_chars does not accept a leading plus sign, so it is stepped over here.
    if (*text == '+')
        ++text;
    double value = 0.0;
    if (fast_float::from_chars(text, text + std::strlen(text), value).ec != std::errc())
        return 0.0;
    return value;
}

std::string FormatDecimal(double value)
{
    char text[64];
    // One byte is held back for the terminator that ParseDecimal needs. A value too long for the
    // buffer in fixed form fails here and takes the shortest form.
    auto fixed = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, 6);
    if (fixed.ec == std::errc()) {
        *fixed.ptr = '\0';
        // 0.5 reads back from "0.500000" and is returned so; 0.0000001 would become "0.000000",
        // which reads as 0, so it takes the shortest form.
        if (ParseDecimal(text) == value)
            return text;
    }
    auto shortest = std::to_chars(text, text + sizeof text, value);
    return std::string(text, shortest.ptr);
}
