// Escape and Return in a sample of the main program's own dialogs, from
// several of its folders, as the user presses them: each ends on Escape with
// its safe answer and on Return with its default button, and a control that
// takes Return itself (a text of several lines) keeps it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <wx/app.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include "app/about_dlg.h"
#include "charts/add_text_dlg.h"
#include "foundation/ui/endable_message_box.h"
#include "shell/check_box_dlg.h"
#include "shell/text_list_select_dlg.h"
#include "tests/support/wx_typing.h"

namespace {

using testsupport::kStillOpen;

struct ProgramDialogCase {
    const char* what;
    std::function<std::unique_ptr<wxDialog>()> make;
    int key;
    int ended; // what ShowModal returns
};

std::unique_ptr<wxDialog> TwoLineList()
{
    int line = 0;
    return std::make_unique<CTextListSelectDlg>(
        nullptr, "Select Securities", [line](std::string& text, long& value) mutable {
            text = line == 0 ? "ALPHA" : "BETA";
            value = line;
            return ++line <= 2;
        });
}

TEST(ProgramDialogKeysTest, EachEndsOnEscapeAndReturnAsItsButtonsSay)
{
    if (!wxTheApp)
        GTEST_SKIP() << "no display";
    const auto about = [] { return std::make_unique<CAboutDlg>(nullptr); };
    const auto question = [] {
        return std::make_unique<EndableMessageDialog>(
            nullptr, "Delete the chart?", "Delete", wxYES_NO | wxICON_QUESTION);
    };
    const auto check = [] {
        return std::make_unique<CSingleCheckDlg>(nullptr, "Show Volume", "Show the volume pane", false);
    };
    const ProgramDialogCase cases[] = {
        { "About: Escape gives OK, its one answer", about, WXK_ESCAPE, wxID_OK },
        { "About: Return presses OK", about, WXK_RETURN, wxID_OK },
        { "a question: Escape gives No", question, WXK_ESCAPE, wxID_NO },
        { "a question: Return gives Yes", question, WXK_RETURN, wxID_YES },
        { "a check box: Return presses OK", check, WXK_RETURN, wxID_OK },
        { "a check box: Escape gives Cancel", check, WXK_ESCAPE, wxID_CANCEL },
        { "a list to pick from: Escape gives Cancel", TwoLineList, WXK_ESCAPE, wxID_CANCEL },
    };
    for (const ProgramDialogCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<wxDialog> dialog = c.make();
        // A title of its own: the last case's dialog may still be on the display.
        dialog->SetTitle(c.what);
        EXPECT_EQ(testsupport::PressWhileModal(*dialog, c.key), c.ended);
    }
}

// Return in the chart text's field starts a new line; the dialog stays.
TEST(ProgramDialogKeysTest, ReturnInATextOfSeveralLinesStartsANewLine)
{
    if (!wxTheApp)
        GTEST_SKIP() << "no display";
    CAddTextDlg dialog(nullptr, [] {});
    auto* text = static_cast<wxTextCtrl*>(dialog.FindWindow(CAddTextDlg::kTextId));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(
        testsupport::PressWhileModal(dialog, WXK_RETURN, text, std::chrono::milliseconds(500)), kStillOpen);
    EXPECT_EQ(text->GetValue(), "\n");
}

} // namespace
