#pragma once
// The launcher's message box. A timer starts the launcher, mostly with nobody
// at the screen, and a box left open would keep it running for good: unanswered,
// it ends by itself after a minute ("KELVANE_UNANSWERED_BOX_SECONDS" in the
// environment sets another limit, for the tests), and says so in the log.

#include <chrono>

#include <wx/string.h>

class wxWindow;

std::chrono::milliseconds UnansweredBoxLimit();

// An OK box with the warning icon over parent (or none).
void ShowLauncherBox(const wxString& text, const wxString& caption, wxWindow* parent = nullptr);
