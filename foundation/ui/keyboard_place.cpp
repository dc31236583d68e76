#include "foundation/ui/keyboard_place.h"

#include <algorithm>
#include <vector>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/textentry.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include "foundation/ui/gtk_window_calls.h"

namespace {

// The control that held the keyboard of a window turned off whole.
constexpr const char* kDroppedKey = "kelvane-keyboard-dropped";

bool TakesTyping(const wxWindow& control)
{
    if (const auto* entry = dynamic_cast<const wxTextEntry*>(&control))
        return entry->IsEditable();
    return dynamic_cast<const wxListBox*>(&control) || dynamic_cast<const wxListCtrl*>(&control);
}

// A control inside a list (the rows of the generic list) is the list's.
bool IsPlaceForTyping(const wxWindow& control)
{
    for (const wxWindow* window = &control; window && !window->IsTopLevel(); window = window->GetParent())
        if (TakesTyping(*window))
            return true;
    return false;
}

bool CanHoldKeyboard(const wxWindow& control)
{
    return control.IsFocusable() && control.IsShownOnScreen();
}

// The window's controls in the order the keyboard goes through them.
void AddControls(const wxWindow& parent, std::vector<wxWindow*>& controls)
{
    for (wxWindow* child : parent.GetChildren()) {
        if (child->IsTopLevel())
            continue;
        controls.push_back(child);
        AddControls(*child, controls);
    }
}

// The first control after `after` (from the start when it is none of the
// window's) that passes the test; a box open to typing inside another (the
// text of a list to pick from) stands for both.
template <class Test>
wxWindow* NextControl(const wxWindow& window, const wxWindow* after, Test test)
{
    std::vector<wxWindow*> controls;
    AddControls(window, controls);
    auto at = std::find(controls.begin(), controls.end(), after);
    at = at == controls.end() ? controls.begin() : std::next(at);
    for (; at != controls.end(); ++at) {
        wxWindow* control = *at;
        const wxWindowList& inner = control->GetChildren();
        const bool typedInside = std::any_of(inner.begin(), inner.end(),
            [&test](const wxWindow* child) { return !child->IsTopLevel() && test(*child); });
        if (test(*control) && !typedInside)
            return control;
    }
    return nullptr;
}

wxWindow* NextPlaceForTyping(const wxWindow& window, const wxWindow* after)
{
    return NextControl(
        window, after, [](const wxWindow& control) { return CanHoldKeyboard(control) && TakesTyping(control); });
}

// The window's default button, else its OK, when the user could press it.
wxWindow* DefaultButton(wxTopLevelWindow& window)
{
    for (wxWindow* button : { window.GetDefaultItem(), window.FindWindow(wxID_OK) })
        if (button && CanHoldKeyboard(*button))
            return button;
    return nullptr;
}

void PutKeyboard(wxWindow* control)
{
    if (control)
        control->SetFocus();
}

// Where the keyboard starts: the first place for typing, else the default
// button, else (OK greyed until a security is chosen) the first control that
// does something with a key, such as the chooser's button.
wxWindow* StartingControl(wxTopLevelWindow& window)
{
    if (wxWindow* first = NextPlaceForTyping(window, nullptr))
        return first;
    if (wxWindow* button = DefaultButton(window))
        return button;
    return NextControl(window, nullptr, [](const wxWindow& control) {
        return CanHoldKeyboard(control) && !dynamic_cast<const wxTextEntry*>(&control);
    });
}

// A chart window inside the main window is a top-level window of wx's but no
// window of the display's.
bool IsDisplayWindow(const wxTopLevelWindow& window)
{
    return window.GetHandle() && g_type_check_instance_is_a(window.GetHandle(), gtk_window_get_type());
}

wxTopLevelWindow* TopLevelOfHandle(void* handle)
{
    for (wxWindow* window : wxTopLevelWindows)
        if (window->GetHandle() == handle && !window->IsBeingDeleted())
            return dynamic_cast<wxTopLevelWindow*>(window);
    return nullptr;
}

// The deepest of the window's controls that is the widget or holds it.
wxWindow* ControlOfWidget(wxTopLevelWindow& window, void* widget)
{
    std::vector<wxWindow*> controls;
    AddControls(window, controls);
    wxWindow* found = nullptr;
    for (wxWindow* control : controls) {
        void* handle = control->GetHandle();
        if (handle && (handle == widget || gtk_widget_is_ancestor(widget, handle))
            && (!found || found->IsDescendant(control)))
            found = control;
    }
    return found;
}

// Gives the keyboard back to a control of a window the user may not be in.
// wx's SetFocus also asks the window manager to make the window the active
// one: every window turned on again after a print preview then asked for the
// front, and the last asked (the message window) came up over the window the
// user was in. A window that is not the active one only takes the control as
// its own, to hold the keyboard once the user comes back to it.
void GiveKeyboardBack(wxTopLevelWindow& window, wxWindow* control)
{
    if (!control || window.IsActive()) {
        PutKeyboard(control);
        return;
    }
    void* widget = control->m_wxwindow ? control->m_wxwindow : control->m_focusWidget;
    if (!widget)
        return;
    constexpr int kForward = 0;
    if (!gtk_widget_get_can_focus(widget) && g_type_check_instance_is_a(widget, gtk_container_get_type()))
        gtk_widget_child_focus(widget, kForward);
    else
        gtk_widget_grab_focus(widget);
}

// Hands the keyboard on from a control that GTK took it from, once the
// handler that turned the control off is done: back to the control when that
// handler turned it on again (a download's button, greyed while it ran),
// else to the next control that takes it, else to the first place for typing
// or the default button.
void HandOn(const wxWeakRef<wxTopLevelWindow>& window, const wxWeakRef<wxWindow>& from)
{
    if (!window || !window->IsShown() || gtk_window_get_focus(window->GetHandle()) != nullptr)
        return;
    // The whole window turned off (greyed behind a print preview): no control
    // can take the keyboard until it is turned on again, and then it goes back.
    if (!window->IsThisEnabled()) {
        g_object_set_data_full(window->GetHandle(), kDroppedKey, new wxWeakRef<wxWindow>(from),
            [](void* kept) { delete static_cast<wxWeakRef<wxWindow>*>(kept); });
        return;
    }
    if (from && CanHoldKeyboard(*from)) {
        GiveKeyboardBack(*window, from.get());
        return;
    }
    wxWindow* next = from ? NextControl(*window, from.get(), CanHoldKeyboard) : nullptr;
    GiveKeyboardBack(*window, next ? next : StartingControl(*window));
}

// Hands the keyboard on once the handler that dropped it is done, yet
// ahead of the input waiting behind it (GLib's high priority; wx's CallAfter
// waits for idle): a key pressed as the handler ends must find the keyboard
// held, or the window drops it.
void HandOnBeforeInput(wxTopLevelWindow& window, wxWindow* from)
{
    struct Pending {
        wxWeakRef<wxTopLevelWindow> window;
        wxWeakRef<wxWindow> from;
    };
    constexpr int kBeforeInput = -100;
    g_idle_add_full(
        kBeforeInput,
        [](void* data) {
            const auto* pending = static_cast<Pending*>(data);
            HandOn(pending->window, pending->from);
            return 0;
        },
        new Pending { &window, from }, [](void* data) { delete static_cast<Pending*>(data); });
}

// GTK's "set-focus" of a window, before the window takes the new holder:
// none means that the holder was turned off, hidden or destroyed.
void KeyboardHolderChanging(void* gtkWindow, void* next, void*)
{
    void* holder = gtk_window_get_focus(gtkWindow);
    if (next || !holder)
        return;
    if (wxTopLevelWindow* window = TopLevelOfHandle(gtkWindow))
        HandOnBeforeInput(*window, ControlOfWidget(*window, holder));
}

// GTK's "notify::sensitive" of a window: turned on again, it takes back the
// keyboard it dropped when it was turned off.
void WindowTurnedOnOrOff(void* gtkWindow, void*, void*)
{
    auto* dropped = static_cast<wxWeakRef<wxWindow>*>(g_object_get_data(gtkWindow, kDroppedKey));
    wxTopLevelWindow* window = TopLevelOfHandle(gtkWindow);
    if (!dropped || !window || !window->IsThisEnabled())
        return;
    const wxWeakRef<wxWindow> from = *dropped;
    g_object_set_data(gtkWindow, kDroppedKey, nullptr);
    HandOnBeforeInput(*window, from.get());
}

constexpr const char* kFollowedKey = "kelvane-keyboard-followed";

} // namespace

