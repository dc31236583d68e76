#pragma once
// Case-insensitive search in 8-bit text, as the quote-page scanners and
// command-line parsing use it.
//
// Two bytes match when they are equal or their codes (0-255) differ by exactly
// 32: upper and lower case letters, but also pairs such as '[' and '{'. Callers
// rely on this looseness, so it is kept.

// First position in text where pattern matches, or null (also for a null
// argument). An empty pattern matches at the first position.
const char* StrStrNoCase(const char* text, const char* pattern);

// The same, trying only the first count + 1 start positions.
const char* StrStrNoCaseLimited(const char* text, const char* pattern, int count);

// Wrappers that keep the caller's text writable.
char* FindNoCase(char* text, const char* pattern);
const char* FindNoCase(const char* text, const char* pattern);
char* FindNoCaseLimited(char* text, const char* pattern, int count);
const char* FindNoCaseLimited(const char* text, const char* pattern, int count);
