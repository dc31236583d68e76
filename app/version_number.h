#pragma once
// Program versions a.b.c.d as the version blocks, the maker's server and the
// latest-version records give them, and their order.

#include <cstdint>
#include <string>

struct VersionNumbers {
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
};

// A number that orders versions part by part: 2.6.0.0 ranks above 2.5.1.20.
// Each part is taken in 0..65535, the range of a version block's words.
uint64_t ComposeVersionNumber(int a, int b, int c, int d);
uint64_t ComposeVersionNumber(const VersionNumbers& version);

// The four comma-separated fields of text, each read as atoi reads it (a
// missing field is 0); true when the first field exists.
bool ParseVersionText(const char* text, VersionNumbers* version);

// "a.b.c.d".
std::string FormatVersionWithDots(const VersionNumbers& version);
// A version block's text "a,b,c,d" as the user reads it: "a.b.c.d".
std::string VersionTextWithDots(const char* text);
