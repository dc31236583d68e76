/*
 * Finds a version block in a file's bytes and copies its texts into the caller's buffers.
 * GetFileVersionText reads the whole file into memory, FindVersionBlock searches it for a marker
 * followed by two valid texts, and HandOutVersionBlock copies them out. The buffers are touched
 * only after a block is found.
 */
#include "foundation/version_block.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>

namespace {

constexpr std::string_view kMarker(kVersionBlockMarker, sizeof kVersionBlockMarker - 1);
// Anything longer is not a block.
constexpr std::size_t kMaxBlockText = 256;

bool IsVersionText(std::string_view text)
{
    // The tail catches anything after the fourth number: "1,2,3,4" converts 4 items, "1,2,3,4x" 5
    // and "1,2,3" 3. The digit and comma check then refuses the spaces and signs that %u would
    // accept.
    unsigned parts[4];
    char tail;
    const std::string copy(text);
    return !text.empty() && text.size() < 64
        && std::sscanf(copy.c_str(), "%u,%u,%u,%u%c", &parts[0], &parts[1], &parts[2], &parts[3], &tail) == 4
        && std::all_of(text.begin(), text.end(),
            [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == ','; });
}

bool IsPrintable(std::string_view text)
{
    // The cast makes bytes above 127 count as printable, where a signed char would be negative.
    // Tabs and line breaks are refused.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= ' '; });
}

// The NUL-terminated text at from, or nothing when it does not end in time.
std::optional<std::string_view> TextAt(std::string_view bytes, std::size_t from)
{
    const std::size_t end = bytes.find('\0', from);
    if (end == std::string_view::npos || end - from > kMaxBlockText)
        return std::nullopt;
    return bytes.substr(from, end - from);
}

void CopyCut(const std::string& text, char* out, int length)
{
    if (!out || length <= 0)
        return;
    // One byte is kept for the NUL: with length 5, "1,2,3,4" is cut to "1,2,".
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(length - 1));
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
}

} // namespace

bool FindVersionBlock(const char* data, std::size_t size, VersionBlock* block)
{
    if (!data)
        return false;
    const std::string_view bytes(data, size);
    // A marker without valid texts after it does not end the search, which goes on from the next
    // byte.
    for (std::size_t at = bytes.find(kMarker); at != std::string_view::npos;
         at = bytes.find(kMarker, at + 1)) {
        const auto version = TextAt(bytes, at + kMarker.size());
        if (!version || !IsVersionText(*version))
            continue;
        // The extra 1 steps over the NUL ending the version, so after "1,2,3,4" the notice starts
        // 8 bytes past the marker.
        const auto notice = TextAt(bytes, at + kMarker.size() + version->size() + 1);
        if (!notice || !IsPrintable(*notice))
            continue;
        if (block)
            *block = { std::string(*version), std::string(*notice) };
        return true;
    }
    return false;
}

int HandOutVersionBlock(
    const VersionBlock& block, char* versionOut, int versionLength, char* noticeOut, int noticeLength)
{
    CopyCut(block.version, versionOut, versionLength);
    CopyCut(block.notice, noticeOut, noticeLength);
    // The full length, even when the copy was cut.
    return static_cast<int>(block.version.size());
}

int GetFileVersionText(
    const char* path, char* versionOut, int versionLength, char* noticeOut, int noticeLength)
{
    if (!path)
        return 0;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return 0;
    // The file was opened at its end, so tellg gives its size; a failed tellg gives -1, taken as
    // 0.
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Keeps only the bytes actually read, so that a short read leaves no zero padding to search.
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    VersionBlock block;
    if (!FindVersionBlock(bytes.data(), bytes.size(), &block))
        return 0;
    return HandOutVersionBlock(block, versionOut, versionLength, noticeOut, noticeLength);
}
