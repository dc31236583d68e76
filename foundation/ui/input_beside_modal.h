#pragma once
// Under GTK a modal dialog holds the input of every window of its window group:
// a modeless window opened from it (or while it runs) shows but takes no click,
// key or close box until the modal one has closed; and wx gives a window made
// while a modal dialog runs a grab above the dialog's, so that the dialog then
// takes no input until that window has gone. A window given a group of its own
// takes its input as usual beside the modal one, and leaves it its own. Such a
// window, asked from a window of the program, lies over that window
// (owned_windows.h). Every window that the user's click or key in a modal
// dialog, or in a window beside one, makes or brings up is given one
// (owned_windows.cpp).

class wxTopLevelWindow;

void TakeInputBesideModalWindows(wxTopLevelWindow& window);
bool TakesInputBesideModalWindows(const wxTopLevelWindow& window);

// A window of work under way (a progress meter) holds the input of the modal
// dialog it came over, as the toolkit gives it, until it goes: the user
// cannot act in that dialog while its work runs.
void HoldModalWindowsWhileShown(wxTopLevelWindow& window);
bool HoldsModalWindowsWhileShown(const wxTopLevelWindow& window);

// A modal dialog asked from a window that takes its input beside modal windows
// goes into that window's group, so that it holds that window's input (its
// grab, in the group it left, held no window of its own).
void HoldOwnerBesideModalWindows(wxTopLevelWindow& dialog);
