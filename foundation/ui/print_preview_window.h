#pragma once
// The one way the programs show a print preview: in a window of its own over
// the window it was asked from, which it greys while open, with the keyboard
// in it. Shown and left to itself, the preview came up with the keyboard still
// with the greyed window behind: Escape did nothing until it was clicked.

#include <wx/string.h>

class wxPrintPreview;
class wxWindow;

// Takes the preview over; a preview that is not ok is deleted and nothing shows.
void ShowPrintPreview(wxPrintPreview* preview, wxWindow* parent, const wxString& title);
