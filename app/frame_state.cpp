/*
 * Finds the main window afresh on each call and greys or restores its toolbars and menus. The menu
 * state and the animation flag are kept in file-wide variables, so they can be asked for without a
 * window.
 */
#include "app/frame_state.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <algorithm>

#include "shell/main_window_lookup.h"

namespace {

constexpr size_t kGreyedMenuCount = 10;

bool menusGreyed = false;
int dynamicAverageDragActive = 0;

// Searches the whole window tree, so toolbars nested inside panels are found too; a toolbar's own
// children are not searched.
void ForEachToolBar(wxWindow* window, bool enable)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* toolbar = dynamic_cast<wxToolBar*>(child)) {
            SetToolBarButtonsGreyed(toolbar, !enable);
            toolbar->Enable(enable);
        } else {
            ForEachToolBar(child, enable);
        }
    }
}

} // namespace

void EnableMainFrameToolbars(bool enable)
{
    if (wxWindow* main = FindMainWindow())
        ForEachToolBar(main, enable);
}

void SetToolBarButtonsGreyed(wxToolBar* toolbar, bool grey)
{
    if (!toolbar)
        return;
    for (size_t i = 0; i < toolbar->GetToolsCount(); ++i) {
        const wxToolBarToolBase* tool = toolbar->GetToolByPos(static_cast<int>(i));
        // Separators cannot be pressed, and embedded controls are left to the toolbar's own
        // Enable.
        if (tool && !tool->IsSeparator() && !tool->IsControl())
            toolbar->EnableTool(tool->GetId(), !grey);
    }
}

void GreyMainMenus(int grey)
{
    auto* frame = dynamic_cast<wxFrame*>(FindMainWindow());
    wxMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
    if (!bar)
        return;
    // Set only once a menu bar is found, so a call without one leaves the earlier state standing.
    menusGreyed = grey != 0;
    // Keeps the index within a shorter bar: of 8 menus all 8 change, of 12 the last two stay as
    // they are.
    const size_t count = std::min(bar->GetMenuCount(), kGreyedMenuCount);
    for (size_t i = 0; i < count; ++i)
        bar->EnableTop(i, !menusGreyed);
    bar->Refresh();
}

bool AreMainMenusGreyed()
{
    return menusGreyed;
}

int IsDynamicAverageDragActive()
{
    return dynamicAverageDragActive;
}

void SetDynamicAverageDragActive(int value)
{
    dynamicAverageDragActive = value;
}
