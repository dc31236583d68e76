#pragma once
// The version block a program carries in its executable: the file version
// "a,b,c,d" and the legal notice after a marker, so that another program can
// read them from the file (the main program reads the downloader's).

#include <cstddef>
#include <string>

inline constexpr char kVersionBlockMarker[] = "\x7FKVVERSIONBLOCK\x01";

// The block's layout: marker, version text, NUL, notice text, NUL.
template <std::size_t VersionSize, std::size_t NoticeSize>
struct VersionBlockBytes {
    char bytes[sizeof kVersionBlockMarker - 1 + VersionSize + NoticeSize];
};

// The bytes of a program's block, made when the program is compiled. The
// program keeps them whole in its executable with
// `__attribute__((used, section(".kvversion")))`.
template <std::size_t VersionSize, std::size_t NoticeSize>
constexpr VersionBlockBytes<VersionSize, NoticeSize> MakeVersionBlock(
    const char (&version)[VersionSize], const char (&notice)[NoticeSize])
{
    VersionBlockBytes<VersionSize, NoticeSize> block {};
    std::size_t at = 0;
    for (std::size_t i = 0; i + 1 < sizeof kVersionBlockMarker; ++i)
        block.bytes[at++] = kVersionBlockMarker[i];
    for (const char c : version)
        block.bytes[at++] = c;
    for (const char c : notice)
        block.bytes[at++] = c;
    return block;
}

struct VersionBlock {
    std::string version;
    std::string notice;
};

// The first well-formed block in the bytes: a version text of four numbers
// separated by commas, and a notice of printable text. False when there is none.
bool FindVersionBlock(const char* data, std::size_t size, VersionBlock* block);

// The block's version copied into versionOut and its notice into noticeOut
// (either may be null), each cut to its length - 1; returns the length of the
// version text.
int HandOutVersionBlock(
    const VersionBlock& block, char* versionOut, int versionLength, char* noticeOut, int noticeLength);

// The same for the block of any executable; 0, both buffers unchanged, when it
// has none.
int GetFileVersionText(
    const char* path, char* versionOut, int versionLength, char* noticeOut, int noticeLength);
