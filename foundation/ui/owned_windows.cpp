#include "foundation/ui/owned_windows.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include "foundation/ui/dialog_keys.h"
#include "foundation/ui/gtk_window_calls.h"
#include "foundation/ui/input_beside_modal.h"
#include "foundation/ui/keyboard_place.h"
#include "foundation/ui/modal_loops.h"

namespace {

constexpr std::chrono::seconds kLongestOwnerWait { 5 };
constexpr int kOwnerWaitDispatchMs = 50;

// The display's window of a toolkit window that is on the screen; null otherwise.
void* MappedWindowOf(void* widget)
{
    return widget && gtk_widget_get_mapped(widget) ? gtk_widget_get_window(widget) : nullptr;
}

void* MappedWindowOf(const wxWindow& window)
{
    return MappedWindowOf(window.GetHandle());
}

// Restacks the window on top. Unlike a request for the focus, which a window
// manager may refuse a program the user is not working in, it is always done.
void StackOnTop(const wxWindow& window)
{
    if (void* shown = MappedWindowOf(window))
        gdk_window_raise(shown);
}

// Names each shown window's owner to the window manager again: it may have met
// the window before the owner was on the screen.
void NameOwners()
{
    for (const wxWindow* window : wxTopLevelWindows) {
        void* shown = MappedWindowOf(*window);
        void* owner = shown ? MappedWindowOf(gtk_window_get_transient_for(window->GetHandle())) : nullptr;
        if (owner)
            gdk_window_set_transient_for(shown, owner);
    }
}

// A window manager that withdraws a window takes its frame away and says so
// (frame extents of nothing). wx takes the extents a window last heard of for
// those of every window of its kind, and a window that comes while they read
// nothing waits for the manager to tell its frame before it shows: a manager
// asked that of a window not yet on the screen (openbox) puts it in the screen's
// corner instead of where it was asked to lie (over its owner). So a hidden
// window hears nothing of its frame (wx's handler, told apart by its data, the
// window) until it shows again.
void HearOfFrame(wxTopLevelWindow& window, bool hear)
{
    constexpr int kMatchSignalAndData = 1 | 16;
    static const unsigned int propertyChanged = g_signal_lookup("property-notify-event", gtk_widget_get_type());
    void* widget = window.GetHandle();
    const char* const deaf = "kelvane-frame-unheard";
    if (!widget || (g_object_get_data(widget, deaf) != nullptr) != hear)
        return;
    void* data = &window;
    if (hear)
        g_signal_handlers_unblock_matched(widget, kMatchSignalAndData, propertyChanged, 0, nullptr, nullptr, data);
    else
        g_signal_handlers_block_matched(widget, kMatchSignalAndData, propertyChanged, 0, nullptr, nullptr, data);
    g_object_set_data(widget, deaf, hear ? nullptr : widget);
}

// The program's windows the user was in last, the latest first: a box that
// comes on the screen has taken the focus from the window it was asked from.
std::array<wxWeakRef<wxTopLevelWindow>, 2> activeWindows;

void Activated(wxTopLevelWindow& window)
{
    if (activeWindows[0] != &window)
        activeWindows = { &window, activeWindows[0] };
}

// A box given the main window as its owner, asked while the user was in
// another window of the program (a portfolio manager, a watch list, a dialog),
// is owned by that window: under the main window's ownership a click on that
// window, which lies above the main window, would cover the box that blocks it.
void OwnByTheWindowAskedFrom(wxTopLevelWindow& window)
{
    const wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (!main || gtk_window_get_transient_for(window.GetHandle()) != main->GetHandle())
        return;
    // The user's window before this one; a box asked from the main window stays
    // its own (the window active before it, the message window say, would
    // take it along when it goes).
    for (const wxWeakRef<wxTopLevelWindow>& active : activeWindows)
        if (active && active.get() != &window && MappedWindowOf(*active)) {
            if (active.get() != main)
                gtk_window_set_transient_for(window.GetHandle(), active->GetHandle());
            return;
        }
}

// Whether the window was asked from the owner, or from a window asked from it.
bool IsOwnedBy(const wxWindow& window, const wxWindow& owner)
{
    void* handle = window.GetHandle();
    if (!handle || !g_type_check_instance_is_a(handle, gtk_window_get_type()))
        return false;
    for (void* above = gtk_window_get_transient_for(handle); above;
         above = gtk_window_get_transient_for(above))
        if (above == owner.GetHandle())
            return true;
    return false;
}

// The window the user was in as this one came up; null when none is known.
const wxTopLevelWindow* AskedFrom(const wxTopLevelWindow& window)
{
    for (const wxWeakRef<wxTopLevelWindow>& active : activeWindows)
        if (active && active.get() != &window && MappedWindowOf(*active))
            return active.get();
    return nullptr;
}

// The program's window that the click or key being handled went to; null
// outside the handling of one (a timer, a call from the idle time).
const wxTopLevelWindow* WindowOfTheInputHandled()
{
    void* event = gtk_get_current_event();
    if (!event)
        return nullptr;
    void* widget = gtk_get_event_widget(event);
    gdk_event_free(event);
    void* top = widget ? gtk_widget_get_toplevel(widget) : nullptr;
    for (const wxWindow* window : wxTopLevelWindows)
        if (top && window->GetHandle() == top)
            return dynamic_cast<const wxTopLevelWindow*>(window);
    return nullptr;
}

// A window made or brought up by the user's click or key in a modal dialog
// (Display All Data, Open Portfolio) or in a window beside one (the look-up's
// search and its page) would show under GTK's modal hold yet take no key or
// click until the modal one ends. So it takes its input beside modal windows,
// whatever asked for it. Left alone: the modal dialogs themselves (the
// innermost is not yet modal as it first shows), a window the program shows
// meanwhile (the message window, a window reopened at start-up under its
// question), which the modal one keeps under it, the windows a modal one was
// asked from (the main window restored), and a window of work under way, which
// holds the modal one while that work runs.
void TakeInputBesideAModalWindowRunning(wxTopLevelWindow& window)
{
    wxDialog* modal = InnermostModalDialog();
    auto* dialog = dynamic_cast<wxDialog*>(&window);
    if (!modal || dialog == modal || (dialog && dialog->IsModal()) || HoldsModalWindowsWhileShown(window)
        || IsOwnedBy(*modal, window))
        return;
    // A key may reach the modal dialog through the window it holds (the
    // keyboard's window to the display).
    const wxTopLevelWindow* from = WindowOfTheInputHandled();
    if (from && from != &window
        && (from == modal || IsOwnedBy(*modal, *from) || TakesInputBesideModalWindows(*from)))
        TakeInputBesideModalWindows(window);
}

// How many owners the window has above it.
int OwnerDepth(const wxWindow& window)
{
    int depth = 0;
    for (void* above = gtk_window_get_transient_for(window.GetHandle()); above;
         above = gtk_window_get_transient_for(above))
        ++depth;
    return depth;
}

// The windows beside modal ones that the window owns (the list editor's
// look-up and its page) stay above it when it is clicked: a window manager
// raises a modal window over every window it owns but its modal ones.
void KeepOwnedWindowsAbove(const wxTopLevelWindow& window)
{
    std::vector<std::pair<int, const wxWindow*>> owned;
    for (const wxWindow* each : wxTopLevelWindows) {
        const auto* top = dynamic_cast<const wxTopLevelWindow*>(each);
        if (top && top != &window && TakesInputBesideModalWindows(*top) && MappedWindowOf(*top)
            && IsOwnedBy(*top, window))
            owned.emplace_back(OwnerDepth(*top), top);
    }
    std::stable_sort(owned.begin(), owned.end(),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, top] : owned)
        StackOnTop(*top);
}