wxWindow* KeyboardHolder(wxTopLevelWindow& window)
{
    void* widget = IsDisplayWindow(window) ? gtk_window_get_focus(window.GetHandle()) : nullptr;
    return widget ? ControlOfWidget(window, widget) : nullptr;
}

void PutKeyboardWhereTypingGoes(wxDialog& dialog)
{
    if (const wxWindow* holder = KeyboardHolder(dialog); holder && IsPlaceForTyping(*holder))
        return;
    PutKeyboard(StartingControl(dialog));
}

void MoveKeyboardOnAfterPick(wxDialog& chooser)
{
    if (chooser.GetReturnCode() != wxID_OK || dynamic_cast<wxMessageDialogBase*>(&chooser))
        return;
    auto* asker = dynamic_cast<wxDialog*>(TopLevelOfHandle(gtk_window_get_transient_for(chooser.GetHandle())));
    if (!asker || !asker->IsModal())
        return;
    // Its own handler goes on after the chooser: the pick may turn on the
    // place to move to, or OK.
    asker->CallAfter([dialog = wxWeakRef<wxDialog>(asker)] {
        if (!dialog)
            return;
        const wxWindow* button = KeyboardHolder(*dialog);
        if (!button || IsPlaceForTyping(*button))
            return;
        wxWindow* next = NextPlaceForTyping(*dialog, button);
        PutKeyboard(next ? next : DefaultButton(*dialog));
    });
}

void KeepKeyboardInWindow(wxTopLevelWindow& window)
{
    void* handle = window.GetHandle();
    if (!IsDisplayWindow(window) || g_object_get_data(handle, kFollowedKey))
        return;
    g_object_set_data(handle, kFollowedKey, handle);
    g_signal_connect_data(
        handle, "set-focus", reinterpret_cast<void (*)()>(&KeyboardHolderChanging), nullptr, nullptr, 0);
    g_signal_connect_data(
        handle, "notify::sensitive", reinterpret_cast<void (*)()>(&WindowTurnedOnOrOff), nullptr, nullptr, 0);
}
