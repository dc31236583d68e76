#pragma once
// Under GTK a modal dialog holds the input of every window of its window group:
// a modeless window opened from it (or while it runs) shows but takes no click,
// key or close box until the modal one has closed; and wx gives a window made
// while a modal dialog runs a grab above the dialog's, so that the dialog then
// takes no input until that window has gone. A window given a group of its own
// takes its input as usual beside the modal one, and leaves it its own. Such a
// window, asked from a window of the program, lies over that window
// (owned_windows.h).

class wxTopLevelWindow;

void TakeInputBesideModalWindows(wxTopLevelWindow& window);
bool TakesInputBesideModalWindows(const wxTopLevelWindow& window);