void CameOnScreen(wxTopLevelWindow& window)
{
    // A modal box, and a dialog beside modal windows asked from another such
    // window (the page asked from the look-up), which it then lies above. Not
    // one asked from a modal box: owned by the box, it took the box's owner
    // from it, which the window manager then held modal over every window of
    // the program, the keyboard going to the box whatever was clicked.
    const wxTopLevelWindow* from = AskedFrom(window);
    if (auto* box = dynamic_cast<wxDialog*>(&window); box
        && (box == InnermostModalDialog()
            || (TakesInputBesideModalWindows(window) && from && TakesInputBesideModalWindows(*from))))
        OwnByTheWindowAskedFrom(window);
    NameOwners();
    StackOnTop(window);
    // A window that the modal one holds (the main window restored) lies under
    // it; one that takes its input beside it, on top.
    if (wxDialog* modal = InnermostModalDialog(); modal && MappedWindowOf(*modal) && !IsOwnedBy(window, *modal)
        && !TakesInputBesideModalWindows(window)) {
        StackOnTop(*modal);
        modal->Raise();
    }
    // Once owned by the window asked from.
    if (auto* box = dynamic_cast<wxDialog*>(&window); box && box == InnermostModalDialog())
        HoldOwnerBesideModalWindows(*box);
}

// GTK's "realize" of any widget: a window is made for the display as it
// first shows, still in the handler of the click that asked for it (the show
// itself may wait for the window manager).
int WidgetMade(void*, unsigned int, const void* values, void*)
{
    void* widget = g_value_get_object(values);
    if (widget && g_type_check_instance_is_a(widget, gtk_window_get_type()))
        for (wxWindow* window : wxTopLevelWindows)
            if (window->GetHandle() == widget) {
                if (auto* top = dynamic_cast<wxTopLevelWindow*>(window))
                    TakeInputBesideAModalWindowRunning(*top);
                break;
            }
    return 1; // stays hooked
}

