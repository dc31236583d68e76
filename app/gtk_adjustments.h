#pragma once
// Two adjustments of the GTK desktop the main window needs; each does nothing
// and returns false where GTK is not there.

class wxTopLevelWindow;

// Toolbar buttons as small as their 16-pixel pictures allow. The desktop
// theme pads each button to about 38 by 42 pixels, so the main frame's nine
// toolbars took three rows at 1600 pixels and several in a smaller window.
// Once, before the first toolbar is made.
bool UseCompactToolbars();

// Call just before a window is first shown. Under a window manager wxWidgets
// holds the first show back until it knows the frame's borders, and makes the
// window meanwhile with a stand-in size 2 pixels wide; when the show comes,
// GTK lays the menu bar out in those 2 pixels and complains
// ("gtk_distribute_natural_allocation: assertion 'extra_space >= 0' failed").
// Given its real size first, the window is made at that size.
bool GiveFirstShowItsSize(wxTopLevelWindow& window);
