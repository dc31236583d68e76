/*
 * Embeds this program's version and notice as one block in a section of the executable, hands out
 * both texts from that block, and turns the version text of any program file into four numbers.
 */
#include "app/program_version.h"

#include "app/kelvane_version.h"

namespace {

// Kept whole in the executable so that another program can read it from the file.
__attribute__((used, section(".kvversion"))) const auto kOwnVersionBlock
    = MakeVersionBlock(kKelvaneVersion, "Copyright (C) Marrowgate Software");

} // namespace

int GetProgramVersion(char* versionOut, int versionLength, char* noticeOut, int noticeLength)
{
    VersionBlock block;
    FindVersionBlock(kOwnVersionBlock.bytes, sizeof kOwnVersionBlock.bytes, &block);
    return HandOutVersionBlock(block, versionOut, versionLength, noticeOut, noticeLength);
}

bool GetFileVersion(const char* path, int* a, int* b, int* c, int* d)
{
    char text[64];
    VersionNumbers version;
    // The outputs are written after both the reading and the parsing have worked, so on false the
    // caller's four numbers are unchanged.
    if (!a || !b || !c || !d || GetFileVersionText(path, text, sizeof text, nullptr, 0) == 0
        || !ParseVersionText(text, &version))
        return false;
    *a = version.a;
    *b = version.b;
    *c = version.c;
    *d = version.d;
    return true;
}
