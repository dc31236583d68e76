/*
 * Checks a code's length and dots first, then each character.
 */
#include "foundation/security_code.h"

bool IsUsableCode(std::string_view code)
{
    if (code.empty() || code.size() > kMaxSecurityCodeLength || code == "."
        || code.find("..") != std::string_view::npos)
        return false;
    for (char c : code) {
        // Unsigned, so that bytes from 128 up do not compare as negative and fail as control
        // characters.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= ' ' || u == 127 || c == ',' || c == '/' || c == '\\')
            return false;
    }
    return true;
}
