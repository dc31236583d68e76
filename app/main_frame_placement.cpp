#include "app/main_frame_placement.h"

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
