#pragma once
// The version block a program carries in its executable: the file version
// "a,b,c,d" and the legal notice, found by their marker in the file's bytes.

#include <cstddef>
#include <string>

#include "app/version_number.h"

// The block's layout: marker, version text, NUL, notice text, NUL.
struct VersionBlock {
    std::string version;
    std::string notice;
};

// The first well-formed block in the bytes: a version text of four numbers
// separated by commas, and a notice of printable text. False when there is none.
bool FindVersionBlock(const char* data, std::size_t size, VersionBlock* block);

// This program's block: the version copied into versionOut and the notice into
// noticeOut (either may be null), each cut to its length - 1; returns the
// length of the version text.
int GetProgramVersion(char* versionOut, int versionLength, char* noticeOut, int noticeLength);
// The same for any executable; 0, both buffers unchanged, when it has no block.
int GetFileVersionText(
    const char* path, char* versionOut, int versionLength, char* noticeOut, int noticeLength);
// The file's version as four numbers; false when it has no block.
bool GetFileVersion(const char* path, int* a, int* b, int* c, int* d);
