#pragma once
// The modal loops a program runs, followed from every dialog's ShowModal.
// wx ends only the innermost loop: a dialog ended while a window it opened
// runs a modal loop of its own (the list editor over the downloader's window,
// a question over a dialog) would be hidden with its own loop still running,
// and the program would never leave it.

class wxDialog;

// The modal dialogs open, the desktop's own boxes and choosers included
// (their loops are not wx event loops).
int OpenModalDialogs();

// The modal dialog whose loop runs innermost, the one that takes the input;
// null when none runs.
wxDialog* InnermostModalDialog();

// Ends the dialog's modal loop with code: at once when it is the innermost,
// otherwise as soon as the loops opened above it have ended. Nothing for a
// dialog that is not modal.
void EndModalLoop(wxDialog& dialog, int code);
