#pragma once
// Where a window may be put back: the saved corner of a named window in the
// per-user settings, and the test that keeps a window off places no screen shows.

#include <string>
#include <vector>

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// Whether a window at x, y is worth putting there. Without a size the corner
// must lie on a screen, and 0, 0 means "never saved"; with one, a point 8
// pixels inside either top corner must, so the title bar can be grabbed.
bool IsWindowPositionOnMonitor(int x, int y, int width, int height, const std::vector<ScreenRect>& screens);

// The window moved, and made smaller where it is larger, so that it lies whole
// on the screen that shows its title bar (a screen may have shrunk since it was
// saved); unchanged where no screen shows it.
ScreenRect FitOnScreen(const ScreenRect& window, const std::vector<ScreenRect>& screens);

// The values "<name>_xPos" and "<name>_yPos" under a per-user key.
class WindowPlacementValues {
public:
    // Empties the corner; with a key and a name (each cut to 127 characters)
    // reads the saved corner, a missing value leaving 0.
    void Load(const char* key, const char* name);
    // Writes each coordinate that lies in -40 .. 7999; nothing without a key and name.
    void Save() const;

    int x = 0;
    int y = 0;

private:
    std::string m_key;
    std::string m_name;
};
