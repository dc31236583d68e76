#pragma once
// A dialog laid out by its sizer can come out narrower than its caption, and
// the title bar then cuts it ("Advan... Line").

class wxTopLevelWindow;

// Widens the window, when needed, so that its title bar holds the whole caption.
void WidenToShowTitle(wxTopLevelWindow& window);
// The width that holds the caption in the title bar beside its buttons.
int TitleBarWidth(const wxTopLevelWindow& window);
