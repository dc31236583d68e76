// The golden-cross settings: what is read, kept, clamped and written, and the
// window driven as a user would.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "charts/golden_cross_settings_dlg.h"
#include "charts/golden_cross_settings_form.h"
#include "charts/single_range_3rad_dlg.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/title_width.h"
#include "shell/color_button.h"
#include "shell/preferences_dlg.h"
#include "shell/settings_table.h"
#include "tests/support/modal_dialog_script.h"
#include "tests/support/wx_pump.h"
#include "tests/support/wx_screenshot.h"
#include "tests/support/wx_window_driving.h"

namespace {

// Writes one setting where the form and the preferences read it. SetRegValueInt returns 0 on
// success. A failed assertion is reported but returns from this helper alone.
void Store(const char* name, int value)
{
    ASSERT_EQ(SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, value), 0);
}

// Reads one setting back past the form and the getters. The call's result is not checked: -12345
// is put in first so that a missing value shows up as a number no test expects.
int Stored(const char* name)
{
    int value = -12345;
    GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, &value);
    return value;
}

// The window and the computations have separate defaults for the same settings. Opening the window
// must not change what the computations use; saving it must.
TEST(GoldenCrossSettingsForm, WindowDefaultsAreStoredOnlyBySaving)
{
    GoldenCrossSettingsForm form;
    form.Load();
    // The form offers 0xC80000 here while the getter below still answers 0x00C8C8, since loading
    // writes nothing.
    EXPECT_EQ(form.MA2().colour, 0xC80000u);
    EXPECT_TRUE(form.OnlyBuy());
    // The price curve stays shown, in the window as in the chart.
    EXPECT_FALSE(form.HidePriceCurve());
    EXPECT_EQ(form.BuyColour(), 0x00ADCDu);
    // Without the window the computations use the getters' own defaults.
    EXPECT_EQ(thePreferences.GetGCMovingAverage2Colour(), 0x00C8C8);
    EXPECT_EQ(thePreferences.GetGCOnlyListWhereNoSellGCAfterLatestBuyGC(), 0);
    EXPECT_FALSE(thePreferences.GetGCHidePriceCurve());

    // Saving writes the form's values, defaults included, so from here on the getters give what
    // the window showed.
    ASSERT_TRUE(form.Save());
    EXPECT_EQ(thePreferences.GetGCMovingAverage2Colour(), 0xC80000);
    EXPECT_EQ(thePreferences.GetGCOnlyListWhereNoSellGCAfterLatestBuyGC(), 1);
    EXPECT_FALSE(thePreferences.GetGCHidePriceCurve());
    EXPECT_EQ(thePreferences.GetGCOnlyCalculateGCsWithinDays(), 1000);

    // Load reads the settings afresh, so a value stored after the first load replaces the one the
    // form held.
    Store(setting::GCHidePriceCurve, 1);
    form.Load();
    EXPECT_TRUE(form.HidePriceCurve());
}

TEST(GoldenCrossSettingsForm, StoredValuesOutsideTheLimitsAreBroughtWithin)
{
    // Periods and days outside their limits go to the nearest limit: 1 becomes 2, 100000 becomes
    // kMaxPeriod and 4000 days become 3649. A type has no nearest neighbour, so the unknown 7
    // falls back to 0.
    Store(setting::GCMovingAverage1Range, 1);
    Store(setting::GCMovingAverage1Type, 7);
    Store(setting::GCMovingAverage2Range, 100000);
    Store(setting::GCOnlyCalculateGCsWithinDays, 4000);
    GoldenCrossSettingsForm form;
    form.Load();
    EXPECT_EQ(form.MA1().period, 2);
    EXPECT_EQ(form.MA1().type, 0);
    EXPECT_EQ(form.MA2().period, GoldenCrossSettingsForm::kMaxPeriod);
    EXPECT_EQ(form.WithinDays(), 3649);

    // The order is colour, period, type. SetMA2 limits the period, here from 0 to 2, and stores
    // all three at once with no call to Save.
    form.SetMA2({ 0x123456, 0, 2 });
    EXPECT_EQ(Stored(setting::GCMovingAverage2Range), 2);
    EXPECT_EQ(Stored(setting::GCMovingAverage2Type), 2);
    EXPECT_EQ(Stored(setting::GCMovingAverage2Colour), 0x123456);
}

