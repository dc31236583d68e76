/*
 * Turns version text into four numbers, the numbers into one sortable value, and either back into
 * dotted text. Ordering rests on packing the parts into 64 bits, the first part highest.
 */
#include "app/version_number.h"

#include <algorithm>
#include <cstdlib>

#include "shell/shell_text_helpers.h"

namespace {

uint64_t VersionPart(int part)
{
    // Clamping keeps a part from spilling into its neighbour's bits: 70000 counts as 65535 and -1
    // as 0.
    return static_cast<uint64_t>(std::clamp(part, 0, 0xFFFF));
}

} // namespace

uint64_t ComposeVersionNumber(int a, int b, int c, int d)
{
    return VersionPart(a) << 48 | VersionPart(b) << 32 | VersionPart(c) << 16 | VersionPart(d);
}

uint64_t ComposeVersionNumber(const VersionNumbers& version)
{
    return ComposeVersionNumber(version.a, version.b, version.c, version.d);
}

bool ParseVersionText(const char* text, VersionNumbers* version)
{
    if (!version)
        return false;
    int* parts[] = { &version->a, &version->b, &version->c, &version->d };
    bool first = false;
    // "2,5" gives 2, 5, 0, 0 and true; only field 0 decides the result.
    for (int n = 0; n < 4; ++n) {
        char field[81] = {};
        const bool found = GetDelimitedField(text, ',', n, field, sizeof field);
        *parts[n] = found ? std::atoi(field) : 0;
        first = first || (n == 0 && found);
    }
    return first;
}

std::string FormatVersionWithDots(const VersionNumbers& version)
{
    return std::to_string(version.a) + "." + std::to_string(version.b) + "." + std::to_string(version.c) + "."
        + std::to_string(version.d);
}

std::string VersionTextWithDots(const char* text)
{
    VersionNumbers version;
    // The result is not needed: text without fields prints as 0.0.0.0.
    ParseVersionText(text, &version);
    return FormatVersionWithDots(version);
}
