#pragma once
// A picture of a window as the screen shows it, saved as a PNG file. The
// program saves one of its main window when the environment variable
// KELVANE_SNAPSHOT names a file: for checks and timings of its start-up.

#include <string>

class wxWindow;

bool SaveWindowSnapshot(wxWindow& window, const std::string& pngPath);

// When KELVANE_SNAPSHOT is set: once the window has been painted, saves the
// snapshot there (through a temporary file, so a reader never sees half of it).
void SnapshotWhenPainted(wxWindow& window);
