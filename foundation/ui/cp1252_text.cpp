/*
 * Converts between code page 1252 bytes and wxString through one shared converter, made on first
 * use. Labels take the same path and then have their ampersands escaped.
 */
#include "foundation/ui/cp1252_text.h"

#include <wx/control.h>
#include <wx/strconv.h>

namespace {

const wxCSConv& Cp1252()
{
    static const wxCSConv conv(wxFONTENCODING_CP1252);
    return conv;
}

} // namespace

wxString FromCp1252(const std::string& text)
{
    // The length is passed, so a zero byte does not end the text.
    return wxString(text.data(), Cp1252(), text.size());
}

std::string ToCp1252(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.mb_str(Cp1252());
    return std::string(bytes.data(), bytes.length());
}

wxString LabelFromCp1252(const std::string& text)
{
    return wxControl::EscapeMnemonics(FromCp1252(text));
}
