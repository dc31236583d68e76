// Escape and Return in any dialog, as the user presses them: Return presses
// the default button, Escape gives the safe answer, whatever the dialog's own
// buttons are and wherever its focus lies.
#include "foundation/ui/dialog_keys.h"

#include <gtest/gtest.h>

#include <functional>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

#include "tests/support/wx_typing.h"

namespace {

using testsupport::kStillOpen;

constexpr int kAddId = wxID_HIGHEST + 1;

// A dialog of a check box (which takes the focus) and the buttons the case asks for.
struct KeyedDialog : wxDialog {
    KeyedDialog(const char* title, const std::vector<std::pair<int, const char*>>& buttons)
        : wxDialog(nullptr, wxID_ANY, title)
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        check = new wxCheckBox(this, wxID_ANY, "Don't show this message again");
        column->Add(check, 0, wxALL, 8);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        for (const auto& [id, label] : buttons)
            row->Add(new wxButton(this, id, label), 0, wxALL, 4);
        column->Add(row);
        SetSizerAndFit(column);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(kAddId); }, kAddId);
    }
    wxCheckBox* check = nullptr;
};

struct KeyCase {
    const char* what;
    std::vector<std::pair<int, const char*>> buttons;
    std::function<void(KeyedDialog&)> setUp;
    int key;
    int ended; // the dialog's return code
};

const std::vector<std::pair<int, const char*>> kOkCancel { { wxID_OK, "OK" }, { wxID_CANCEL, "Cancel" } };

void GreyCancel(KeyedDialog& dialog)
{
    dialog.FindWindow(wxID_CANCEL)->Disable();
}

TEST(DialogKeysTest, ReturnPressesTheDefaultButtonAndEscapeGivesTheSafeAnswer)
{
    if (!wxTheApp)
        GTEST_SKIP() << "no display";
    const auto nothing = [](KeyedDialog&) {};
    const KeyCase cases[] = {
        { "Return on the check box", kOkCancel, nothing, WXK_RETURN, wxID_OK },
        { "Escape on the check box", kOkCancel, nothing, WXK_ESCAPE, wxID_CANCEL },
        { "Return with Cancel greyed", kOkCancel, GreyCancel, WXK_RETURN, wxID_OK },
        { "Escape with Cancel greyed: OK is the lone answer", kOkCancel, GreyCancel, WXK_ESCAPE, wxID_OK },
        { "Escape named Cancel, which is greyed", kOkCancel,
            [](KeyedDialog& dialog) {
                GreyCancel(dialog);
                dialog.SetEscapeId(wxID_CANCEL);
            },
            WXK_ESCAPE, wxID_OK },
        { "Escape turned off, Cancel greyed, and no handler of the dialog's takes it", kOkCancel,
            [](KeyedDialog& dialog) {
                GreyCancel(dialog);
                dialog.SetEscapeId(wxID_NONE);
            },
            WXK_ESCAPE, wxID_OK },
        { "OK alone", { { wxID_OK, "OK" } }, nothing, WXK_ESCAPE, wxID_OK },
        { "a default of the dialog's own",
            { { kAddId, "&Add" }, { wxID_OK, "OK" }, { wxID_CANCEL, "Cancel" } },
            [](KeyedDialog& dialog) { static_cast<wxButton*>(dialog.FindWindow(kAddId))->SetDefault(); },
            WXK_RETURN, kAddId },
        { "no buttons: Escape closes it as the close box does", { { kAddId, "&Add" } }, nothing, WXK_ESCAPE,
            wxID_CANCEL },
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A title of its own: the last case's dialog may still be on the display.
        KeyedDialog dialog(c.what, c.buttons);
        c.setUp(dialog);
        EXPECT_EQ(testsupport::PressWhileModal(dialog, c.key, dialog.check), c.ended);
        EXPECT_FALSE(dialog.check->IsChecked()) << "the key ticked the box";
    }
}

// A window that is no question (a list, a progress window) has no answer to give: Escape leaves it open.
TEST(DialogKeysTest, EscapeLeavesAModelessWindowWithoutCancelOrOkOpen)
{
    if (!wxTheApp)
        GTEST_SKIP() << "no display";
    KeyedDialog window("Keys", { { kAddId, "&Add" } });
    window.Show();
    ASSERT_TRUE(testsupport::PumpUntil([] { return CountShownWindowsTitled("Keys", getpid()) == 1; }));
    {
        KeyboardHold hold(wxGetX11Display(), "Keys", getpid());
        ASSERT_TRUE(hold.Held());
        hold.TakeFocus();
        wxUIActionSimulator().Char(WXK_ESCAPE);
    }
    EXPECT_FALSE(testsupport::PumpUntil([&] { return !window.IsShown(); }, std::chrono::milliseconds(500)));
}

} // namespace
