#pragma once
// Puts a top-level window back where the user left it (its saved top-left
// corner, when some screen still shows it) and saves its corner again.

#include <wx/toplevel.h>
#include <wx/weakref.h>

#include "foundation/window_placement.h"

class CWindowPosition {
public:
    CWindowPosition() = default;
    ~CWindowPosition();
    CWindowPosition(const CWindowPosition&) = delete;
    CWindowPosition& operator=(const CWindowPosition&) = delete;

    // Binds the window (may be null) and the values "<name>_xPos"/"<name>_yPos"
    // under the per-user key, then restores the window.
    void Init(wxTopLevelWindow* window, const char* key, const char* name);
    // Moves the window to the saved corner, keeping its size and stacking,
    // when that corner lies on a screen; as far in as the screen needs to show
    // the whole window.
    void Restore();
    // Takes the corner from the window; a maximised or minimised window gives
    // its last normal corner.
    void CaptureCurrent();
    void Save() const { m_values.Save(); }

    int X() const { return m_values.x; }
    int Y() const { return m_values.y; }

private:
    void OnMove(wxMoveEvent& event);
    bool IsNormal() const;

    wxWeakRef<wxTopLevelWindow> m_window;
    WindowPlacementValues m_values;
    wxPoint m_normalCorner;
};

// Moves the window's frame to the corner when a screen shows its title bar
// there, as far in as that screen needs to show the whole window, frame and
// all: also when the window manager tells the frame only as the window is
// first shown. False, the window left alone, when no screen shows it.
bool PlaceWindowWhole(wxTopLevelWindow& window, int x, int y);

// The screens as they are now.
std::vector<ScreenRect> CurrentScreens();
