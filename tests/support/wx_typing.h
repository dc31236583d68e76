#pragma once
// Typing as a user types, through the display: the keys reach a window only when
// the toolkit lets them (a modal window elsewhere may hold the input), unlike
// events handed to a control. Header only: for the test programs that run windows.

#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include <wx/dialog.h>
#include <wx/textentry.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "tests/support/screen_windows.h"
#include "tests/support/wx_pump.h"

namespace testsupport {

// Gives the control of the window the keyboard and types the text ('\r' is
// Enter) until `done` holds. The display is shared with other tests, whose
// windows may take keys for a moment: a text field is emptied and the text
// typed again, a few times.
inline bool TypeInto(
    wxTopLevelWindow& window, wxWindow& control, const std::string& text, const std::function<bool()>& done)
{
    window.Raise();
    KeyboardHold hold(wxGetX11Display(), window.GetTitle().ToStdString(), getpid());
    if (!hold.Held())
        return false;
    wxUIActionSimulator keyboard;
    constexpr int kAttempts = 3;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        if (auto* field = dynamic_cast<wxTextEntry*>(&control))
            field->Clear();
        hold.TakeFocus();
        control.SetFocus();
        PumpUntil([&control] { return wxWindow::FindFocus() == &control; }, std::chrono::seconds(5));
        for (char c : text) {
            if (c == '\r')
                keyboard.Char(WXK_RETURN);
            else
                keyboard.Text(std::string(1, c).c_str());
        }
        if (PumpUntil(done, attempt < kAttempts ? std::chrono::seconds(10) : kPatience))
            return true;
    }
    return false;
}

// What PressWhileModal gives when the key left the dialog open.
inline constexpr int kStillOpen = -100;

// Shows the dialog modally and, once it is on the screen with the keyboard on
// `focus` (where the dialog puts it when null), presses the key as a user
// does; what ShowModal returned, or kStillOpen when the key did not end the
// dialog within `endsWithin` (it is then ended, so that the test goes on).
inline int PressWhileModal(wxDialog& dialog, int key, wxWindow* focus = nullptr,
    std::chrono::milliseconds endsWithin = std::chrono::seconds(5))
{
    dialog.CallAfter([&dialog, key, focus, endsWithin] {
        const std::string title = dialog.GetTitle().ToStdString();
        PumpUntil([&] { return CountShownWindowsTitled(title, getpid()) == 1; });
        KeyboardHold hold(wxGetX11Display(), title, getpid());
        if (hold.Held()) {
            hold.TakeFocus();
            if (focus)
                focus->SetFocus();
            PumpUntil(
                [&] {
                    wxWindow* at = wxWindow::FindFocus();
                    return focus ? at == focus : at != nullptr && wxGetTopLevelParent(at) == &dialog;
                },
                std::chrono::seconds(5));
            wxUIActionSimulator().Char(key);
        }
        if (!PumpUntil([&dialog] { return !dialog.IsModal(); }, endsWithin))
            dialog.EndModal(kStillOpen);
    });
    return dialog.ShowModal();
}

} // namespace testsupport
