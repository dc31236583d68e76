/*
 * Turns code page 1252 text into UTF-8 one byte at a time and hands the finished result to the
 * atomic file writer. The whole text is converted in memory before any writing begins.
 */
#include "foundation/text_export.h"

#include <cstdint>

#include "foundation/atomic_file.h"

namespace {

// Unicode code points of the bytes 0x80 to 0x9F.
constexpr std::uint16_t kHighControls[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D,
    0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

} // namespace

std::string Cp1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
            continue;
        }
        // From 0xA0 up the byte is its own code point. 0xA3 becomes C2 A3 by the two-byte form;
        // 0x80 is looked up as 0x20AC and becomes E2 82 AC.
        const unsigned code = byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
        if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        }
        // The last six bits end both the two-byte and the three-byte form.
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

bool WriteTextExport(const std::string& path, std::string_view text)
{
    return WriteFileAtomically(path, Cp1252ToUtf8(text));
}
