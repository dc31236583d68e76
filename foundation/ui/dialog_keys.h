#pragma once
// Escape, Return and the Alt keys in every dialog of the three programs.
// Return presses the dialog's default button, which is its OK (its affirmative
// button) unless it names another or none. An Escape that neither a control nor the dialog took
// gives the dialog's safe answer: its Cancel, else its lone answer (OK where
// Cancel is greyed or missing), else, in a modal dialog, what the close box
// does. The one event filter of every program (owned_windows.cpp) applies
// this to each dialog.

class wxDialog;
class wxKeyEvent;
class wxWindow;

// Makes the affirmative button the default, in a dialog that has none and has
// not turned the affirmative button off (wxID_NONE).
void GiveDefaultButton(wxDialog& dialog);

// Ends the dialog as its safe answer does, for an Escape nothing else took;
// false when it has no such answer (a modeless window without Cancel or OK).
bool AnswerEscape(wxDialog& dialog);

// Presses what an Alt key names (a button's underlined letter) for a key
// pressed in a list: the list takes the letter as one to look for, and the
// key never reached the window's own Alt keys. False when it is no such key
// or names nothing.
bool AnswerAltKeyInList(wxWindow& focus, const wxKeyEvent& key);
