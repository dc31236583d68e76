#pragma once
// Text broken into lines no wider than a given width, for a window that must
// fit its screen: at spaces where it can, and inside a word wider than the
// line alone (a long folder path), after a '/' where one lies in the second
// half of the line.

#include <functional>

#include <wx/string.h>

// `measure` gives a piece of text's width, in the unit of `width`.
wxString WrapToWidth(const wxString& text, int width, const std::function<int(const wxString&)>& measure);
