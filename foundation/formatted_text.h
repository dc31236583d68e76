#pragma once
// printf-style formatting into a std::string, for the messages and cell texts
// that the program's fixed formats describe.

#include <string>

std::string FormattedText(const char* format, ...) __attribute__((format(printf, 1, 2)));
