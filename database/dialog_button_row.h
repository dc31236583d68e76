#pragma once
// The bottom row of the database dialogs: one button on the left, OK and
// Cancel on the right; the row ends the column, which then sizes the dialog.

class wxButton;
class wxDialog;
class wxSizer;

// Returns the OK button. left may be null.
wxButton* AddButtonRowAndFit(wxDialog* dialog, wxSizer* column, wxButton* left);
