#pragma once
// The main program's version block (foundation/version_block.h), and the
// version of any executable as four numbers.

#include "app/version_number.h"
#include "foundation/version_block.h"

// This program's block: the version copied into versionOut and the notice into
// noticeOut (either may be null), each cut to its length - 1; returns the
// length of the version text.
int GetProgramVersion(char* versionOut, int versionLength, char* noticeOut, int noticeLength);
// The file's version as four numbers; false when it has no block.
bool GetFileVersion(const char* path, int* a, int* b, int* c, int* d);
