#pragma once
// Security codes become file names ({code}.csv, {code}.lp, {code}.idd) and the first
// field of day-file lines; a code that could step out of its folder or break a line
// is refused everywhere it would be used so (the rule: foundation/security_code.h).

#include <string>

#include "foundation/security_code.h"

// "{folder}/{code}{extension}"; empty when the code is not usable.
std::string CodeFilePath(const std::string& folder, const char* code, const char* extension);
