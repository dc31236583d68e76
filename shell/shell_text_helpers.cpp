/*
 * Cuts, joins, checks and reformats short texts, some in buffers the caller supplies and some as
 * new strings. The two local helpers give one meaning to "blank" when trailing characters are cut:
 * a byte below '!'. Numbers go out through FormatWithDigitGroups, which FormatMoneyValue calls
 * with the user's setting, and come back through RemoveCommas and atof. The functions keep no
 * state between calls, so they can be called in whatever order suits.
 */
#include "shell/shell_text_helpers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/text_helpers.h"
#include "shell/preferences_dlg.h"
#include "shell/text_functions.h"

namespace {

bool IsBlank(char c)
{
    // Without the cast, accented letters (bytes above 127) would be negative where char is signed
    // and would count as blanks.
    return static_cast<unsigned char>(c) < '!';
}

std::string WithoutTrailingBlanks(std::string text)
{
    while (!text.empty() && IsBlank(text.back()))
        text.pop_back();
    return text;
}

} // namespace

bool GetDelimitedField(const char* text, char separator, int n, char* out, std::size_t capacity)
{
    if (!text || !*text || !out || n < 0)
        return false;
    const char* p = text;
    for (int field = 0;; ++field) {
        while (*p && IsBlank(*p))
            ++p;
        const char* end = std::strchr(p, separator);
        if (!end)
            end = p + std::strlen(p);
        if (field == n) {
            const std::size_t length = static_cast<std::size_t>(end - p);
            // The length is measured before trailing blanks are cut, so those blanks count towards
            // the fit. Testing capacity < 2 first keeps capacity - 1 from wrapping round to a huge
            // number when capacity is 0. On failure out is left untouched.
            if (length == 0 || capacity < 2 || length >= capacity - 1)
                return false;
            std::memcpy(out, p, length);
            out[length] = '\0';
            TrimTrailingBlanks(out);
            return true;
        }
        // The text ended before field n was reached.
        if (!*end)
            return false;
        p = end + 1;
    }
}

bool IsPlausibleEmailAddress(const char* text)
{
    if (!text)
        return false;
    const std::size_t length = std::strlen(text);
    if (length <= 8 || CountChar(text, '@') != 1 || !std::strchr(text, '.'))
        return false;
    int changes = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(text[i]) <= ' ')
            return false;
        changes += i > 0 && text[i] != text[i - 1];
    }
    return changes > 4;
}

void JoinFieldsWithCommaSpace(const char* text, char* out, std::size_t capacity)
{
    if (!text || !out || capacity == 0)
        return;
    // out is emptied before text is read, so the two must not share a buffer.
    out[0] = '\0';
    std::string joined;
    const char* p = text;
    while (true) {
        const char* end = std::strchr(p, ',');
        const std::size_t length = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
        std::string field = WithoutTrailingBlanks(std::string(p, length));
        if (!field.empty()) {
            const std::string separator = joined.empty() ? "" : ", ";
            // Keeps joined at capacity - 1 characters or fewer, so the final copy has room for its
            // terminator. "AB ,,CD" needs 6 characters for "AB, CD": capacity 7 takes it, capacity
            // 6 gives "AB". Blanks in front of a field are kept.
            if (joined.size() + separator.size() + field.size() >= capacity)
                break;
            joined += separator + field;
        }
        if (!end)
            break;
        p = end + 1;
    }
    std::memcpy(out, joined.c_str(), joined.size() + 1);
}

std::string FormatWithDigitGroups(double value, int group)
{
    // The largest double prints 309 digits before the point, so 400 bytes hold any value with sign
    // and decimals.
    char plain[400];
    std::snprintf(plain, sizeof plain, "%-16.2f", value);
    const std::string text = WithoutTrailingBlanks(plain);
    // A text without a point, such as "inf", is treated as if the point stood at its end.
    const std::size_t point = std::min(text.find('.'), text.size());
    if (group <= 0 || static_cast<std::size_t>(group) >= point)
        return text;
    std::string grouped;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool afterMinus = i == 1 && text[0] == '-';
        // (point - i) is the number of characters left before the point. For "1234567.89" and
        // group 3 it is 6 and 3 at i = 1 and 4, giving "1,234,567.89". In "-123456.00" it is 6
        // right after the minus, where afterMinus holds the comma back.
        if (i > 0 && i < point && !afterMinus && (point - i) % static_cast<std::size_t>(group) == 0)
            grouped += ',';
        grouped += text[i];
    }
    return grouped;
}

std::string FormatMoneyValue(double value)
{
    // The setting is handed over as the group size, so 0 turns the commas off.
    return FormatWithDigitGroups(value, thePreferences.GetFormatTotalValuesWithCommas());
}

const char* GetCurrencySymbol()
{
    return thePreferences.GetCurrencySymbol();
}

std::string RemoveCommas(const char* text)
{
    std::string cleaned;
    for (const char* p = text; p && *p; ++p)
        if (*p != ',')
            cleaned += *p;
    return cleaned;
}

double ParseNumberIgnoringCommas(const char* text)
{
    if (!text || !*text)
        return 0.0;
    // Commas go wherever they stand, so "1,5" reads as 15. atof stops at the first character that
    // cannot belong to the number.
    return std::atof(RemoveCommas(text).c_str());
}

char* ReplaceQuotesAndTrim(char* text)
{
    if (!text)
        return nullptr;
    std::size_t length = 0;
    for (char* p = text; *p; ++p, ++length)
        if (*p == '"')
            *p = ' ';
    // Runs after the quotes have become blanks, so a closing quote is cut too while an opening one
    // stays as a blank: "AB" in quotes becomes " AB", and the result points at the B.
    while (length > 1 && IsBlank(text[length - 1]))
        text[--length] = '\0';
    return length == 0 ? text : text + length - 1;
}

const char* GetMovingAverageTypeName(int type)
{
    static const char* names[] = { "simple", "linearly weighted", "exponentially weighted" };
    return type >= 0 && type < 3 ? names[type] : "unknown";
}

int RemoveSuffix(char* text, const char* suffix)
{
    if (!text || !suffix || !*text)
        return 0;
    const std::size_t length = std::strlen(text);
    const std::size_t suffixLength = std::strlen(suffix);
    // The length test comes first, since a longer suffix would make the pointer start before text.
    // An empty suffix matches and returns 1 with nothing cut.
    if (length < suffixLength || std::strcmp(text + length - suffixLength, suffix) != 0)
        return 0;
    text[length - suffixLength] = '\0';
    return 1;
}

int FormatNumberTrimmed(double value, const char* format, char* buffer, std::size_t size)
{
    if (!format || !buffer || size == 0)
        return 0;
    // format is used unchecked and must take exactly one double. The trimmed text is no longer
    // than what was printed, so copying it back fits.
    std::snprintf(buffer, size, format, value);
    const std::string trimmed = WithoutTrailingBlanks(buffer);
    std::memcpy(buffer, trimmed.c_str(), trimmed.size() + 1);
    return static_cast<int>(trimmed.size());
}
