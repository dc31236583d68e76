#pragma once
// A downloaded quote page held in memory, with the between-markers searches for a
// value or a date token.

#include <cstddef>
#include <string>

class CWebPageText {
public:
    CWebPageText() = default;
    // Reads the whole file; an unreadable file gives an empty page.
    explicit CWebPageText(const char* path);

    // Uses a copy of the bytes received (only those: never the rest of a buffer).
    void AdoptBuffer(const char* buffer, size_t length);
    size_t Length() const { return m_text.size(); }

    // The first value between the last start marker and the end marker after it that
    // follows the prefix and is followed by the suffix, rounded to two decimals; 0 when none
    // or when the first such value is written with a minus sign.
    double FindValueBetweenMarkers(
        const char* start, const char* end, const char* prefix, const char* suffix) const;
    // The same search for a token starting at a digit or a month name; empty when none.
    void FindDateTextBetweenMarkers(const char* start, const char* end, const char* prefix,
        const char* suffix, std::string* out, size_t capacity) const;

private:
    template <typename OnCandidate>
    bool ScanBetweenMarkers(const char* start, const char* end, const char* prefix, const char* suffix,
        bool monthStarts, OnCandidate onCandidate) const;

    std::string m_text;
};
