#pragma once
// Which buttons of the window list work for how many selected chart windows:
// activating takes exactly one, tiling two or more, closing any.

struct WindowListButtons {
    bool activate;
    bool close;
    bool tile;
    bool operator==(const WindowListButtons&) const = default;
};

constexpr WindowListButtons WindowListButtonStates(int selectedCount)
{
    return { selectedCount == 1, selectedCount >= 1, selectedCount >= 2 };
}
