#pragma once
// Where the keyboard starts in the indicator dialogs: in the first value box (a
// period or value typed or picked from a list), so that typing replaces it and
// Enter is OK. A dialog without one that is open to typing starts on its
// default button, OK. It never starts on a colour button or a check box, where
// Enter would open the colour chooser or tick the box instead of closing with OK.

class wxWindow;

// Called once the dialog's controls are made, shown and enabled as it opens.
void FocusFirstValueField(wxWindow& dialog);
