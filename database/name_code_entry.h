#pragma once
// What the name-and-code entry accepts: a name and a code that do not start
// with a blank, and a code that can become a file name ("update/pt/{code}.csv").

#include <string>

#include "downloader/files/safe_code.h"

enum class NameCodeProblem { None, Name, Code, UnsafeCode };

// The first problem of the entry, in the order the fields are checked.
NameCodeProblem CheckNameCodeEntry(const std::string& name, const std::string& code);
