#pragma once
// Text the programs hand to other programs (text and CSV exports, reports
// saved to a file, import logs). The programs hold text in code page 1252;
// such files are written in UTF-8, as the desktop's editors and spreadsheets
// read them, so that "£" arrives as "£" and not as the single byte 0xA3.
// Files the programs read back themselves keep their 8-bit bytes.

#include <string>
#include <string_view>

// Code page 1252 text as UTF-8. The five bytes the code page leaves undefined
// map to the control characters of the same number, as Windows maps them.
std::string Cp1252ToUtf8(std::string_view text);

// Writes the code page 1252 text as UTF-8 through a temporary file renamed
// over the target; false, and the old file kept, on any failure.
bool WriteTextExport(const std::string& path, std::string_view text);
