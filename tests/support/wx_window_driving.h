#pragma once
// Driving windows in the smoke tests: pressing their buttons and
// keys as the user would, and finding a modal window that another opened.

#include <wx/app.h>
#include <wx/button.h>
#include <wx/toplevel.h>

#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/eventually.h"
#include "tests/support/wx_screenshot.h"

namespace testsupport {

inline void Flush()
{
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

// Clicks the button with the id in the window, as the toolkit reports a click.
inline void PressButton(wxWindow& window, int id)
{
    wxWindow* button = window.FindWindow(id);
    if (!button)
        return;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

// A key as GTK hands it over: to the control that has the focus, whose
// window sees it first.
inline void PressKey(wxWindow& window, int key)
{
    wxKeyEvent press(wxEVT_CHAR_HOOK);
    press.m_keyCode = key;
    window.ProcessWindowEvent(press);
}

inline void PressEscape(wxWindow& window)
{
    PressKey(window, WXK_ESCAPE);
}

// A window closed but not yet destroyed (that waits for the next idle time)
// is not found: it would be gone under the caller's hands.
template <class Window>
Window* FindTopLevel()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<Window*>(window); found && !wxTheApp->IsScheduledForDestruction(window))
            return found;
    return nullptr;
}

// Runs the steps once the modal window of the type has opened (a few turns of
// the event loop after the call that opens it). A window that never opens
// fails the test after the shared patience instead of leaving the search
// running into the tests that follow.
template <class Window, class Steps>
void WhenOpen(Steps steps, std::chrono::steady_clock::time_point giveUpAt = std::chrono::steady_clock::now() + kPatience)
{
    wxTheApp->CallAfter([steps, giveUpAt] {
        Window* window = FindTopLevel<Window>();
        if (window && window->IsModal())
            steps(*window);
        else if (std::chrono::steady_clock::now() < giveUpAt)
            WhenOpen<Window>(steps, giveUpAt);
        else
            ADD_FAILURE() << "the awaited window never opened";
    });
}

} // namespace testsupport
