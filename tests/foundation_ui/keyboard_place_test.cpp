// Where the keyboard is in a dialog, as the user finds it: where typing goes
// as the dialog opens and after a pick, and still in the dialog when the
// control that held it is turned off, so that Escape and F1 work.
#include "foundation/ui/keyboard_place.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/timer.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "foundation/ui/endable_message_box.h"
#include "foundation/ui/help_key.h"
#include "tests/support/screen_windows.h"
#include "tests/support/wx_pump.h"
#include "tests/support/wx_typing.h"
#include "tests/support/wx_window_driving.h"

// Last: its macros (None, True, False) would upset the headers above.
#include <X11/Xlib.h>

namespace {

using testsupport::kStillOpen;
using testsupport::PumpUntil;

// The controls of a test dialog, top to bottom, before its OK and Cancel.
enum class Control { ReadOnlyBox, ValueBox, OffValueBox, Button, CheckBox, List };

struct ControlsDialog : wxDialog {
    ControlsDialog(const std::string& title, const std::vector<Control>& kinds)
        : wxDialog(nullptr, wxID_ANY, title)
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        for (Control kind : kinds) {
            wxWindow* control = nullptr;
            switch (kind) {
            case Control::ReadOnlyBox:
                control = new wxTextCtrl(this, wxID_ANY, "Cash", wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
                break;
            case Control::ValueBox:
            case Control::OffValueBox:
                control = new wxTextCtrl(this, wxID_ANY, "10");
                control->Enable(kind == Control::ValueBox);
                break;
            case Control::Button:
                control = new wxButton(this, wxID_ANY, "Select...");
                break;
            case Control::CheckBox:
                control = new wxCheckBox(this, wxID_ANY, "Separate chart");
                break;
            case Control::List: {
                const wxString rows[] = { "ALPHA", "BETA" };
                control = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, rows);
                break;
            }
            }
            column->Add(control, 0, wxALL | wxEXPAND, 4);
            controls.push_back(control);
        }
        column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL, 4);
        SetSizerAndFit(column);
    }
    std::vector<wxWindow*> controls;
};

// Runs the steps once, on a timer of their own, when the dialog is up: the
// toolkit runs no idle work (and so no CallAfter) of a window opened from
// within idle work.
class WhenUp : public wxTimer {
public:
    WhenUp(wxDialog& dialog, std::function<void()> steps)
        : m_dialog(dialog)
        , m_steps(std::move(steps))
    {
        Start(20);
    }
    void Notify() override
    {
        if (!m_dialog.IsModal() || !m_dialog.IsShownOnScreen())
            return;
        Stop();
        testsupport::PumpEvents();
        m_steps();
    }

private:
    wxDialog& m_dialog;
    std::function<void()> m_steps;
};

// The control that has the keyboard once the dialog is on the screen; what
// `during` gets to do while it is up.
wxWindow* KeyboardAtOpening(ControlsDialog& dialog, const std::function<void()>& during = {})
{
    wxWindow* holder = nullptr;
    WhenUp up(dialog, [&] {
        holder = KeyboardHolder(dialog);
        if (during)
            during();
        dialog.EndModal(wxID_CANCEL);
    });
    dialog.ShowModal();
    return holder;
}

// Whether a key pressed by the simulator has reached the program's connection
// to the display and waits there for the event loop. The round trip on that
// connection brings in every event the display sent before it.
bool KeyWaitsForTheEventLoop()
{
    auto* display = static_cast<Display*>(wxGetX11Display());
    XSync(display, False);
    return XEventsQueued(display, QueuedAlready) > 0;
}

// Holds the display's keyboard for the shown modal dialog, puts it on the
// control and types the keys there; ends the dialog with kStillOpen when they
// have not ended it.
void TypeOnControl(wxDialog& dialog, wxWindow& control, const std::function<void(wxUIActionSimulator&)>& keys)
{
    const std::string title = dialog.GetTitle().ToStdString();
    PumpUntil([&] { return CountShownWindowsTitled(title, getpid()) == 1; });
    KeyboardHold hold(wxGetX11Display(), title, getpid());
    if (hold.Held()) {
        hold.TakeFocus();
        control.SetFocus();
        PumpUntil([&] { return wxWindow::FindFocus() == &control; }, std::chrono::seconds(5));
        wxUIActionSimulator keyboard;
        keys(keyboard);
    }
    if (!PumpUntil([&] { return !dialog.IsModal(); }, std::chrono::seconds(5)))
        dialog.EndModal(kStillOpen);
}

std::string NameOf(const ControlsDialog& dialog, const wxWindow* control)
{
    for (size_t i = 0; i < dialog.controls.size(); ++i)
        if (dialog.controls[i] == control)
            return "control " + std::to_string(i);
    if (control && control->GetId() == wxID_OK)
        return "OK";
    if (control && control->GetId() == wxID_CANCEL)
        return "Cancel";
    return control ? "another control" : "none";
}

