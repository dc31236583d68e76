/*
 * Picks a price, a volume and a time out of raw page text without parsing its markup, and turns
 * time text into hours, minutes and a date. The finders look for a telling character such as a
 * decimal point or a colon, check its neighbours and hand the value back through a pointer.
 * FindPriceTime runs the time finder its caller passes in, then widens the result to the month
 * before it and the zone after it. ParseTimeWithAmPm and DateFromTimeText work on such text, but
 * take no length and so need it null-terminated. No state is kept between calls.
 */
#include "web/quote_scanners.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "foundation/cdate.h"

namespace quotescan {

namespace {

constexpr double kHighestPrice = 9999999999.0;
constexpr size_t kMaxPriceText = 32;
constexpr size_t kMaxVolumeToken = 64;
constexpr size_t kMinVolumeToken = 2;
constexpr size_t kMaxVolumeTokenLength = 19;
// How far past the start of a time or month a zone or close word may begin and still count as part
// of it.
constexpr size_t kMarkerReach = 14;
constexpr size_t kMonthSearchReach = 512;
constexpr size_t kMonthBeforeTime = 10;

// The position is the month number less one, and callers step over exactly three letters after a
// match, so neither the order nor the length of these names can change.
const char* const kMonths[12]
    = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

bool IsDigit(const char* text, size_t length, size_t at)
{
    // A position past the end counts as no digit, so callers may look ahead freely and a number
    // that ends the window is still accepted.
    return at < length && text[at] >= '0' && text[at] <= '9';
}

bool MatchAt(const char* text, size_t length, size_t at, const char* needle, bool anyCase)
{
    size_t n = std::strlen(needle);
    // The first test keeps length - at from wrapping round, as both are unsigned.
    if (at > length || length - at < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char a = text[at + i], b = needle[i];
        if (anyCase
                ? std::tolower(static_cast<unsigned char>(a)) != std::tolower(static_cast<unsigned char>(b))
                : a != b)
            return false;
    }
    return true;
}

// First position in [from, to) where the needle starts and fits within length; npos when none.
size_t FindFrom(const char* text, size_t length, size_t from, size_t to, const char* needle, bool anyCase)
{
    // The needle only has to start before "to"; it may run past it as long as it fits in the
    // length.
    for (size_t at = from; at < to && at < length; ++at)
        if (MatchAt(text, length, at, needle, anyCase))
            return at;
    return std::string::npos;
}

double ParseNumberIgnoringCommas(const std::string& text)
{
    std::string digits;
    for (char c : text)
        if (c != ',')
            digits += c;
    // Stays 0 when nothing can be parsed, and FindPrice refuses 0.
    double value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

} // namespace

const char* MonthAbbreviation(int index)
{
    return index >= 0 && index < 12 ? kMonths[index] : nullptr;
}

int MonthAt(const char* text, size_t length)
{
    for (int m = 0; m < 12; ++m)
        if (MatchAt(text, length, 0, kMonths[m], true))
            return m;
    return -1;
}

bool FindPrice(const char* text, size_t length, double* price, int loosePlaces)
{
    if (!text || length == 0)
        return false;
    for (size_t point = 1; point < length; ++point) {
        // Works outwards from each point: a digit before, two after, and no digit at the place
        // loosePlaces selects. With 0, "12.345" is passed over because of the 5; with 2, "1.2345"
        // is accepted, but only "1.23" is read below.
        if (text[point] != '.' || !IsDigit(text, length, point - 1) || !IsDigit(text, length, point + 1)
            || !IsDigit(text, length, point + 2) || IsDigit(text, length, point + 3 + loosePlaces))
            continue;
        // Walks back from the point to the first digit. In "1,234.50" the start moves from the 4
        // to the 2, then over the comma to the 1.
        size_t start = point - 1;
        while (start > 0 && IsDigit(text, length, start - 1))
            --start;
        // Every thousands group: 1,234,567.89 is one number.
        while (start >= 2 && text[start - 1] == ',' && IsDigit(text, length, start - 2)) {
            start -= 2;
            while (start > 0 && IsDigit(text, length, start - 1))
                --start;
        }
        // A minus sign is read, not skipped: the window's price is negative, and any
        // number after it is the change, not the price.
        if (start > 0 && text[start - 1] == '-')
            return false;
        std::string number(text + start, point + 3 - start);
        if (number.size() >= kMaxPriceText)
            continue;
        double value = ParseNumberIgnoringCommas(number);
        // A zero such as "0.00" does not end the search; the next number in the window is tried.
        if (value > 0 && value < kHighestPrice) {
            *price = value;
            return true;
        }
    }
    return false;
}

bool ParseVolumeToken(const char* token, size_t length, int32_t* volume, bool allowPoint)
{
    if (length == 0 || length >= kMaxVolumeToken)
        return false;
    std::string kept;
    double multiplier = 1;
    for (size_t i = 0; i < length; ++i) {
        char c = token[i];
        // For "2.5M" the kept text is "2.5" and the multiplier a million, giving 2500000. A second
        // M fails the multiplier test and refuses the token.
        if ((c >= '0' && c <= '9') || (c == '.' && allowPoint))
            kept += c;
        else if ((c == 'M' || c == 'm') && multiplier == 1)
            multiplier = 1000000;
        else if (c != ',')
            return false;
    }
    double value = 0;
    auto [end, error] = std::from_chars(kept.data(), kept.data() + kept.size(), value);
    if (error != std::errc() || end == kept.data())
        return false;
    value *= multiplier;
    // Tested before the cast, which is undefined for a double that does not fit: "2147M" passes,
    // "2148M" is refused.
    if (value > std::numeric_limits<int32_t>::max())
        return false;
    *volume = static_cast<int32_t>(value);
    return true;
}

bool FindVolume(const char* text, size_t length, int32_t* volume, VolumeStyle style)
{
    *volume = 0;
    if (!text)
        return false;
    bool points = style == VolumeStyle::Points;
    // The points style takes every point into the token; the plain style stops at one and decides
    // below whether it belongs to the number.
    auto inToken = [&](size_t at) {
        char c = text[at];
        return (c >= '0' && c <= '9') || c == ',' || c == 'M' || c == 'm' || (points && c == '.');
    };
    size_t at = 0;
    while (at < length) {
        if (!IsDigit(text, length, at)) {
            ++at;
            continue;
        }
        size_t start = at;
        while (at < length && inToken(at))
            ++at;
        bool decimal = false;
        if (!points && at < length && text[at] == '.' && IsDigit(text, length, at + 1)) {
            // A number with decimals is a volume only when given in millions ("2.5M").
            ++at;
            while (at < length && inToken(at))
                ++at;
            decimal = true;
        }
        size_t end = at;
        // A token that touches the end of the window may have been cut short, so it is not
        // trusted. In the plain style a point right after it, as in "1.2.3", also rules it out.
        if (end == length || (!points && text[end] == '.'))
            continue;
        size_t size = end - start;
        bool millions = std::memchr(text + start, 'M', size) || std::memchr(text + start, 'm', size);
        // Drops what is more likely a price, a date part or a list item: "2.5" without M, "05",
        // "12," and single digits.
        if ((decimal && !millions) || text[start] == '0' || text[end - 1] == ',' || size < kMinVolumeToken
            || size > kMaxVolumeTokenLength)
            continue;
        char before = start > 0 ? text[start - 1] : '\0';
        char after = text[end];
        // The surroundings must look like a table cell or a separate word. In the plain style "
        // 1,234", ">1,234 " and "1,234<" qualify, while "x1234 " does not.
        bool placed = points ? (before == ' ' || before == '>')
                             : (before == ' ' || (before == '>' && after == ' ') || after == '<');
        if (placed && ParseVolumeToken(text + start, size, volume, points || decimal))
            return true;
    }
    *volume = 0;
    return false;
}

long FindTime(const char* text, size_t length, std::string* time, size_t capacity)
{
    // Five characters of "hh:mm" and a terminator need a capacity of at least six.
    if (!text || capacity <= 5)
        return -1;
    for (size_t colon = 1; colon < length; ++colon) {
        if (text[colon] != ':' || !IsDigit(text, length, colon + 1) || !IsDigit(text, length, colon + 2)
            || IsDigit(text, length, colon + 3) || !IsDigit(text, length, colon - 1))
            continue;
        bool twoHourDigits = colon >= 2 && IsDigit(text, length, colon - 2);
        // Three digits before the colon, as in "123:45", are not an hour.
        if (twoHourDigits && colon >= 3 && IsDigit(text, length, colon - 3))
            continue;
        size_t start = colon - (twoHourDigits ? 2 : 1);
        time->assign(text + start, colon + 3 - start);
        return static_cast<long>(start);
    }
    return -1;
}

// Has the same signature as FindTime so that either can be passed to FindPriceTime. It does not
// stop at a match, so a later time replaces an earlier one.
long FindTimeWithSeconds(const char* text, size_t length, std::string* time, size_t capacity)
{
    if (!text || capacity <= 5)
        return -1;
    long found = -1;
    for (size_t colon = 1; colon < length; ++colon) {
        if (text[colon] != ':' || !IsDigit(text, length, colon + 1) || !IsDigit(text, length, colon + 2)
            || colon + 3 >= length || text[colon + 3] != ':' || !IsDigit(text, length, colon - 1))
            continue;
        bool twoHourDigits = colon >= 2 && IsDigit(text, length, colon - 2);
        if (twoHourDigits && colon >= 3 && IsDigit(text, length, colon - 3))
            continue;
        size_t start = colon - (twoHourDigits ? 2 : 1);
        // Five characters whatever the hour's width: "16:35:10" gives "16:35" and "9:05:30" gives
        // "9:05:". The colon required at colon + 3 keeps this inside the text.
        time->assign(text + start, 5);
        found = static_cast<long>(start);
    }
    return found;
}

namespace {

bool StoreIfShorter(const char* text, size_t from, size_t to, std::string* out, size_t capacity)
{
    // The length must stay below the capacity, which leaves room for a terminator; an overlong
    // text is refused, not cut.
    if (to <= from || to - from >= capacity)
        return false;
    out->assign(text + from, to - from);
    return true;
}

// End of a time's text: the end of the first zone or close word near it.
size_t TimeTextEnd(const char* text, size_t length, size_t start)
{
    // The list order decides, not the position in the text. In "4:31PM EST" the zone is tried
    // before "PM ", so the whole text is kept and not just "4:31PM".
    static const char* const markers[] = { " EST", " EDT", " GMT", "AM ", "PM ", "Close", " ET", " BST" };
    for (const char* marker : markers) {
        size_t at = FindFrom(text, length, start, start + kMarkerReach, marker, false);
        if (at != std::string::npos)
            return at + std::strlen(marker);
    }
    return std::min(length, start + 5);
}

// End of a month-and-day text that has no time.
size_t MonthTextEnd(const char* text, size_t length, size_t month)
{
    size_t reach = month + kMarkerReach;
    size_t at = FindFrom(text, length, month, reach, " EST", false);
    if (at != std::string::npos)
        return at + 4;
    at = FindFrom(text, length, month, reach, "Close", true);
    if (at != std::string::npos)
        return at + 5;
    at = FindFrom(text, length, month, reach, "AM ", false);
    if (at != std::string::npos)
        return at + 3;
    // Skips the three letters and the space to reach the day, of which at most two digits are
    // read: for "Mar 14" at offset 0 the digits are at 4 and the end is 6.
    size_t digits = month + 4;
    size_t end = digits;
    while (end < length && end < digits + 2 && IsDigit(text, length, end))
        ++end;
    int day = end > digits ? std::atoi(std::string(text + digits, end - digits).c_str()) : 0;
    return day >= 1 && day <= 32 ? end : std::string::npos;
}

} // namespace

bool FindPriceTime(const char* text, size_t length, std::string* out, size_t capacity, TimeFinder findTime)
{
    if (!text || length == 0)
        return false;
    std::string time;
    // The capacity of 8 covers the five characters the time finders in this namespace store.
    long found = findTime(text, length, &time, 8);
    if (found >= 0) {
        size_t start = static_cast<size_t>(found);
        size_t end = TimeTextEnd(text, length, start);
        size_t from = start;
        // Looks back at most ten characters for a month followed by a space. In "Mar 14 16:35 GMT"
        // the time starts at 7, the month is found 7 back, and the stored text is all 16
        // characters. The outer loop ends once a month has moved the start.
        for (int m = 0; m < 12 && from == start; ++m)
            for (size_t back = 1; back <= kMonthBeforeTime && back <= start; ++back)
                if (MatchAt(text, length, start - back, kMonths[m], true) && start - back + 3 < length
                    && text[start - back + 3] == ' ') {
                    from = start - back;
                    break;
                }
        return StoreIfShorter(text, from, end, out, capacity);
    }
    size_t window = std::min(length, kMonthSearchReach);
    // Without a time, months are tried in calendar order, so an early month later in the window
    // wins over a late one before it.
    for (int m = 0; m < 12; ++m) {
        for (size_t at = 0; at + 3 < window; ++at) {
            if (!MatchAt(text, window, at, kMonths[m], true) || text[at + 3] != ' ')
                continue;
            size_t end = MonthTextEnd(text, length, at);
            // The first month found settles the result: if no end can be made out after it, no
            // other month is tried.
            return end != std::string::npos && StoreIfShorter(text, at, end, out, capacity);
        }
    }
    return false;
}

bool ParseTimeWithAmPm(const char* text, int* hours, int* minutes, bool* closeFlag)
{
    if (!text)
        return false;
    *closeFlag = std::strstr(text, "Close") || std::strstr(text, "close") || std::strstr(text, "CLOSE");
    const char* colon = static_cast<const char*>(std::memchr(text, ':', strnlen(text, 20)));
    if (!colon)
        return false;
    *hours = std::isdigit(static_cast<unsigned char>(text[0])) ? std::atoi(text) : 0;
    // The second digit is read only when the first is not the terminator, so a text ending in a
    // colon is not overrun.
    char two[3] = { colon[1], colon[1] ? colon[2] : '\0', '\0' };
    *minutes = std::atoi(two);
    bool pm = std::strstr(text, "PM") || std::strstr(text, "pm") || std::strstr(text, "Pm");
    // "4:31PM" becomes 16:31, while "12:05PM" stays at 12.
    if (pm && *hours < 12)
        *hours += 12;
    return true;
}

void AddMinutesToTime(int* hours, int* minutes, int shift)
{
    // The remainder of a negative total is negative in C++, hence the added day: 0:10 less 30
    // minutes gives -20, then 1420, which is 23:40. The date is not adjusted.
    int total = ((*hours * 60 + *minutes + shift) % 1440 + 1440) % 1440;
    *hours = total / 60;
    *minutes = total % 60;
}

bool DateFromTimeText(const char* text, bool closeFlag, CDate* date)
{
    // Today is the fallback that stands unless a valid date is read from the text below.
    date->SetToday();
    if (!closeFlag || !text)
        return date->Valid();
    size_t length = std::strlen(text);
    for (int m = 0; m < 12; ++m) {
        size_t at = FindFrom(text, length, 0, length, kMonths[m], true);
        if (at == std::string::npos)
            continue;
        // A month within the first three characters has its day after it, as in "Mar 14";
        // otherwise the day is looked for in the first three characters, as in "14 Mar". Both
        // lengths are clipped to the text.
        std::string dayText = at < 3 ? std::string(text + at + 3, std::min<size_t>(6, length - at - 3))
                                     : std::string(text, std::min<size_t>(3, length));
        size_t digit = dayText.find_first_of("0123456789");
        int day = digit == std::string::npos ? 0 : std::atoi(dayText.c_str() + digit);
        CDate today;
        today.SetToday();
        // The text has no year. Read in March, "Dec 30" has month 12 after 3 and so belongs to
        // last year.
        int year = today.Year() - (m + 1 > today.Month() ? 1 : 0);
        CDate found;
        found.SetFromComponents(day, m + 1, year);
        if (found.Valid())
            *date = found;
        break;
    }
    return date->Valid();
}

} // namespace quotescan
