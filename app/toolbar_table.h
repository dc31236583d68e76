#pragma once
// The main frame's nine toolbars: their ids (the View menu's show/hide
// commands), titles and buttons (command id, tooltip and picture; id 0 a separator).

#include <vector>

struct ToolBarButton {
    int id;
    const char* tip;
    // The picture: the desktop theme's icon of that name (a wxArtProvider id or
    // an icon name of the theme) where the theme has it, else the letters on a tile.
    const char* letters = nullptr;
    const char* art = nullptr;
};

struct ToolBarInfo {
    int id;
    const char* title;
    std::vector<ToolBarButton> buttons;
};

// In creation order: Main, Window, Tools, Data, Preferences, Add To Chart,
// Market Indicators, Indicators, Data Analysis.
const std::vector<ToolBarInfo>& MainFrameToolBars();
// The index of the toolbar with that id; -1 for none.
int ToolBarIndexOfId(int id);