TEST(KeyboardPlaceTest, ADialogOpensWithTheKeyboardWhereTypingGoes)
{
    if (!wxTheApp)
        GTEST_SKIP() << "no display";
    constexpr int kOk = -1;
    using enum Control;
    const struct {
        const char* what;
        std::vector<Control> controls;
        int own;      // the control the dialog's code gives the keyboard, or -1
        int expected; // a control, or kOk
    } cases[] = {
        { "a fixed name before the value", { ReadOnlyBox, ValueBox }, -1, 1 },
        { "the dialog's code chose its chooser button", { ReadOnlyBox, Button, ValueBox }, 1, 2 },
        { "the dialog's code chose its second value", { ValueBox, ValueBox }, 1, 1 },
        { "a value turned off", { OffValueBox, CheckBox, ValueBox }, -1, 2 },
        { "a list to pick from", { Button, List, ValueBox }, -1, 1 },
        { "no place for typing", { Button, CheckBox }, -1, kOk },
        { "no place for typing but the dialog's code chose its button", { Button, CheckBox }, 0, kOk },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ControlsDialog dialog(c.what, c.controls);
        if (c.own >= 0)
            dialog.controls[c.own]->SetFocus();
        wxWindow* expected = c.expected == kOk ? dialog.FindWindow(wxID_OK) : dialog.controls[c.expected];
        EXPECT_EQ(NameOf(dialog, KeyboardAtOpening(dialog)), NameOf(dialog, expected));
    }
}

