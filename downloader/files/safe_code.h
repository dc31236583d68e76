#pragma once
// Security codes become file names ({code}.csv, {code}.lp, {code}.idd) and the first
// field of day-file lines; a code that could step out of its folder or break a line
// is refused everywhere it would be used so.

#include <string>

// Why a code was refused, for the windows where codes are typed.
inline constexpr const char* kUnsafeCodeMessage
    = "A code (symbol) cannot be empty, \".\", or hold \"..\", '/', '\\', ',' or control characters.";

// False for an empty code, one holding '/', '\\', ',' or a control character, and
// for "." or any code holding "..".
bool IsSafeFileCode(const char* code);

// "{folder}/{code}{extension}"; empty when the code is not safe.
std::string CodeFilePath(const std::string& folder, const char* code, const char* extension);