TEST(GoldenCrossSettingsForm, TypedDaysAreTakenWithinTheLimitsOrRefused)
{
    // Numbers outside the limits are taken and clamped, even one too long for an int. Text that is
    // empty or not wholly a number is refused and leaves the 1000 days as they were. Spaces around
    // a number do no harm.
    struct Case {
        const char* text;
        bool taken;
        int days;
    } const cases[] = {
        { "30", true, 30 }, { " 45 ", true, 45 }, { "1", true, 2 }, { "-5", true, 2 }, { "99999", true, 3649 },
        { "99999999999999999999", true, 3649 }, { "", false, 1000 }, { "abc", false, 1000 }, { "12x", false, 1000 },
    };
    for (const Case& c : cases) {
        // Stored again on each pass, because text that is taken is written at once and would
        // otherwise become the next case's starting value.
        Store(setting::GCOnlyCalculateGCsWithinDays, 1000);
        GoldenCrossSettingsForm form;
        form.Load();
        EXPECT_EQ(form.TakeWithinDaysText(c.text), c.taken) << c.text;
        EXPECT_EQ(form.WithinDays(), c.days) << c.text;
        EXPECT_EQ(Stored(setting::GCOnlyCalculateGCsWithinDays), c.days) << c.text;
    }
    // The list's entries run from 2 to 3649: each number has exactly its own.
    EXPECT_EQ(GoldenCrossSettingsForm::WithinDaysEntry(2), 0);
    // An entry's index is the number of days less 2, so 20 days is entry 18. Days outside the list
    // give -1.
    EXPECT_EQ(GoldenCrossSettingsForm::WithinDaysEntry(20), 18);
    EXPECT_EQ(GoldenCrossSettingsForm::WithinDaysEntry(3649), 3647);
    EXPECT_EQ(GoldenCrossSettingsForm::WithinDaysEntry(3650), -1);
    EXPECT_EQ(GoldenCrossSettingsForm::WithinDaysEntry(1), -1);
}

// A stored 2 is the list's first entry, index 0, which must show as a real choice and not be
// mistaken for nothing chosen.
TEST(GoldenCrossSettingsWindow, AStoredTwoShowsTwoAndEnterKeepsTypedDays)
{
    Store(setting::GCOnlyCalculateGCsWithinDays, 2);
    CGoldenCRossSettings dialog(nullptr);
    dialog.SetCaption("Golden Cross Report Settings");
    dialog.HideHidePriceCheck(1);
    // Registered before ShowModal, which does not return until the window closes. The function
    // given here runs while the window is open.
    testsupport::WhenOpen<CGoldenCRossSettings>([](CGoldenCRossSettings& open) {
        EXPECT_EQ(open.GetTitle(), "Golden Cross Report Settings");
        EXPECT_FALSE(open.FindWindow(CGoldenCRossSettings::kHidePriceId)->IsShown());
        EXPECT_TRUE(open.FindWindow(CGoldenCRossSettings::kOnlyBuyId)->IsShown());
        // From 2 to 3649 inclusive there are 3649 - 2 + 1 = 3648 entries.
        EXPECT_EQ(open.WithinDaysList()->GetCount(), 3648u);
        EXPECT_EQ(open.WithinDaysList()->GetSelection(), 0);
        EXPECT_EQ(open.WithinDaysList()->GetValue(), "2");
        // Four digits with the entry's inner margins (about a digit each side) beside them.
        wxTextCtrl* text = open.WithinDaysList()->GetTextCtrl();
        ASSERT_NE(text, nullptr);
        EXPECT_GE(text->GetClientSize().x, text->GetTextExtent("364900").x);
        testsupport::TakeScreenshot(open, "golden_cross_settings");
        // Typed and confirmed with Enter while the list still has the focus.
        open.WithinDaysList()->SetFocus();
        // ChangeValue sends no text event, so OK has to read the days from the control itself and
        // not rely on an earlier change having been noticed.
        open.WithinDaysList()->ChangeValue("30");
        testsupport::PressButton(open, wxID_OK);
    });
    ASSERT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.GetWithinDays(), 30);
    EXPECT_EQ(thePreferences.GetGCOnlyCalculateGCsWithinDays(), 30);
    // The test never touched this box. OK stored the window's own default for it, which differs
    // from the getter's default of 0.
    EXPECT_EQ(thePreferences.GetGCOnlyListWhereNoSellGCAfterLatestBuyGC(), 1);
}

TEST(GoldenCrossSettingsWindow, PastedDaysThatAreNoNumberAreRefusedAtOkAndNeverSwappedForTheOldDays)
{
    Store(setting::GCOnlyCalculateGCsWithinDays, 1000);
    CGoldenCRossSettings dialog(nullptr);
    // What the script sees is copied out here, so that it can be checked after the windows have
    // closed.
    std::string told;
    wxString left;
    // The steps play in order, one for each dialog that opens: first the settings, then the
    // message box that OK brings up over them.
    testsupport::ModalDialogScript script({
        [](wxDialog& settings) {
            auto* days = static_cast<CGoldenCRossSettings&>(settings).WithinDaysList();
            days->SetFocus();
            days->ChangeValue("-2a0.05");
            // From the event loop: the refusal's own loop must let the script run again.
            wxTheApp->CallAfter([&settings] { testsupport::PressButton(settings, wxID_OK); });
        },
        [&](wxDialog& refusal) {
            told = static_cast<wxMessageDialogBase&>(refusal).GetMessage().ToStdString();
            testsupport::PressEscape(refusal);
            // Put off until the event loop runs, so that the message box is left before the
            // settings window is used again.
            wxTheApp->CallAfter([&left] {
                // Still open, with the text as pasted for the user to mend.
                auto* settings = testsupport::FindTopLevel<CGoldenCRossSettings>();
                ASSERT_NE(settings, nullptr);
                left = settings->WithinDaysList()->GetValue();
                // A valid number this time, so the second OK closes the window and ShowModal can
                // return. Without it the test would wait for ever.
                settings->WithinDaysList()->ChangeValue("200");
                testsupport::PressButton(*settings, wxID_OK);
            });
        },
    });
    ASSERT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(told, "The number of days \"-2a0.05\" is not a whole number.\nPlease type a number of days from 2 to 3649.");
    EXPECT_EQ(left, "-2a0.05");
    EXPECT_EQ(Stored(setting::GCOnlyCalculateGCsWithinDays), 200);
}

