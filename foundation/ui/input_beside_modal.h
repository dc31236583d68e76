#pragma once
// Under GTK a modal dialog holds the input of every window of its window group:
// a modeless window opened from it (or while it runs) shows but takes no click,
// key or close box until the modal one has closed. A window given a group of
// its own takes its input as usual beside the modal one.

class wxTopLevelWindow;

void TakeInputBesideModalWindows(wxTopLevelWindow& window);
