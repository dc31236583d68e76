#pragma once
// F1 in a window of the three programs: GTK sends no help event for the key,
// so the key itself is caught, from whichever control of the window has the
// focus; the desktop's help request does the same. Every other key, Ctrl+F1
// and Shift+F1 among them, goes on to the window.

#include <functional>

class wxWindow;

void BindHelpKey(wxWindow& window, std::function<void()> open);
