#pragma once
// Where the windows of the three programs lie on the screen. A box or a window
// is owned by the window it was asked from, else by the program's main window
// (wx makes a window's parent its owner, and gives a modal dialog without one
// the active window, else the main window), and a window manager keeps it
// above its owner. But a window manager learns who owns a window when it first
// meets it: one shown before its owner was on the screen (the message window
// and the questions of the start-up, while the main window waits for the
// window manager) stays a stranger to it, and the first click on the owner,
// its menus or its toolbar puts it underneath. A window manager may also map a
// window that did not take the focus under the focused one, and refuse a
// program the focus it asks for.
// So each time a window of the program comes on the screen, every shown window
// names its owner to the window manager again, the new window goes to the top
// of the stack, and an open modal window above it, with the focus, unless the
// new window takes its input beside modal windows (input_beside_modal.h: a
// window asked from a modal one). A box
// given the main window as its owner while the user was in another of the
// program's windows (a portfolio manager, a watch list, a dialog) is owned by
// that window: owned by the main window, it would go under that window at a
// click there, and the window it blocks would look hung. A hidden window
// hears nothing of its frame, which the window manager takes away: wx would
// take none for the frame of the next window, which then opens in the
// screen's corner instead of over its owner. This holds in
// every program that links the message box; the same event filter gives every
// dialog its Escape and Return (dialog_keys.h) and every window its keyboard
// (keyboard_place.h).

class wxTopLevelWindow;
class wxWindow;

// Brings a window the user asked for to the top, restoring it when minimised,
// and asks for the focus for it.
void BringToTop(wxTopLevelWindow& window);

// Under a window manager the toolkit holds a window's first showing back until
// the manager has said how wide its frame is. A modal window opened over an
// owner still held back takes the input first and loses it to the owner once
// that shows (a modal owner takes it over). Modal windows wait for their owner:
// this runs the events until the owner's window is really on screen, for 5 s
// at most; it returns at once when it is, or when there is no owner or it is
// hidden.
void AwaitOwnerOnScreen(const wxWindow* owner);
