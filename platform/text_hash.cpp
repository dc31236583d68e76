/*
 * Gives a text of any length a name of fixed length.
 */
#include "platform/text_hash.h"

#include <cstdint>
#include <cstdio>

namespace platform {

std::string TextHash(const std::string& text)
{
    uint64_t hash = 0xcbf29ce484222325ULL;
    // Unsigned, so that a byte above 127 changes only the low eight bits.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

} // namespace platform
