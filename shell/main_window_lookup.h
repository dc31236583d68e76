#pragma once
// The main program's top window, for helpers that show something over it or
// do nothing without it.

class wxWindow;

// Null when there is no application object or no top window yet.
wxWindow* FindMainWindow();
