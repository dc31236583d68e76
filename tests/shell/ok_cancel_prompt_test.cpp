#include "shell/ok_cancel_prompt.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/timer.h>

#include "foundation/registry_helpers.h"
#include "platform/registry.h"
#include "shell/ok_cancel_check_dlg.h"
#include "shell/settings_table.h"
#include "tests/support/wx_typing.h"

namespace {

class OkCancelPromptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::DeleteRegistryValue(
            platform::RegistryHive::CurrentUser, kKelvaneSettingsKey, "MessageBoxFlags");
    }
    void TearDown() override { SetOkCancelCheckAsker({}); }

    // Answers every note with the given answer and counts them.
    void Answer(OkCancelCheckAnswer answer)
    {
        SetOkCancelCheckAsker([this, answer](const OkCancelCheckRequest& request) {
            ++m_asked;
            m_last = request;
            return answer;
        });
    }
    int Ask(int bit)
    {
        return OkCancelWithDontAskAgain(true, nullptr, "Title", "Message", bit, false, "/topic.html", false);
    }

    int m_asked = 0;
    OkCancelCheckRequest m_last;
};

TEST_F(OkCancelPromptTest, SilencedBitConfirmsWithoutAskingOtherBitsStillAsk)
{
    ASSERT_EQ(SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MessageBoxFlags", 2), ERROR_SUCCESS);
    Answer({ false, false });
    EXPECT_EQ(Ask(2), 1);
    EXPECT_EQ(m_asked, 0);
    EXPECT_EQ(Ask(4), 0);
    EXPECT_EQ(m_asked, 1);
    EXPECT_EQ(m_last.helpTopic, "/topic.html");
    EXPECT_TRUE(m_last.wide);
}

TEST_F(OkCancelPromptTest, OnlyOkWithTheBoxTickedSetsTheBit)
{
    struct Case {
        OkCancelCheckAnswer answer;
        int result;
        int flagsAfter;
    };
    const Case cases[] = {
        { { false, true }, 0, 1 }, // ticked but cancelled: not silenced
        { { true, false }, 1, 1 },
        { { true, true }, 1, 1 | 4 },
    };
    for (const Case& c : cases) {
        ASSERT_EQ(
            SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MessageBoxFlags", 1), ERROR_SUCCESS);
        Answer(c.answer);
        EXPECT_EQ(Ask(4), c.result);
        EXPECT_EQ(ReadMessageBoxFlags(), c.flagsAfter);
    }
}

// While the question is open the downloader may silence others of the main program's questions.
TEST_F(OkCancelPromptTest, TickingTheBoxKeepsBitsSetWhileTheQuestionWasOpen)
{
    ASSERT_EQ(SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MessageBoxFlags", 1), ERROR_SUCCESS);
    SetOkCancelCheckAsker([](const OkCancelCheckRequest&) {
        AddRegValueBits(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MessageBoxFlags", 0x10);
        return OkCancelCheckAnswer { true, true };
    });
    EXPECT_EQ(Ask(4), 1);
    EXPECT_EQ(ReadMessageBoxFlags(), 1 | 4 | 0x10);
}

// The real dialog: OK pressed with the box ticked, from a timer while it is modal.
TEST_F(OkCancelPromptTest, DialogReportsTheTickedBoxAndHidesHelpWithoutATopic)
{
    COkCancelCheckDlg dlg(COkCancelCheckDlg::kNarrowTemplate, nullptr, "Note", "Files will be moved.");
    dlg.m_bDisableCancel = true;
    wxTimer timer;
    bool helpShown = true;
    bool cancelEnabled = true;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        helpShown = dlg.FindWindow(1375)->IsShown();
        cancelEnabled = dlg.FindWindow(wxID_CANCEL)->IsEnabled();
        static_cast<wxCheckBox*>(dlg.FindWindow(1039))->SetValue(true);
        dlg.EndModal(wxID_OK);
    });
    timer.StartOnce(100);
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    EXPECT_TRUE(dlg.IsChecked());
    EXPECT_FALSE(helpShown);
    EXPECT_FALSE(cancelEnabled);
    EXPECT_EQ(static_cast<wxCheckBox*>(dlg.FindWindow(1039))->GetLabel(), "Don't show this dialog again");
}

// A note that names a folder shows the folder as it is written, "&" and all.
TEST_F(OkCancelPromptTest, AFolderInTheMessageShowsAsWritten)
{
    COkCancelCheckDlg notice(COkCancelCheckDlg::kWideTemplate, nullptr, "Note", "Nothing in /data/R&D/update.");
    EXPECT_EQ(static_cast<wxControl*>(notice.FindWindow(1360))->GetLabelText(), "Nothing in /data/R&D/update.");
}

// The notice that the database was not updated, as the user meets it: the
// focus on its check box, Cancel greyed. Escape and the close box dismiss it
// as OK does, its one answer; Return presses OK and leaves the box unticked.
TEST_F(OkCancelPromptTest, EscapeAndReturnEndTheNoticeWithItsAnswer)
{
    const struct {
        const char* what;
        bool noCancel;
        int key; // 0: the close box
        int pressed;
    } cases[] = {
        { "Escape, Cancel greyed", true, WXK_ESCAPE, wxID_OK },
        { "Return, Cancel greyed", true, WXK_RETURN, wxID_OK },
        { "close box, Cancel greyed", true, 0, wxID_OK },
        { "Escape with Cancel", false, WXK_ESCAPE, wxID_CANCEL },
        { "Return with Cancel", false, WXK_RETURN, wxID_OK },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A title of its own: the last case's notice may still be on the display.
        COkCancelCheckDlg notice(COkCancelCheckDlg::kWideTemplate, nullptr, c.what,
            "The database was not updated.\nThis may be because no update files of the expected type were "
            "found "
            "in the update folder.");
        notice.m_bDisableCancel = c.noCancel;
        notice.m_helpTopic = "/KelvaneHtmlHelpFiles/dataupdate.html";
        if (c.key != 0) {
            EXPECT_EQ(testsupport::PressWhileModal(notice, c.key), c.pressed);
        } else {
            notice.CallAfter([&notice] { notice.Close(); });
            EXPECT_EQ(notice.ShowModal(), c.pressed);
        }
        EXPECT_FALSE(notice.IsChecked());
    }
}

} // namespace
