#pragma once
// Conversion between the programs' 8-bit text (code page 1252) and wxString,
// done only where text meets a window.

#include <string>

#include <wx/string.h>

wxString FromCp1252(const std::string& text);
std::string ToCp1252(const wxString& text);
