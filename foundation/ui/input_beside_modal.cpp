#include "foundation/ui/input_beside_modal.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include "foundation/ui/gtk_window_calls.h"
#include "foundation/ui/modal_loops.h"

namespace {

// On a window: that it takes its input beside modal windows. On a group: the
// window it was made for.
constexpr const char* kBesideModalKey = "kelvane-input-beside-modal";
constexpr const char* kHoldsModalKey = "kelvane-holds-modal-windows";

// Gives the window a group of its own unless it is in one. Leaving a modal
// window's group drops the grab the window holds there.
void TakeOwnGroup(void* window)
{
    if (g_object_get_data(gtk_window_get_group(window), kBesideModalKey) == window)
        return;
    void* group = gtk_window_group_new();
    g_object_set_data(group, kBesideModalKey, window);
    gtk_window_group_add_window(group, window);
    // The window keeps the group as long as it belongs to it.
    g_object_unref(group);
}

// wx puts a window realized while a modal dialog runs into that dialog's group,
// with a grab of its own above the dialog's: the dialog takes no key or click
// until the window has gone. The window goes back to its own group as it shows.
void Mapped(void* window, void*)
{
    TakeOwnGroup(window);
}

// GTK's "activate" of a menu item of a window beside modal windows. wx
// carries out no command of a frame's menu while a modal dialog runs, taking
// the frame to be held by it; such a window carries out its commands itself
// meanwhile (wx does at other times).
void MenuItemChosen(void*, void* data)
{
    auto* item = static_cast<wxMenuItem*>(data);
    wxMenu* menu = item->GetMenu();
    if (OpenModalDialogs() > 0 && menu && item->IsEnabled())
        menu->SendEvent(item->GetId());
}

// The menu's commands (check items, which none of these menus has, aside).
void CarryOutCommandsBesideModalWindows(const wxMenu& menu)
{
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (const wxMenu* inner = item->GetSubMenu())
            CarryOutCommandsBesideModalWindows(*inner);
        else if (item->IsCheckable() || item->IsSeparator() || !item->GetMenuItem())
            continue;
        else
            g_signal_connect_data(item->GetMenuItem(), "activate", reinterpret_cast<void (*)()>(&MenuItemChosen),
                item, nullptr, 0);
    }
}

} // namespace

void TakeInputBesideModalWindows(wxTopLevelWindow& window)
{
    void* widget = window.GetHandle();
    if (!widget || g_object_get_data(widget, kBesideModalKey))
        return;
    g_object_set_data(widget, kBesideModalKey, widget);
    TakeOwnGroup(widget);
    g_signal_connect_data(widget, "map", reinterpret_cast<void (*)()>(&Mapped), nullptr, nullptr, 0);
    if (const auto* frame = dynamic_cast<const wxFrame*>(&window); frame && frame->GetMenuBar())
        for (size_t at = 0; at < frame->GetMenuBar()->GetMenuCount(); ++at)
            CarryOutCommandsBesideModalWindows(*frame->GetMenuBar()->GetMenu(at));
}

bool TakesInputBesideModalWindows(const wxTopLevelWindow& window)
{
    void* widget = window.GetHandle();
    return widget && g_object_get_data(widget, kBesideModalKey) == widget;
}

void HoldModalWindowsWhileShown(wxTopLevelWindow& window)
{
    if (void* widget = window.GetHandle())
        g_object_set_data(widget, kHoldsModalKey, widget);
}

bool HoldsModalWindowsWhileShown(const wxTopLevelWindow& window)
{
    void* widget = window.GetHandle();
    return widget && g_object_get_data(widget, kHoldsModalKey) == widget;
}

void HoldOwnerBesideModalWindows(wxTopLevelWindow& dialog)
{
    void* widget = dialog.GetHandle();
    void* owner = widget ? gtk_window_get_transient_for(widget) : nullptr;
    void* group = owner ? gtk_window_get_group(owner) : nullptr;
    if (!group || !g_object_get_data(group, kBesideModalKey) || gtk_window_get_group(widget) == group)
        return;
    // Leaving its group drops the grab a modal window holds there.
    gtk_window_group_add_window(group, widget);
    if (gtk_window_get_modal(widget))
        gtk_grab_add(widget);
}
