#pragma once
// Where the keyboard is in the windows of the three programs: where typing
// goes. A place for typing is a shown, enabled box open to typing (a value
// typed, or picked from its list) or a list to choose from. A button, a check
// box, a colour button or a read-only box is none: what is typed there is
// lost, and Enter presses the button (opens the colour chooser, the security
// chooser again) instead of OK.
// - A dialog comes on the screen with the keyboard in the place for typing
//   its own code put it in, else in its first place for typing, else on its
//   default button (OK), else (OK greyed until a security is chosen) on its
//   first control that takes a key, such as the chooser's button.
// - A chooser asked from a button of a dialog ("...", "Select...", a colour
//   button) that ends with OK has made its pick: the keyboard moves on from
//   the button to the next place for typing, else to the default button.
// - A control turned off or hidden while it holds the keyboard hands it on to
//   the next control that takes it. GTK leaves the window without one, and
//   such a window takes no key at all: not Escape, Return or F1 either.
// - A window turned off whole (greyed behind a print preview) takes the
//   keyboard back to where it was once it is turned on again.
// The event filter of every program (owned_windows.cpp) applies these.

class wxDialog;
class wxTopLevelWindow;
class wxWindow;

// The control of the window that holds the keyboard (the window's own, also
// while another window is active); null when none does.
wxWindow* KeyboardHolder(wxTopLevelWindow& window);

// For a dialog as it comes on the screen.
void PutKeyboardWhereTypingGoes(wxDialog& dialog);

// For a modal dialog that has ended: when it picked something (it ended with
// OK and is no message box), the keyboard of the modal dialog it was asked
// from moves on from the button that asked it, once that dialog has taken the
// pick.
void MoveKeyboardOnAfterPick(wxDialog& chooser);

// Follows the window's keyboard from now on, for controls that drop it.
void KeepKeyboardInWindow(wxTopLevelWindow& window);
