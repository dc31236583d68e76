// F1 from any control of a window and its Help button open the window's help
// topic (the index for an empty one, nothing for a window without help),
// while every other key still reaches the window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <optional>
#include <string>

#include "shell/help_requests.h"
#include "tests/support/fake_desktop_opener.h"
#include "tests/support/wx_pump.h"
#include "tests/support/wx_window_driving.h"

namespace {

using namespace testsupport;

// A window with a text box, a Cancel and a Help button.
struct HelpTestWindow {
    HelpTestWindow()
        : dialog(nullptr, wxID_ANY, "Help window")
        , text(new wxTextCtrl(&dialog, wxID_ANY))
    {
        new wxButton(&dialog, wxID_CANCEL, "Cancel");
        new wxButton(&dialog, wxID_HELP, "&Help");
    }
    wxDialog dialog;
    wxTextCtrl* text;
};

void PressHelpKey(wxWindow& window, int key, int modifiers = wxMOD_NONE)
{
    wxKeyEvent press(wxEVT_CHAR_HOOK);
    press.m_keyCode = key;
    press.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
    press.SetEventObject(&window);
    window.ProcessWindowEvent(press);
}

TEST(HelpRequestsTest, F1AndTheHelpButtonOpenTheTopicOfTheWindow)
{
    const struct {
        std::optional<std::string> topic;
        bool button; // the Help button, else F1 in the text box
        const char* page; // null: nothing opens
    } cases[] = {
        { "/html/volume.html", false, "/help/html/volume.html" },
        { "/html/volume.html", true, "/help/html/volume.html" },
        { "/KelvaneHtmlHelpFiles/emailnotifications.html", false,
            "/help/KelvaneHtmlHelpFiles/emailnotifications.html" },
        { "", false, "/help/index.html" },
        { "", true, "/help/index.html" },
        { std::nullopt, false, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topic.value_or("(none)") + (c.button ? " button" : " F1"));
        FakeDesktopOpener opener;
        HelpTestWindow window;
        BindHelpRequests(window.dialog, [&c] { return c.topic; });
        if (c.button)
            PressButton(window.dialog, wxID_HELP);
        else
            PressHelpKey(*window.text, WXK_F1);
        if (!c.page) {
            PumpEvents();
            EXPECT_TRUE(opener.Opened().empty());
            continue;
        }
        EXPECT_THAT(opener.FirstOpened(PumpEvents), testing::EndsWith(c.page));
    }
}

TEST(HelpRequestsTest, OtherKeysStillReachTheWindow)
{
    FakeDesktopOpener opener;
    HelpTestWindow window;
    BindHelpTopic(window.dialog, "/html/volume.html");
    // Ctrl+F1 is no help request.
    PressHelpKey(*window.text, WXK_F1, wxMOD_CONTROL);
    // Escape still cancels the window.
    WhenOpen<wxDialog>([](wxDialog& open) { PressEscape(*open.GetChildren()[0]); });
    EXPECT_EQ(window.dialog.ShowModal(), wxID_CANCEL);
    PumpEvents();
    EXPECT_TRUE(opener.Opened().empty());
}

} // namespace