// Each average's window shows its whole caption ("Define Golden Cross Moving
// Average 1", wider than its controls) and starts in its period, where Enter is OK.
TEST(GoldenCrossSettingsWindow, TheAveragesWindowsShowTheirWholeCaptionAndStartInThePeriod)
{
    CGoldenCRossSettings dialog(nullptr);
    std::vector<std::string> titles;
    // Shared by both averages' windows. The title is added first, so that titles.back() names the
    // window in a failure and titles.size() numbers its screenshot.
    const auto average = [&titles](wxDialog& shown) {
        titles.push_back(shown.GetTitle().ToStdString());
        EXPECT_GE(shown.GetSize().x, TitleBarWidth(shown)) << titles.back();
        wxWindow* period = shown.FindWindow(CSingleRange3RadDlg::kPeriodId);
        // Focus can arrive after the window is shown, so the test pumps events until the period
        // has it.
        EXPECT_TRUE(testsupport::PumpUntil([period] { return wxWindow::FindFocus() == period; }));
        testsupport::TakeScreenshot(shown, "golden_cross_average_" + std::to_string(titles.size()));
        shown.EndModal(wxID_CANCEL);
    };
    // Each window opens from the settings as its button's click does.
    const auto press = [&dialog](int button) {
        // The press is queued on the settings window so that the script step can return first. The
        // button opens another modal window, and that one needs the script to play its next step.
        dialog.CallAfter([&dialog, button] { testsupport::PressButton(dialog, button); });
    };
    // Three steps in a chain: the settings press the first average's button, the first average's
    // window closes and queues the second button, and the second average's window closes and
    // queues the end of the settings.
    testsupport::ModalDialogScript script({ [&](wxDialog&) { press(CGoldenCRossSettings::kMA1Id); },
        [&](wxDialog& first) {
            average(first);
            press(CGoldenCRossSettings::kMA2Id);
        },
        [&](wxDialog& second) {
            average(second);
            dialog.CallAfter([&dialog] { dialog.EndModal(wxID_CANCEL); });
        } });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(titles,
        (std::vector<std::string> {
            "Define Golden Cross Moving Average 1", "Define Golden Cross Moving Average 2" }));
}

// An average is stored by its own window's OK and survives Cancel in the settings. A colour picked
// in the settings waits for the settings' own OK and is lost.
TEST(GoldenCrossSettingsWindow, CancelKeepsTheAverageChosenButDropsTheColours)
{
    CGoldenCRossSettings dialog(nullptr);
    testsupport::ModalDialogScript script({
        [](wxDialog& settings) {
            // Queued, so that the presses come from the settings window's own event loop after
            // this step has returned.
            settings.FindWindow(CGoldenCRossSettings::kBuyColourId)->GetEventHandler()->CallAfter([&settings] {
                // A new buy colour as the picker hands it over, then the first average's window.
                auto* buy = settings.FindWindow(CGoldenCRossSettings::kBuyColourId);
                static_cast<CColorButton*>(buy)->SetColour(0x010101);
                wxCommandEvent chosen(wxEVT_BUTTON, CGoldenCRossSettings::kBuyColourId);
                buy->ProcessWindowEvent(chosen);
                testsupport::PressButton(settings, CGoldenCRossSettings::kMA1Id);
            });
        },
        [](wxDialog& average) {
            EXPECT_EQ(average.GetTitle(), "Define Golden Cross Moving Average 1");
            static_cast<wxComboBox*>(average.FindWindow(CSingleRange3RadDlg::kPeriodId))->SetValue("12");
            testsupport::PressButton(average, wxID_OK);
            // The settings window is cancelled from the event loop, once the average's window has
            // had its OK. It is looked up again because this step is handed only the average's
            // window.
            wxTheApp->CallAfter([] {
                if (auto* settings = testsupport::FindTopLevel<CGoldenCRossSettings>())
                    settings->EndModal(wxID_CANCEL);
            });
        },
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    // Both windows opened and had their step, so the values below come from the whole sequence.
    EXPECT_EQ(script.Played(), 2u);
    EXPECT_EQ(thePreferences.GetGCMovingAverage1Range(), 12);
    // The 0x010101 picked above was not written: the getter still answers with its default.
    EXPECT_EQ(thePreferences.GetGCBuyCrossColour(), 0x00ADCD);
}

} // namespace
