/*
 * Ties a help action to a window through two event bindings, each holding its own copy of the
 * callable.
 */
#include "foundation/ui/help_key.h"

#include <wx/event.h>
#include <wx/window.h>

void BindHelpKey(wxWindow& window, std::function<void()> open)
{
    window.Bind(wxEVT_CHAR_HOOK, [open](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_F1 && !event.HasAnyModifiers())
            open();
        else
            event.Skip();
    });
    window.Bind(wxEVT_HELP, [open](wxHelpEvent&) { open(); });
}
