#pragma once
// Free helpers of the price readers: the code forms the quote sources expect,
// finding a security's name in a page, and query-text encoding.

#include <cstddef>
#include <string>

// "VOD" -> "VOD.L", "BT." -> "BT.L"; a code already ending in ".L" or ".l" is kept.
std::string ToLondonDotL(const char* code);
// "BT.A" -> "BT/A:LN"; a code already ending in ":LN" is kept.
std::string ToColonLN(const char* code);
// "BRK.B" -> "BRK/B:US".
std::string ToColonUS(const char* code);

// Percent-encodes everything but letters, digits, "-._~" and the characters of
// `keep`, for query values (and addresses that keep their "@").
std::string PercentEncode(const std::string& text, const char* keep = "");
// A form field's encoding (application/x-www-form-urlencoded): blanks become '+',
// every other character but letters, digits and "-._~" is percent-encoded.
std::string FormEncode(const std::string& text);

// A host name of letters, digits, '-' and '.' (no leading or trailing '.' or '-'),
// with an optional ":port" of digits; nothing that could change an address's meaning.
bool IsPlainHostName(const std::string& host);
// An "http://" or "https://" address (any letter case) with a host after it and
// no blank or control character anywhere.
bool IsWebAddress(const std::string& address);

// The n-th blank-separated word (n from 1); false when it is empty or not shorter
// than the capacity.
bool GetWord(const char* text, int n, std::string& word, size_t capacity);
// Whether the word occurs in the first length bytes of data, ignoring letter case.
bool ContainsNoCase(const char* data, size_t length, const char* word);
// 1 whole name found; with tryWords, 2 a word of at least minLength letters found,
// 3 the name's first minLength letters found; 0 none of these.
int PageMentionsName(const char* page, size_t length, const char* name, bool tryWords, size_t minLength);
