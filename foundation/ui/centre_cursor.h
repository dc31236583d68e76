#pragma once
// Puts the mouse pointer on the middle of a dialog's control (its default
// button, as a dialog opens); nothing when either is missing.

class wxWindow;

void CentreCursorOnControl(wxWindow* dialog, int controlId);

// The same each time the dialog is made ready to show.
void CentreCursorOnControlWhenShown(wxWindow* dialog, int controlId);
