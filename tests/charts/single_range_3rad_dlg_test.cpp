// The moving-average question as the watch lists and the settings pages use it:
// its period list, its presets and what OK reads back.
#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

#include "charts/single_range_3rad_dlg.h"
#include "tests/support/modal_dialog_script.h"
#include "tests/support/wx_screenshot.h"
#include "tests/support/wx_window_driving.h"

namespace {

// The order matters: a type's index is its offset from kFirstTypeId and the number GetAverageType
// returns.
const std::array<std::string, 3> kTypes { "Simple", "Linearly weighted", "Exponentially weighted" };

wxComboBox& PeriodBox(CSingleRange3RadDlg& dialog)
{
    // The dialog must already have its period box, since the window found is dereferenced at once.
    return *dynamic_cast<wxComboBox*>(dialog.FindWindow(CSingleRange3RadDlg::kPeriodId));
}

} // namespace

TEST(SingleRange3RadPeriods, TypedTextGivesItsLeadingWholeNumber)
{
    struct Case {
        const char* text;
        int period;
    };
    // Reading stops at the first character that is no digit, so "7x" gives 7, and text without a
    // leading digit gives 0.
    for (const Case& c :
        std::vector<Case> { { "20", 20 }, { "7x", 7 }, { "", 0 }, { "abc", 0 }, { "999", 999 } })
        EXPECT_EQ(CSingleRange3RadDlg::PeriodFromText(c.text), c.period) << c.text;
}

TEST(SingleRange3RadDlg, PresetsTheExactPeriodAndReadsTypedTextAndTypeOnOk)
{
    // The 2 is the period to preset and the 1 the type, so the second radio button is expected to
    // be on.
    CSingleRange3RadDlg dialog("Define Moving Average", "Period (Days)", kTypes, 0, 2, 1, false, nullptr);
    // 2, not 20 or 200 that begin with the same text.
    EXPECT_EQ(PeriodBox(dialog).GetStringSelection(), "2");
    EXPECT_TRUE(
        dynamic_cast<wxRadioButton*>(dialog.FindWindow(CSingleRange3RadDlg::kFirstTypeId + 1))->GetValue());
    // Hiding has to come before ShowModal, as the script looks at these controls while the dialog
    // is up.
    dialog.HideDrawCurveButton();
    dialog.HideSeparateChartCheck();
    dialog.HideColour();
    dialog.SetExplanationText("Alert when price curve is above this moving average");

    // ShowModal blocks, so the checks and the input are given beforehand as a script that runs
    // once the dialog is shown.
    testsupport::ModalDialogScript script({ [](wxDialog& shown) {
        auto& average = dynamic_cast<CSingleRange3RadDlg&>(shown);
        EXPECT_FALSE(average.FindWindow(CSingleRange3RadDlg::kDrawCurveId)->IsShown());
        EXPECT_FALSE(average.FindWindow(CSingleRange3RadDlg::kSeparateChartId)->IsShown());
        EXPECT_FALSE(average.FindWindow(CSingleRange3RadDlg::kColourId)->IsShown());
        EXPECT_EQ(average.FindWindow(CSingleRange3RadDlg::kExplanationId)->GetLabel(),
            "Alert when price curve is above this moving average");
        testsupport::SaveScreenshot(average, testsupport::ScreenshotPath("define_moving_average"));
        // A typed period outside the list is taken as it is.
        PeriodBox(average).SetValue("999");
        dynamic_cast<wxRadioButton*>(average.FindWindow(CSingleRange3RadDlg::kFirstTypeId + 2))
            ->SetValue(true);
        testsupport::PressButton(average, wxID_OK);
    } });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.GetPeriod(), 999);
    EXPECT_EQ(dialog.GetAverageType(), 2);
}

TEST(SingleRange3RadDlg, CancelKeepsTheValuesItWasGiven)
{
    // The true argument asks for odd periods only, and the list then starts from 3.
    CSingleRange3RadDlg dialog("Centred Average", "Period (days)", kTypes, 0xFF, 21, 0, true, nullptr);
    // Odd periods only: 21 is listed, 20 is not.
    EXPECT_EQ(PeriodBox(dialog).GetStringSelection(), "21");
    EXPECT_EQ(PeriodBox(dialog).FindString("20"), wxNOT_FOUND);
    EXPECT_EQ(PeriodBox(dialog).GetString(0), "3");
    testsupport::ModalDialogScript script({ [](wxDialog& shown) {
        PeriodBox(dynamic_cast<CSingleRange3RadDlg&>(shown)).SetValue("5");
        testsupport::PressButton(shown, wxID_CANCEL);
    } });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    // The script typed 5, but Cancel reads nothing back, so the getters still give the 21 and 0xFF
    // from the constructor.
    EXPECT_EQ(dialog.GetPeriod(), 21);
    EXPECT_EQ(dialog.GetColour(), 0xFFu);
}

// OK refuses a period no average can have, with a message, and leaves the
// dialog open with the text to mend; a period of 2 is then taken.
TEST(SingleRange3RadDlg, PeriodsNoAverageCanHaveAreRefusedAtOk)
{
    CSingleRange3RadDlg dialog("Define Moving Average", "Period (Days)", kTypes, 0, 20, 0, false, nullptr);
    // The empty text comes last and has a message of its own, which the check of told[3] relies
    // on.
    const std::vector<std::string> refused { "0", "1", "abc", "" };
    std::vector<std::string> told;
    std::vector<std::string> left;
    // Types a period into the open average question and presses its OK.
    const auto typeAndPressOk = [](const std::string& text) {
        // The press is put off with CallAfter because a refused OK opens a message box in its own
        // modal loop; the script's action can return before that box is shown.
        wxTheApp->CallAfter([text] {
            auto* average = testsupport::FindTopLevel<CSingleRange3RadDlg>();
            ASSERT_NE(average, nullptr);
            PeriodBox(*average).SetValue(text);
            testsupport::PressButton(*average, wxID_OK);
        });
    };
    // One action serves the question itself, then one each refusal's message box: 1 + 4 = 5 in
    // all.
    std::vector<testsupport::ModalDialogScript::Action> actions {
        [&](wxDialog&) { typeAndPressOk(refused[0]); } };
    for (std::size_t i = 0; i < refused.size(); ++i)
        actions.push_back([&, i](wxDialog& refusal) {
            told.push_back(static_cast<wxMessageDialogBase&>(refusal).GetMessage().ToStdString());
            testsupport::PressEscape(refusal);
            // Queued before the next text is typed, so it reads what the refusal left in the box.
            // Calls put off with CallAfter run in the order they were made.
            wxTheApp->CallAfter([&] {
                auto* average = testsupport::FindTopLevel<CSingleRange3RadDlg>();
                ASSERT_NE(average, nullptr);
                left.push_back(PeriodBox(*average).GetValue().ToStdString());
            });
            // After the fourth refusal no refused text is left, so 2 is typed, OK accepts it and
            // ShowModal returns.
            typeAndPressOk(i + 1 < refused.size() ? refused[i + 1] : "2");
        });
    testsupport::ModalDialogScript script(actions);
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(left, refused);
    ASSERT_EQ(told.size(), refused.size());
    EXPECT_EQ(told[0], "A moving average cannot have a period of \"0\".\nPlease type a whole number of days from 2 "
                       "to 999.");
    EXPECT_EQ(told[3], "The moving average needs a period. Please type a whole number of days from 2 to 999.");
    EXPECT_EQ(dialog.GetPeriod(), 2);
}
