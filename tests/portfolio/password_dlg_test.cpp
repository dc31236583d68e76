// The password question: capitals back whatever was typed, the optional check
// box, and one dialog asked twice.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>

#include "portfolio/password_dlg.h"
#include "portfolio/password_entry.h"
#include "tests/support/wx_window_driving.h"

namespace {

using namespace testsupport;

TEST(PasswordEntryTest, SmallLettersComeBackAsCapitalsAndNothingElseChanges)
{
    // The letters need a table, not one fixed step: e-acute goes from E9 to C9, 20 hex lower, but
    // s-caron from 9A to 8A, only 10 lower. Taking 20 hex from the division sign F7 would give D7,
    // the multiplication sign.
    struct {
        std::string typed;
        std::string password;
    } cases[] = {
        { "secret", "SECRET" },
        { "MiXeD9 !-_z", "MIXED9 !-_Z" },
        { "", "" },
        // Code page 1252: e-acute, s-caron, oe, z-caron, y-diaeresis, thorn.
        { "\xE9\x9A\x9C\x9E\xFF\xFE", "\xC9\x8A\x8C\x8E\x9F\xDE" },
        // Division sign, sharp s and micro sign have no capital of their own.
        { "\xF7\xDF\xB5", "\xF7\xDF\xB5" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPasswordEntry::UpperCase(c.typed), c.password) << c.typed;
}

TEST(PasswordEntryTest, KeepsWhatAPortfolioCanStoreAndTheTickOnlyOfAShownBox)
{
    CPasswordEntry entry("Password:");
    // Covers two rules at once: 120 letters are cut to kMaxLength, and the tick is dropped because
    // no check box text has been set yet.
    entry.Accept(std::string(120, 'k'), true);
    EXPECT_EQ(entry.GetPassword(), std::string(CPasswordEntry::kMaxLength, 'K'));
    EXPECT_FALSE(entry.IsCheckBoxChecked());
    entry.SetCheckBoxText("Remember");
    entry.Accept("a", true);
    EXPECT_TRUE(entry.IsCheckBoxChecked());
}

TEST(PasswordDlgTest, OkGivesCapitalsAndTheTickAndASecondAskingStartsEmpty)
{
    // The message names the portfolio's file, which may hold "&".
    CPasswordDlg dialog("Type the password for R&D Growth.kvp:", nullptr);
    dialog.SetCheckBoxText("Ask for it when the portfolio opens");
    std::string message;
    bool boxShown = false;
    WhenOpen<CPasswordDlg>([&](CPasswordDlg& open) {
        // GetLabelText returns the text as the user sees it. In a raw label a visible "&" has to
        // be doubled, as a single one marks a shortcut letter.
        message = static_cast<wxControl*>(open.FindWindow(CPasswordDlg::kMessageId))
                      ->GetLabelText()
                      .ToStdString();
        boxShown = open.FindWindow(CPasswordDlg::kCheckBoxId)->IsShown();
        auto* field = static_cast<wxTextCtrl*>(open.FindWindow(CPasswordDlg::kPasswordId));
        field->ChangeValue("Open Sesame 7");
        static_cast<wxCheckBox*>(open.FindWindow(CPasswordDlg::kCheckBoxId))->SetValue(true);
        EXPECT_TRUE(TakeScreenshot(open, "portfolio_password"));
        PressButton(open, wxID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.GetTitle(), "Input Password");
    EXPECT_EQ(message, "Type the password for R&D Growth.kvp:");
    EXPECT_TRUE(boxShown);
    // The answer is read after ShowModal has returned, so it must outlast the closing of the
    // window.
    EXPECT_EQ(dialog.GetPassword(), "OPEN SESAME 7");
    EXPECT_TRUE(dialog.IsCheckBoxChecked());

    // The confirmation: the field starts empty, and Escape keeps the first answer.
    dialog.SetMessage("Type it again:");
    // A start value the field cannot hold, so the empty text expected below proves that the field
    // was read.
    std::string shownAgain = "not read";
    WhenOpen<CPasswordDlg>([&](CPasswordDlg& open) {
        message = open.FindWindow(CPasswordDlg::kMessageId)->GetLabel().ToStdString();
        auto* field = static_cast<wxTextCtrl*>(open.FindWindow(CPasswordDlg::kPasswordId));
        shownAgain = field->GetValue().ToStdString();
        field->ChangeValue("other");
        PressEscape(open);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(message, "Type it again:");
    EXPECT_EQ(shownAgain, "");
    EXPECT_EQ(dialog.GetPassword(), "OPEN SESAME 7");
}

TEST(PasswordDlgTest, WithoutCheckBoxTextTheBoxIsHiddenAndAnEmptyPasswordIsGiven)
{
    CPasswordDlg dialog("This portfolio is protected. Password:", nullptr);
    // Starts as true, so the false expected below can come only from the script having run.
    bool boxShown = true;
    WhenOpen<CPasswordDlg>([&](CPasswordDlg& open) {
        auto* box = static_cast<wxCheckBox*>(open.FindWindow(CPasswordDlg::kCheckBoxId));
        boxShown = box->IsShown() || box->IsEnabled();
        // A hidden box can still be ticked from code. The dialog must go by whether the box was
        // offered, not by its value.
        box->SetValue(true);
        PressButton(open, wxID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_FALSE(boxShown);
    // Empty is a valid answer to OK, which is why text that cannot be converted needs a refusal of
    // its own.
    EXPECT_EQ(dialog.GetPassword(), "");
    EXPECT_FALSE(dialog.IsCheckBoxChecked());
}

TEST(PasswordDlgTest, APasswordTheFileCannotHoldIsRefusedNotTakenAsEmpty)
{
    CPasswordDlg dialog("New password:", nullptr);
    bool stayedOpen = false;
    std::string refusal;
    WhenOpen<CPasswordDlg>([&](CPasswordDlg& open) {
        auto* field = static_cast<wxTextCtrl*>(open.FindWindow(CPasswordDlg::kPasswordId));
        // Cyrillic letters, which code page 1252 lacks. A failed conversion in wxWidgets yields an
        // empty string, so without a check this would pass for an empty password.
        field->ChangeValue(wxString::FromUTF8("\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C"));
        PressButton(open, wxID_OK);
        // Read before the second OK, which does close the dialog.
        stayedOpen = open.IsModal();
        refusal = open.FindWindow(CPasswordDlg::kRefusalId)->GetLabel().ToStdString();
        EXPECT_TRUE(TakeScreenshot(open, "portfolio_password_refused"));
        // The accented letter takes two bytes in UTF-8 but is the single byte E9 in code page
        // 1252, and its capital is C9, as expected at the end.
        field->ChangeValue(wxString::FromUTF8("caf\xC3\xA9"));
        PressButton(open, wxID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(refusal.empty());
    EXPECT_EQ(dialog.GetPassword(), "CAF\xC9");
}

TEST(PasswordDlgTest, TheCloseBoxIsCancel)
{
    CPasswordDlg dialog("Password:", nullptr);
    WhenOpen<CPasswordDlg>([](CPasswordDlg& open) {
        static_cast<wxTextCtrl*>(open.FindWindow(CPasswordDlg::kPasswordId))->ChangeValue("x");
        // Close sends the close event, as the window's own close box does. The typed "x" is
        // dropped, so the password stays as empty as it began.
        open.Close();
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(dialog.GetPassword(), "");
    EXPECT_FALSE(dialog.IsCheckBoxChecked());
}

} // namespace
