#pragma once
// The letter a menu label's "&" gives its item, which Alt and that letter reach.

#include <wx/string.h>

// The letter after the label's "&" (not "&&"), upper case; 0 when it has none.
char MenuLabelLetter(const wxString& label);
// The label with its letter's "&" taken out ("&&" stays).
wxString WithoutMenuLetter(const wxString& label);
