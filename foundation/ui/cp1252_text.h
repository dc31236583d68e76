#pragma once
// Conversion between the programs' 8-bit text (code page 1252) and wxString,
// done only where text meets a window.

#include <string>

#include <wx/string.h>

wxString FromCp1252(const std::string& text);
std::string ToCp1252(const wxString& text);
// Text of the data or of the user (a description, a name, a path, a message
// put together as the program runs) for a control that takes a lone "&" as
// the mark of its mnemonic letter: menu items, static texts and boxes, check
// boxes, buttons. Every "&" is doubled, so the text shows as written
// ("Point & figure", never "Point _figure"); GetLabelText reads it back.
wxString LabelFromCp1252(const std::string& text);