void FollowWindowsMade()
{
    static const bool followed = [] {
        g_signal_add_emission_hook(
            g_signal_lookup("realize", gtk_widget_get_type()), 0, &WidgetMade, nullptr, nullptr);
        return true;
    }();
    (void)followed;
}

// The rules every window of the program follows: where it lies when it comes
// on the screen (the toolkit says that a top-level window is shown, or
// restored, once it is there), what Escape, Return and the Alt keys do
// (dialog_keys.h), and where its keyboard is (keyboard_place.h). A key
// reaches the filter as a key-down only when no handler of the window took it
// first.
class ProgramWindowRules : public wxEventFilter {
public:
    ProgramWindowRules() { wxEvtHandler::AddFilter(this); }
    ~ProgramWindowRules() override { wxEvtHandler::RemoveFilter(this); }
    ProgramWindowRules(const ProgramWindowRules&) = delete;
    ProgramWindowRules& operator=(const ProgramWindowRules&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_KEY_DOWN)
            return KeyDown(static_cast<wxKeyEvent&>(event));
        FollowWindowsMade();
        if (type == wxEVT_ACTIVATE) {
            auto* window = ScreenWindow(event);
            if (window && static_cast<wxActivateEvent&>(event).GetActive()) {
                Activated(*window);
                KeepOwnedWindowsAbove(*window);
            }
            return Event_Skip;
        }
        if (type != wxEVT_SHOW && type != wxEVT_ICONIZE)
            return Event_Skip;
        auto* window = ScreenWindow(event);
        const bool shown = type == wxEVT_SHOW ? static_cast<wxShowEvent&>(event).IsShown()
                                              : !static_cast<wxIconizeEvent&>(event).IsIconized();
        auto* dialog = dynamic_cast<wxDialog*>(window);
        // A modal dialog is hidden as it ends, before its loop returns.
        if (!shown && type == wxEVT_SHOW && dialog && dialog == InnermostModalDialog())
            MoveKeyboardOnAfterPick(*dialog);
        if (window && type == wxEVT_SHOW)
            HearOfFrame(*window, shown);
        if (!window || !shown)
            return Event_Skip;
        KeepKeyboardInWindow(*window);
        if (dialog)
            GiveDefaultButton(*dialog);
        if (dialog && type == wxEVT_SHOW)
            PutKeyboardWhereTypingGoes(*dialog);
        CameOnScreen(*window);
        return Event_Skip;
    }

private:
    // The window of the screen the event is of: a chart's frame, a tab in the
    // main window (an MDI child, a frame to wx), has no window of its own there.
    static wxTopLevelWindow* ScreenWindow(const wxEvent& event)
    {
        auto* window = dynamic_cast<wxTopLevelWindow*>(event.GetEventObject());
        return window && window->IsTopLevel() ? window : nullptr;
    }

    static int KeyDown(const wxKeyEvent& key)
    {
        auto* window = dynamic_cast<wxWindow*>(key.GetEventObject());
        if (window && AnswerAltKeyInList(*window, key))
            return Event_Processed;
        auto* dialog = window ? dynamic_cast<wxDialog*>(wxGetTopLevelParent(window)) : nullptr;
        if (key.GetKeyCode() != WXK_ESCAPE || !dialog)
            return Event_Skip;
        return AnswerEscape(*dialog) ? Event_Processed : Event_Skip;
    }
};

// Made at start-up, before any window can show.
ProgramWindowRules windowRules;

} // namespace

void BringToTop(wxTopLevelWindow& window)
{
    // Brought up again from a modal window (the watch list it asked to open, still open).
    TakeInputBesideAModalWindowRunning(window);
    if (window.IsIconized())
        window.Iconize(false);
    // A dialog on GTK runs its start-up (InitDialog) at every Show: only a
    // hidden window is shown.
    if (!window.IsShown())
        window.Show();
    StackOnTop(window);
    window.Raise();
}

void AwaitOwnerOnScreen(const wxWindow* owner)
{
    const wxWindow* top = owner ? wxGetTopLevelParent(const_cast<wxWindow*>(owner)) : nullptr;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    // wx counts a held-back window as shown; GTK knows it is not shown yet.
    if (!top || !top->IsShown() || !top->GetHandle() || !loop)
        return;
    const auto end = std::chrono::steady_clock::now() + kLongestOwnerWait;
    while (!gtk_widget_get_visible(top->GetHandle()) && std::chrono::steady_clock::now() < end)
        loop->DispatchTimeout(kOwnerWaitDispatchMs);
}
