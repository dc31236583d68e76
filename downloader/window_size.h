#pragma once
// Size and placement of the downloader's smaller windows, for centring its progress
// windows over the main one.

#include <wx/gdicmn.h>

class wxWindow;

// Width and height of the window's frame; 0, 0 for no window.
wxSize GetWindowSize(const wxWindow* window);
// Moves the window's top-left corner, keeping its size; false for no window.
bool MoveWindowTo(wxWindow* window, int x, int y);
