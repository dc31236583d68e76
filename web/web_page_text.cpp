/*
 * Searches a page held in memory for a value or date enclosed by known text. Both public searches
 * run ScanBetweenMarkers, which finds the region, tests each possible token start against suffix
 * and prefix, and hands the matches to a callback. The callback returns true to end the scan or
 * false to try the next token.
 */
#include "web/web_page_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "downloader/files/binary_reader.h"
#include "foundation/text_helpers.h"
#include "web/quote_scanners.h"

namespace {

// The furthest a suffix may start from its token's first character, so a candidate has at most 12
// characters.
constexpr size_t kSuffixReach = 12;

bool IsBlankChar(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}
} // namespace

CWebPageText::CWebPageText(const char* path)
{
    if (!BinaryReader::LoadFile(path, m_text))
        m_text.clear();
}

void CWebPageText::AdoptBuffer(const char* buffer, size_t length)
{
    m_text.assign(buffer ? buffer : "", buffer ? length : 0);
}

template <typename OnCandidate>
bool CWebPageText::ScanBetweenMarkers(const char* start, const char* end, const char* prefix,
    const char* suffix, bool monthStarts, OnCandidate onCandidate) const
{
    // An empty prefix is allowed and fits any token. An empty suffix would match after one
    // character, so it is refused.
    if (!start || !end || !prefix || !suffix || !*start || !*end || !*suffix)
        return false;
    // The last start marker decides; the end marker is then looked for only behind it.
    size_t from = m_text.rfind(start);
    if (from == std::string::npos)
        return false;
    from += std::strlen(start);
    size_t to = m_text.find(end, from);
    if (to == std::string::npos)
        return false;
    size_t prefixLength = std::strlen(prefix);
    for (size_t at = from; at < to; ++at) {
        bool startsToken = IsDigitChar(m_text[at])
            || (monthStarts && quotescan::MonthAt(m_text.data() + at, m_text.size() - at) >= 0);
        if (!startsToken)
            continue;
        size_t suffixAt = std::string::npos;
        // Bounded by the page and not by the end marker, so the end marker's own text can serve as
        // the suffix.
        for (size_t s = at + 1; s <= at + kSuffixReach && s < m_text.size(); ++s)
            if (m_text.compare(s, std::strlen(suffix), suffix) == 0) {
                suffixAt = s;
                break;
            }
        if (suffixAt == std::string::npos)
            continue;
        // The prefix must end at the last non-blank character before the token.
        size_t back = at;
        // The walk may pass back beyond the region's start, so the prefix can be the tail of the
        // start marker.
        while (back > 0 && IsBlankChar(m_text[back - 1]))
            --back;
        if (back < prefixLength || m_text.compare(back - prefixLength, prefixLength, prefix) != 0)
            continue;
        // True only when the prefix is empty or itself ends in '-'; with another prefix the test
        // above has already dropped such a token.
        const bool minus = at > 0 && m_text[at - 1] == '-';
        if (onCandidate(m_text.substr(at, suffixAt - at), minus))
            return true;
    }
    return false;
}

double CWebPageText::FindValueBetweenMarkers(
    const char* start, const char* end, const char* prefix, const char* suffix) const
{
    double result = 0;
    ScanBetweenMarkers(start, end, prefix, suffix, false, [&](const std::string& candidate, bool minus) {
        // A minus sign makes the value negative: no price, and the scan ends with none,
        // as the digits after the first are no number of their own.
        if (minus)
            return true;
        // Keeps digits and points and drops the rest, so "1,234.567" becomes "1234.567" and the
        // result is 1234.57.
        std::string number;
        bool digitSeen = false;
        for (char c : candidate) {
            if (IsBlankChar(c) && digitSeen)
                break;
            if (IsDigitChar(c) || c == '.')
                number += c;
            digitSeen = digitSeen || IsDigitChar(c);
        }
        double value = 0;
        std::from_chars(number.data(), number.data() + number.size(), value);
        // A failed conversion leaves value at 0, so it is passed over like a written zero and the
        // scan goes on.
        if (!(value > 0))
            return false;
        result = std::round(value * 100) / 100;
        return true;
    });
    return result;
}

void CWebPageText::FindDateTextBetweenMarkers(const char* start, const char* end, const char* prefix,
    const char* suffix, std::string* out, size_t capacity) const
{
    out->clear();
    // Returns with out already emptied; below, capacity - 1 would wrap round at 0 and cut nothing.
    if (capacity == 0)
        return;
    ScanBetweenMarkers(start, end, prefix, suffix, true, [&](const std::string& candidate, bool) {
        *out = candidate.substr(0, capacity - 1);
        return true;
    });
}
