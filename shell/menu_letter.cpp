/*
 * Both functions rely on LetterMark, so they agree on which "&" counts.
 */
#include "shell/menu_letter.h"

#include <cctype>

namespace {

// Where the label's lone "&" stands; npos without one.
size_t LetterMark(const wxString& label)
{
    // Stops before the last character, so a trailing "&" marks nothing.
    for (size_t i = 0; i + 1 < label.length(); ++i) {
        if (label[i] != '&')
            continue;
        if (label[i + 1] != '&')
            return i;
        // Steps over the whole pair: in "A&&&B" the mark is the third "&".
        ++i;
    }
    return wxString::npos;
}

} // namespace

char MenuLabelLetter(const wxString& label)
{
    const size_t mark = LetterMark(label);
    if (mark == wxString::npos)
        return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(static_cast<char>(label[mark + 1]))));
}

wxString WithoutMenuLetter(const wxString& label)
{
    const size_t mark = LetterMark(label);
    return mark == wxString::npos ? label : label.substr(0, mark) + label.substr(mark + 1);
}
