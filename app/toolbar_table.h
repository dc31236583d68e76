#pragma once
// The main frame's nine toolbars: their ids (the View menu's show/hide
// commands), titles and buttons (command id, tooltip and picture; id 0 a separator).

#include <vector>

struct ToolBarButton {
    int id;
    const char* tip;
    // The picture: a desktop theme's art id ("wxART_..."), else a few letters drawn as the button.
    const char* glyph = nullptr;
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
