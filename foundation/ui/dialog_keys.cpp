/*
 * Gives dialogs their keyboard answers by finding the button a key stands for and sending it a
 * click event. Escape goes through the candidate buttons in order and closes a modal dialog only
 * when none can be pressed. Alt keys pressed in a list are handed to GTK's mnemonic handling of
 * the top-level window.
 */
#include "foundation/ui/dialog_keys.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>

#include "foundation/ui/gtk_window_calls.h"

namespace {

// The dialog's button with that id, when the user could press it.
wxButton* PressableButton(wxDialog& dialog, int id)
{
    // These ids stand for "no button" and "no particular button", so there is nothing to look up.
    if (id == wxID_NONE || id == wxID_ANY)
        return nullptr;
    auto* button = wxDynamicCast(dialog.FindWindow(id), wxButton);
    return button && button->IsEnabled() && button->IsShown() ? button : nullptr;
}

void Press(wxButton& button)
{
    // The button's own handlers run before this returns, just as for a mouse click, and may end
    // the dialog.
    wxCommandEvent click(wxEVT_BUTTON, button.GetId());
    click.SetEventObject(&button);
    button.GetEventHandler()->ProcessEvent(click);
}

} // namespace

void GiveDefaultButton(wxDialog& dialog)
{
    if (dialog.GetDefaultItem() != nullptr || dialog.GetAffirmativeId() == wxID_NONE)
        return;
    if (auto* affirmative = wxDynamicCast(dialog.FindWindow(dialog.GetAffirmativeId()), wxButton))
        affirmative->SetDefault();
}

bool AnswerEscape(wxDialog& dialog)
{
    // The dialog's own escape button comes first. A greyed or hidden button is passed over, so a
    // disabled Cancel lets the affirmative button answer.
    for (int id : { dialog.GetEscapeId(), static_cast<int>(wxID_CANCEL), dialog.GetAffirmativeId() })
        if (wxButton* button = PressableButton(dialog, id)) {
            Press(*button);
            return true;
        }
    if (!dialog.IsModal())
        return false;
    dialog.Close();
    return true;
}

bool AnswerAltKeyInList(wxWindow& focus, const wxKeyEvent& key)
{
    if (key.GetModifiers() != wxMOD_ALT)
        return false;
    const wxWindow* control = &focus;
    // The focus may be on a window inside the list control, so its parents are searched up to the
    // top-level window.
    while (control && !control->IsTopLevel() && !dynamic_cast<const wxListCtrl*>(control))
        control = control->GetParent();
    const wxWindow* top = wxGetTopLevelParent(&focus);
    if (!control || control->IsTopLevel() || !top || !top->GetHandle())
        return false;
    constexpr unsigned int kAltModifier = 1u << 3;
    return gtk_window_mnemonic_activate(top->GetHandle(), key.GetRawKeyCode(), kAltModifier) != 0;
}
