/*
 * Collects text helpers that keep no state between calls: code suffixes, URL encoding, address
 * checks and name search. FormEncode builds on PercentEncode, and PageMentionsName uses GetWord
 * and ContainsNoCase to go from the strictest match to the loosest.
 */
#include "web/web_helpers.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include <strings.h>

namespace {

constexpr size_t kMaxNameWord = 40;

bool EndsWith(const std::string& text, const char* tail)
{
    size_t n = std::strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// The code with an exchange suffix; a separator already at the end is not doubled.
std::string WithSuffix(const char* code, char separator, const char* letters)
{
    std::string text(code);
    if (!text.empty() && text.back() == separator)
        return text + letters;
    return text + separator + letters;
}

// Bloomberg's forms write a class-of-share point as '/'.
std::string WithColonSuffix(const char* code, const char* letters)
{
    if (!code)
        return {};
    std::string suffixed(":");
    suffixed += letters;
    std::string text = EndsWith(code, suffixed.c_str()) ? std::string(code) : WithSuffix(code, ':', letters);
    // Runs whether or not the suffix was already there, and changes the first point only: "BT.A"
    // becomes "BT.A:LN" and then "BT/A:LN".
    size_t point = text.find('.');
    if (point != std::string::npos)
        text[point] = '/';
    return text;
}

} // namespace

std::string ToLondonDotL(const char* code)
{
    if (!code)
        return {};
    if (EndsWith(code, ".L") || EndsWith(code, ".l"))
        return code;
    return WithSuffix(code, '.', "L");
}

std::string ToColonLN(const char* code)
{
    return WithColonSuffix(code, "LN");
}

std::string ToColonUS(const char* code)
{
    return WithColonSuffix(code, "US");
}

std::string PercentEncode(const std::string& text, const char* keep)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // strchr also finds the terminating NUL, so c is tested first; otherwise a zero byte would
        // pass unencoded.
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || (c && std::strchr(keep, c))) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high half of the byte comes first: '&' is 0x26 and gives "%26".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string FormEncode(const std::string& text)
{
    // Blanks pass through unencoded and become '+' afterwards. A real '+' is "%2B" by then, so the
    // two stay distinct.
    std::string out = PercentEncode(text, " ");
    for (char& c : out)
        if (c == ' ')
            c = '+';
    return out;
}

bool IsPlainHostName(const std::string& host)
{
    const size_t colon = host.find(':');
    // Without a colon, find gives npos and substr takes the whole text.
    const std::string name = host.substr(0, colon);
    if (name.empty() || name.size() > 253 || std::strchr(".-", name.front()) || std::strchr(".-", name.back()))
        return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '-' && c != '.')
            return false;
    if (colon == std::string::npos)
        return true;
    const std::string port = host.substr(colon + 1);
    return !port.empty() && port.size() <= 5
        && std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool IsWebAddress(const std::string& address)
{
    // Compared as unsigned, so bytes from 128 up are not mistaken for control characters.
    if (std::any_of(address.begin(), address.end(), [](unsigned char c) { return c <= ' ' || c == 127; }))
        return false;
    for (const char* scheme : { "http://", "https://" }) {
        const size_t n = std::strlen(scheme);
        if (address.size() > n && strncasecmp(address.c_str(), scheme, n) == 0)
            return address[n] != '/';
    }
    return false;
}

bool GetWord(const char* text, int n, std::string& word, size_t capacity)
{
    if (!text || n < 1)
        return false;
    const char* start = text;
    // Each step passes exactly one blank, so two blanks in a row enclose an empty word: in "A  B"
    // word 2 is refused and word 3 is "B".
    for (int i = 1; i < n; ++i) {
        start = std::strchr(start, ' ');
        if (!start)
            return false;
        ++start;
    }
    const char* end = std::strchr(start, ' ');
    size_t length = end ? static_cast<size_t>(end - start) : std::strlen(start);
    if (length == 0 || length >= capacity)
        return false;
    word.assign(start, length);
    return true;
}

bool ContainsNoCase(const char* data, size_t length, const char* word)
{
    if (!data || !word)
        return false;
    size_t n = std::strlen(word);
    // An empty word counts as not found, and a word longer than the data ends here before any byte
    // is read.
    if (n == 0 || n > length)
        return false;
    for (size_t at = 0; at + n <= length; ++at) {
        size_t i = 0;
        while (i < n
            && std::tolower(static_cast<unsigned char>(data[at + i]))
                == std::tolower(static_cast<unsigned char>(word[i])))
            ++i;
        if (i == n)
            return true;
    }
    return false;
}

int PageMentionsName(const char* page, size_t length, const char* name, bool tryWords, size_t minLength)
{
    if (!page || !name)
        return 0;
    if (ContainsNoCase(page, length, name))
        return 1;
    if (!tryWords)
        return 0;
    std::string word;
    // Stops at the first word GetWord refuses: past the last one, at a doubled blank, or at a word
    // of 40 characters or more.
    for (int n = 1; GetWord(name, n, word, kMaxNameWord); ++n)
        if (word.size() >= minLength && ContainsNoCase(page, length, word.c_str()))
            return 2;
    // A name shorter than minLength gives a shorter head, which the size test then turns down.
    // With minLength 5, "Example" is tried as "Examp".
    std::string head(name, strnlen(name, minLength));
    if (head.size() == minLength && ContainsNoCase(page, length, head.c_str()))
        return 3;
    return 0;
}
