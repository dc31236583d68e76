/*
 * Searches the children depth first for an editable text entry, then falls back to the default
 * button and last to the OK button; when none is found the focus is left alone.
 */
#include "shell/first_value_focus.h"

#include <wx/textentry.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace {

// The first shown, enabled box open to typing, in the order the keyboard goes.
wxWindow* FirstValueField(wxWindow& parent)
{
    for (wxWindow* child : parent.GetChildren()) {
        // Skipping a hidden or disabled child skips everything inside it as well.
        if (child->IsTopLevel() || !child->IsShown() || !child->IsThisEnabled())
            continue;
        if (auto* entry = dynamic_cast<wxTextEntry*>(child); entry && entry->IsEditable())
            return child;
        if (wxWindow* inner = FirstValueField(*child))
            return inner;
    }
    return nullptr;
}

} // namespace

void FocusFirstValueField(wxWindow& dialog)
{
    wxWindow* start = FirstValueField(dialog);
    if (!start)
        if (auto* window = dynamic_cast<wxTopLevelWindow*>(&dialog))
            start = window->GetDefaultItem();
    if (!start)
        start = dialog.FindWindow(wxID_OK);
    if (start)
        start->SetFocus();
}
