#pragma once
// The main window's saved placement: its normal rectangle, show state and
// restore flag under "MainFrameWinPlacement..."; a missing value keeps the
// preset (a maximised window with no saved rectangle).

class MainFramePlacement {
public:
    static constexpr int kRestoreToMaximized = 2;
    static constexpr int kShowNormal = 1;
    static constexpr int kShowMinimized = 2;
    static constexpr int kShowMaximized = 3;
    static constexpr int kUnset = -1;

    static MainFramePlacement Load();
    void Save() const;

    bool HasNormalRect() const { return left != kUnset && top != kUnset && right > left && bottom > top; }
    bool IsMaximized() const { return showCmd == kShowMaximized; }
    bool IsMinimized() const { return showCmd == kShowMinimized; }

    int flags = kRestoreToMaximized;
    int showCmd = kShowMaximized;
    int left = kUnset;
    int right = kUnset;
    int top = kUnset;
    int bottom = kUnset;
};
