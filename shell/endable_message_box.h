#pragma once
// A message box that the program itself can end (when another program asks it
// to quit): the desktop's own boxes run a loop of their own that wx cannot end.

#include <wx/string.h>

class wxWindow;

// As wxMessageBox: style takes wxOK, wxYES_NO and an icon; returns wxOK, wxYES, wxNO or wxCANCEL.
int EndableMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent);