// A pick in a chooser that the dialog's button asked for moves the keyboard
// on to where typing goes next; a chooser given up, or a notice, leaves it on
// the button.
TEST(KeyboardPlaceTest, APickMovesTheKeyboardOnFromTheButtonThatAskedForIt)
{
    if (!wxTheApp)
        GTEST_SKIP() << "no display";
    const auto chooser = [](wxWindow* parent, int answer) {
        return [parent, answer] {
            wxDialog pick(parent, wxID_ANY, "Select Security");
            WhenUp up(pick, [&pick, answer] { pick.EndModal(answer); });
            pick.ShowModal();
        };
    };
    const struct {
        const char* what;
        std::vector<Control> controls;
        int answer;
        bool notice;
        int expected; // a control, or -1 for OK
    } cases[] = {
        { "a pick, a value next", { Control::ValueBox, Control::Button, Control::CheckBox, Control::ValueBox },
            wxID_OK, false, 3 },
        { "a pick, no value after the button", { Control::ValueBox, Control::Button, Control::CheckBox }, wxID_OK,
            false, -1 },
        { "given up", { Control::Button, Control::ValueBox }, wxID_CANCEL, false, 0 },
        { "a notice", { Control::Button, Control::ValueBox }, wxID_OK, true, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ControlsDialog dialog(c.what, c.controls);
        wxWindow* button = nullptr;
        for (wxWindow* control : dialog.controls)
            if (dynamic_cast<wxButton*>(control))
                button = control;
        ASSERT_NE(button, nullptr);
        std::function<void()> ask = chooser(&dialog, c.answer);
        if (c.notice)
            ask = [&dialog] {
                EndableMessageDialog box(&dialog, "No data was downloaded", "Download", wxOK);
                WhenUp up(box, [&box] { box.EndModal(wxID_OK); });
                box.ShowModal();
            };
        button->Bind(wxEVT_BUTTON, [ask](wxCommandEvent&) { ask(); });
        wxWindow* after = nullptr;
        wxWindow* expected = c.expected < 0 ? dialog.FindWindow(wxID_OK) : dialog.controls[c.expected];
        KeyboardAtOpening(dialog, [&] {
            button->SetFocus();
            PumpUntil([&] { return KeyboardHolder(dialog) == button; });
            testsupport::PressButton(dialog, button->GetId());
            PumpUntil([&] { return KeyboardHolder(dialog) == expected; }, std::chrono::seconds(2));
            after = KeyboardHolder(dialog);
        });
        EXPECT_EQ(NameOf(dialog, after), NameOf(dialog, expected));
    }
}

// A button greys itself while it holds the keyboard: a Delete with nothing
// left to delete, or a download's button greyed while the download runs and
// turned on again when it ends. The keyboard goes on to the next control, or
// back to the button, and the keys typed next reach the dialog: F1 its help,
// Escape its Cancel.
TEST(KeyboardPlaceTest, AButtonTurnedOffWhileItHoldsTheKeyboardHandsItOn)
{
    if (!wxTheApp)
        GTEST_SKIP() << "no display";
    // What the button's handler turns off; all but the first on again.
    enum class Off { Button, ButtonOnAgain, Window };
    const struct {
        const char* what;
        Off off;
        int expected;
    } cases[] = {
        { "turned off", Off::Button, 2 },
        { "turned off and on again", Off::ButtonOnAgain, 1 },
        // Greyed whole behind a print preview, as the portfolio manager is.
        { "its window turned off and on again", Off::Window, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string title = "Specify Securities";
        ControlsDialog dialog(title, { Control::List, Control::Button, Control::ValueBox });
        wxWindow* button = dialog.controls[1];
        bool pressed = false;
        button->Bind(wxEVT_BUTTON, [button, &c, &pressed, &dialog](wxCommandEvent&) {
            pressed = true;
            if (c.off == Off::Window) {
                auto* greyed = new wxWindowDisabler();
                dialog.CallAfter([greyed] { delete greyed; });
                return;
            }
            button->Disable();
            if (c.off == Off::ButtonOnAgain)
                button->Enable();
        });
        int helped = 0;
        BindHelpKey(dialog, [&helped] { ++helped; });
        wxWindow* handedTo = nullptr;
        dialog.CallAfter([&] {
            TypeOnControl(dialog, *button, [&](wxUIActionSimulator& keyboard) {
                keyboard.Char(' ');
                PumpUntil([&] { return pressed && KeyboardHolder(dialog) != nullptr; }, std::chrono::seconds(5));
                handedTo = KeyboardHolder(dialog);
                keyboard.Char(WXK_F1);
                PumpUntil([&] { return helped > 0; }, std::chrono::seconds(5));
                keyboard.Char(WXK_ESCAPE);
            });
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL) << "Escape did not reach the dialog";
        EXPECT_TRUE(pressed);
        EXPECT_EQ(NameOf(dialog, handedTo), NameOf(dialog, dialog.controls[c.expected]));
        EXPECT_EQ(helped, 1) << "F1 did not reach the dialog";
    }
}

// Escape pressed as the handler that turns the button off runs (a download
// ending as the user stops it) waits behind the handler: it reaches the dialog
// once the keyboard is handed on, which must come before it, not after.
TEST(KeyboardPlaceTest, AKeyWaitingBehindTheHandlerThatTurnsTheButtonOffReachesTheDialog)
{
    if (!wxTheApp)
        GTEST_SKIP() << "no display";
    for (const bool onAgain : { false, true }) {
        SCOPED_TRACE(onAgain ? "turned off and on again" : "turned off");
        const std::string title = "Download Prices";
        ControlsDialog dialog(title, { Control::Button, Control::ValueBox });
        wxWindow* button = dialog.controls[0];
        wxUIActionSimulator keyboard;
        bool waiting = false;
        button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
            button->Disable();
            if (onAgain)
                button->Enable();
            // Pressed, not released: the simulator then leaves the key to wait
            // for the event loop instead of running the loop itself.
            keyboard.KeyDown(WXK_ESCAPE);
            waiting = KeyWaitsForTheEventLoop();
        });
        dialog.CallAfter([&] {
            TypeOnControl(dialog, *button, [](wxUIActionSimulator& keys) { keys.Char(' '); });
            keyboard.KeyUp(WXK_ESCAPE);
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL) << "Escape did not reach the dialog";
        EXPECT_TRUE(waiting) << "the key was not waiting as the handler ended";
    }
}

// A window turned on again while the user is in another one (every window
// greyed behind a print preview, as the preview closes) takes back the
// keyboard it held without coming to the front: the message window came up
// over the portfolio manager the user was in and took its clicks.
TEST(KeyboardPlaceTest, AWindowTurnedOnAgainBehindTheUsersOneTakesBackItsKeyboardWhereItLies)
{
    if (!wxTheApp)
        GTEST_SKIP() << "no display";
    const auto frameWithBox = [](const char* title) {
        auto* frame = new wxFrame(nullptr, wxID_ANY, title);
        new wxTextCtrl(frame, wxID_ANY, "10");
        frame->Show();
        frame->Raise();
        return frame;
    };
    wxFrame* behind = frameWithBox("Message Window");
    wxWindow* box = behind->GetChildren().front();
    ASSERT_TRUE(PumpUntil([&] { return behind->IsActive(); }));
    box->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return KeyboardHolder(*behind) == box; }));
    wxFrame* front = frameWithBox("Portfolio Manager");
    ASSERT_TRUE(PumpUntil([&] { return front->IsActive(); }));
    {
        wxWindowDisabler greyed(front);
        EXPECT_TRUE(PumpUntil([&] { return KeyboardHolder(*behind) == nullptr; }));
    }
    EXPECT_TRUE(PumpUntil([&] { return KeyboardHolder(*behind) == box; }));
    EXPECT_FALSE(PumpUntil([&] { return behind->IsActive(); }, std::chrono::seconds(2)))
        << "the window turned on again came to the front";
    EXPECT_TRUE(front->IsActive());
    behind->Destroy();
    front->Destroy();
    PumpUntil([] { return wxTopLevelWindows.empty(); });
}

} // namespace
