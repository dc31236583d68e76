/*
 * Keeps the main window's placement in the current user's registry settings and turns it into a
 * rectangle to open at. One table pairs value names with fields, so loading and saving walk the
 * same entries. The rectangle is worked out on request from the screens passed in, since these can
 * differ from those present at the save.
 */
#include "app/main_frame_placement.h"

#include <algorithm>

#include "foundation/registry_helpers.h"
#include "shell/settings_table.h"

namespace {

struct PlacementValue {
    const char* name;
    int MainFramePlacement::*member;
};

constexpr PlacementValue kValues[] = {
    { "MainFrameWinPlacementFlags", &MainFramePlacement::flags },
    { "MainFrameWinPlacementShowCmd", &MainFramePlacement::showCmd },
    { "MainFrameWinPlacementNormalPositionLeft", &MainFramePlacement::left },
    { "MainFrameWinPlacementNormalPositionRight", &MainFramePlacement::right },
    { "MainFrameWinPlacementNormalPositionTop", &MainFramePlacement::top },
    { "MainFrameWinPlacementNormalPositionBottom", &MainFramePlacement::bottom },
};

} // namespace

MainFramePlacement MainFramePlacement::Load()
{
    MainFramePlacement placement;
    for (const PlacementValue& value : kValues)
        GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, value.name, &(placement.*value.member));
    return placement;
}

void MainFramePlacement::Save() const
{
    for (const PlacementValue& value : kValues)
        SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, value.name, this->*value.member);
}

ScreenRect MainFramePlacement::NormalRect(const std::vector<ScreenRect>& screens) const
{
    if (HasNormalRect()) {
        // Edges are stored, but ScreenRect takes a size: left 100 and right 900 give a width of
        // 800.
        const ScreenRect saved { left, top, right - left, bottom - top };
        if (IsWindowPositionOnMonitor(saved.x, saved.y, saved.width, saved.height, screens))
            return FitOnScreen(saved, screens);
    }
    const ScreenRect screen = screens.empty() ? ScreenRect { 0, 0, kPresetWidth, kPresetHeight } : screens.front();
    // A small screen keeps a margin round the window, so its edges can be grabbed.
    const int width = std::min(kPresetWidth, screen.width * 9 / 10);
    const int height = std::min(kPresetHeight, screen.height * 9 / 10);
    // An 800 by 600 screen at 0, 0 gives 720 by 540, placed at 40, 30.
    return { screen.x + (screen.width - width) / 2, screen.y + (screen.height - height) / 2, width, height };
}
