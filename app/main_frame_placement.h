#pragma once
// The main window's saved placement: its normal rectangle, show state and
// restore flag under "MainFrameWinPlacement..."; a missing value keeps the
// preset (a maximised window with no saved rectangle).

#include <climits>
#include <vector>

#include "foundation/window_placement.h"

class MainFramePlacement {
public:
    static constexpr int kRestoreToMaximized = 2;
    static constexpr int kShowNormal = 1;
    static constexpr int kShowMinimized = 2;
    static constexpr int kShowMaximized = 3;
    // Every corner is a real position, 0, 0 and negative ones included.
    static constexpr int kUnset = INT_MIN;
    // The preset normal size, for a window never shown at a normal size.
    static constexpr int kPresetWidth = 1000;
    static constexpr int kPresetHeight = 700;

    static MainFramePlacement Load();
    void Save() const;

    bool HasNormalRect() const { return left != kUnset && top != kUnset && right > left && bottom > top; }
    bool IsMaximized() const { return showCmd == kShowMaximized; }
    bool IsMinimized() const { return showCmd == kShowMinimized; }
    // The normal rectangle to give the window: the saved one where a screen
    // shows its title bar, fitted on that screen; else the preset size, shrunk to fit, centred on the
    // first screen (`screens` in the desktop's coordinates).
    ScreenRect NormalRect(const std::vector<ScreenRect>& screens) const;

    int flags = kRestoreToMaximized;
    int showCmd = kShowMaximized;
    int left = kUnset;
    int right = kUnset;
    int top = kUnset;
    int bottom = kUnset;
};
