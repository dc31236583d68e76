// The preferences sheet on the virtual display, used as the user does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/generic/msgdlgg.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include "app/command_ids.h"
#include "app/indicator_settings_dlg.h"
#include "app/main_frame.h"
#include "app/pref_alerts_page.h"
#include "app/pref_axes_page.h"
#include "app/pref_colours_page.h"
#include "app/pref_data_page.h"
#include "app/pref_fonts_page.h"
#include "app/preferences_sheet.h"
#include "app/pulldock_launcher.h"
#include "database/schedule_reg_data_updt_dlg.h"
#include "foundation/pulldock_setting_names.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/settings_store_teller.h"
#include "platform/registry.h"
#include "platform/runtime_folder.h"
#include "pricedata/price_data_library.h"
#include "shell/color_button.h"
#include "shell/colour_dlg.h"
#include "shell/preferences_dlg.h"
#include "shell/settings_table.h"
#include "tests/support/fake_desktop_opener.h"
#include "tests/support/modal_dialog_script.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wx_pump.h"
#include "tests/support/wx_window_driving.h"

namespace {

using testsupport::PressButton;
using testsupport::PressEscape;
using testsupport::WhenOpen;

// Drives the preferences sheet, its pages and the indicator settings windows through their wx
// controls, and checks what reaches the settings store and the shared thePreferences object. SetUp
// gives each test an empty settings key. A typical test stores and loads its values, builds the
// sheet, queues its presses with CallAfter and enters ShowModal, whose loop runs them; tests that
// need no modal loop work on the controls directly. A message box blocks the press that opens it,
// so its answer is arranged beforehand. thePreferences outlives a test, so a value left in it can
// reach the next one.
class PreferencesSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a display there is no wxApp and no window can be made; a skip in SetUp also
        // keeps the test body from running.
        if (!wxTheApp)
            GTEST_SKIP() << "no display";
        // The key goes before the load, so that the load finds none of the values an earlier test
        // stored.
        platform::DeleteRegistryKey(platform::RegistryHive::CurrentUser, kKelvaneSettingsKey);
        thePreferences.LoadSettings();
        // The start page lives in thePreferences and not in the deleted key's reach alone, so it
        // is put back to the first page by hand.
        thePreferences.SetStartPage(0);
    }
    static bool Stored(const char* name, int* value)
    {
        // False covers any failed read, so a test can also use it to show that a name was never
        // written.
        return GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, value) == ERROR_SUCCESS;
    }
    static std::string StoredText(const char* name)
    {
        // The buffer starts as an empty string and the result of the read is not looked at, so a
        // read that writes nothing comes back as "". The size passed in is the buffer's 256 bytes.
        char text[256] = "";
        unsigned long size = sizeof text;
        GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, text, &size);
        return text;
    }
    // Closes the message box that the sheet shows next, answering with `id`; keeps its text.
    static void AnswerNextBox(int id, std::string* text)
    {
        // Call this before the press that opens the box: the press does not return until the box
        // is closed, so an answer arranged after it would come too late. The pointer is kept by
        // the handler, so the string must live until the box has been shown.
        WhenOpen<wxGenericMessageDialog>([id, text](wxGenericMessageDialog& box) {
            *text = box.GetMessage().ToStdString();
            box.EndModal(id);
        });
    }
    // E-mails of one kind asked for, to an address; the sheet opens at their page.
    static void RequireEmails(const char* flag, const char* addresses)
    {
        // The values go to the store first and reach thePreferences through the load. A test calls
        // this before it builds its sheet, so that the sheet starts from them.
        SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, flag, 1);
        SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, addresses, "me@example.com");
        thePreferences.LoadSettings();
        thePreferences.SetStartPage(CPreferencesDlg::GetAlertsPageIndex());
    }
    // Keeps the question of a message box and answers it with `id`.
    static testsupport::ModalDialogScript::Action Answer(int id, std::vector<std::string>* asked)
    {
        // Each box answered adds one entry to the list, so its size is the number of questions
        // asked. The cast is unchecked: use this action just where the script expects a message
        // box, not for the sheet itself.
        return [asked, id](wxDialog& box) {
            asked->push_back(static_cast<wxGenericMessageDialog&>(box).GetMessage().ToStdString());
            box.EndModal(id);
        };
    }
    template <class Page>
    static Page* PageOf(CPreferencesSheet& sheet, CPreferencesSheet::Page page)
    {
        // Gives null when the page at that index is not of the asked type; the callers use the
        // pointer at once, so type and index must belong together.
        return dynamic_cast<Page*>(sheet.GetPage(page));
    }
};

TEST_F(PreferencesSheetTest, FirstOpeningWritesEverySettingAndEachPageIsPictured)
{
    CPreferencesSheet sheet(nullptr, true);
    // Walks the settings table by index, so a setting added to it is checked here without a change
    // to the test. The sheet has only been built at this point, not shown: building it is what
    // must write the values.
    for (int i = 0; i < CPreferencesDlg::kIntSettingCount; ++i) {
        const auto& info = CPreferencesDlg::IntInfo(static_cast<CPreferencesDlg::IntSetting>(i));
        int value = 0;
        // The date grid's line count passes whether it was stored or not; a missing value of
        // another setting fails under its own name.
        EXPECT_TRUE(Stored(info.name, &value) || std::string(info.name) == setting::NumXGridLines) << info.name;
    }
    // Indexed by page number, so the names must follow the notebook's order, and a page added to
    // the sheet needs a name here or the loops read past the end.
    static const char* const kNames[] = { "chart_layout", "colours", "axes", "alerts", "data", "miscellaneous" };
    bool saved[CPreferencesSheet::kPageCount] = {};
    // CallAfter only queues the work; it runs once ShowModal below has started its event loop,
    // when the sheet is on the display. Capturing locals by reference holds because ShowModal
    // returns before they go out of scope.
    sheet.CallAfter([&] {
        for (int page = 0; page < CPreferencesSheet::kPageCount; ++page) {
            sheet.Notebook()->SetSelection(page);
            saved[page] = testsupport::SaveScreenshot(
                sheet, testsupport::ScreenshotPath(std::string("preferences_") + kNames[page]));
        }
        // Ends the modal loop. Without it ShowModal would wait for a user.
        PressEscape(sheet);
    });
    EXPECT_EQ(sheet.ShowModal(), wxID_CANCEL);
    for (int page = 0; page < CPreferencesSheet::kPageCount; ++page)
        EXPECT_TRUE(saved[page]) << kNames[page];
}

TEST_F(PreferencesSheetTest, BadAddressRefusesOkFromAnotherPageAndShowsTheAlertsPage)
{
    thePreferences.SetStartPage(CPreferencesDlg::GetAlertsPageIndex());
    CPreferencesSheet sheet(nullptr, true);
    std::string told;
    bool stillOpen = false;
    int pageShown = -1;
    sheet.CallAfter([&] {
        // ChangeValue sends no text event, so the page hears nothing of the new address until OK
        // makes it look at its fields.
        PageOf<CPrefAlertsPropertyPage>(sheet, CPreferencesSheet::kAlerts)->AlertAddresses()->ChangeValue("nobody");
        // Leaves the alerts page, so that finding it selected after OK shows that the sheet itself
        // turned back to it.
        sheet.Notebook()->SetSelection(CPreferencesSheet::kChartLayout);
        AnswerNextBox(wxID_OK, &told);
        PressButton(sheet, wxID_OK);
        // PressButton returns after the box has been answered, so a loop still running here means
        // that OK was refused. Both values are taken before Escape closes the sheet.
        stillOpen = sheet.IsModal();
        pageShown = sheet.Notebook()->GetSelection();
        PressEscape(sheet);
    });
    EXPECT_EQ(sheet.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(pageShown, CPreferencesSheet::kAlerts);
    EXPECT_NE(told.find("alerts email addresses"), std::string::npos) << told;
    // The refused address must have reached neither the store nor the preferences in memory.
    EXPECT_EQ(StoredText(setting::AlertsNotificationEmailAddresses), "");
    EXPECT_STREQ(thePreferences.GetAlertsNotificationEmailAddresses(), "");
}

// Yes to run the downloader for the e-mails (it was not set up for them):
// the sheet waits until the downloader it started runs, however long it takes
// to come up, before it checks that one runs. After a fixed 2 s it asked
// whether to run the downloader of one still starting.
TEST_F(PreferencesSheetTest, YesToRunTheDownloaderWaitsForItBeforeAskingWhetherOneRuns)
{
    // SetUp clears the sheet's own key but not the downloader's, which could still hold a set-up
    // from an earlier test.
    platform::DeleteRegistryKey(platform::RegistryHive::CurrentUser, kPulldockKey);
    // A downloader that takes its instance 3 s after it starts, and ends
    // once the test is over, also when it was started late.
    struct SlowDownloader {
        SlowDownloader()
        {
            const std::string mutex = platform::RuntimeFolder() + "/PulldockRunningMutex.lock";
            // The script sleeps 3 s, then quits if the stop file is already there; otherwise it
            // takes a shared lock on the running mutex's file and holds it, looking every 0.1 s,
            // until the stop file appears. Until the lock is taken the downloader has started but
            // does not yet count as running, which is the gap under test.
            path = folder.Write("pulldock",
                "#!/bin/sh\nsleep 3\n[ -e '" + stop + "' ] || exec flock -s '" + mutex + "' sh -c 'until [ -e \"" + stop
                    + "\" ]; do sleep 0.1; done'\n");
            // The file is started as a program, so its owner needs the execute right; the option
            // adds it to the rights already there.
            std::filesystem::permissions(path, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
        }
        ~SlowDownloader()
        {
            // The unnamed stream creates the empty stop file and closes it at once, which is all
            // that the script looks for.
            std::ofstream { stop };
            // Waits for the lock to be let go while the folder member still exists, since members
            // are destroyed after this body. It also keeps this downloader from being taken for a
            // running one by the next test.
            testsupport::Eventually([] { return !IsPulldockRunningFor(nullptr); });
        }
        // The order of the members matters: the stop path is made from the folder, and both must
        // be ready when the constructor writes the script.
        testsupport::TempDir folder;
        std::string stop = folder.File("stop");
        std::string path;
    } downloader;
    // Names the script as the program to start, so that answering Yes runs it and no installed
    // downloader.
    SetRegValue(HKEY_CURRENT_USER, kPulldockKey, "ApplicationPathPulldock", downloader.path.c_str());
    RequireEmails(setting::StopLossNotificationEmailsRequired, setting::StopLossNotificationEmailAddresses);
    CPreferencesSheet sheet(nullptr, true);
    std::vector<std::string> asked;
    // The sheet is the first modal dialog; OK is pressed from its own loop.
    testsupport::ModalDialogScript script(
        { [&sheet](wxDialog&) { sheet.CallAfter([&sheet] { PressButton(sheet, wxID_OK); }); },
            Answer(wxID_YES, &asked), Answer(wxID_NO, &asked) });

    EXPECT_EQ(sheet.ShowModal(), wxID_OK);
    // An assertion, since front() and back() below may not be used on an empty list.
    ASSERT_FALSE(asked.empty());
    EXPECT_NE(asked.front().find("run Pulldock now with the required settings"), std::string::npos);
    EXPECT_EQ(asked.size(), 1u) << asked.back();
    // The script still holds its lock here: the downloader object is declared before the sheet and
    // is destroyed, which stops the script, only when the test ends.
    EXPECT_TRUE(IsPulldockRunning());
}

// Apply and then OK with the e-mails asked for and the downloader not set up
// for them: the question comes on Apply only; OK keeps its No.
TEST_F(PreferencesSheetTest, ApplyThenOkAsksAboutTheDownloaderOnce)
{
    // With this key gone the downloader is not set up for the e-mails, which is what brings up the
    // question.
    platform::DeleteRegistryKey(platform::RegistryHive::CurrentUser, kPulldockKey);
    RequireEmails(setting::AlertsNotificationEmailsRequired, setting::AlertsNotificationEmailAddresses);
    CPreferencesSheet sheet(nullptr, true);
    std::vector<std::string> asked;
    // The first action belongs to the sheet. Only one of the three No answers should be used; the
    // others catch questions repeated by Apply or by OK, so that a failure shows as a count.
    testsupport::ModalDialogScript script({ [&sheet](wxDialog&) {
                                               sheet.CallAfter([&sheet] {
                                                   // Apply returns only after its question has been
                                                   // answered, so OK is pressed with the No already
                                                   // given.
                                                   PressButton(sheet, CPreferencesSheet::kApplyId);
                                                   PressButton(sheet, wxID_OK);
                                               });
                                           },
        Answer(wxID_NO, &asked), Answer(wxID_NO, &asked), Answer(wxID_NO, &asked) });

    EXPECT_EQ(sheet.ShowModal(), wxID_OK);
    ASSERT_FALSE(asked.empty());
    EXPECT_NE(asked.front().find("run Pulldock now with the required settings"), std::string::npos);
    EXPECT_EQ(asked.size(), 1u) << asked.back();
}

TEST_F(PreferencesSheetTest, TypedFieldsAreKeptByOkWithoutLeavingThem)
{
    CPreferencesSheet sheet(nullptr, true);
    sheet.CallAfter([&] {
        auto* misc = PageOf<CPrefFontsPropertyPage>(sheet, CPreferencesSheet::kMiscellaneous);
        // The text is set without an event and the focus is never moved, so no edit or focus-loss
        // handler can have saved it; OK has to collect it from the control.
        dynamic_cast<wxTextCtrl*>(misc->FindWindow(CPrefFontsPropertyPage::kCurrencyId))->ChangeValue("US$");
        auto* alerts = PageOf<CPrefAlertsPropertyPage>(sheet, CPreferencesSheet::kAlerts);
        alerts->StopLossAddresses()->ChangeValue("a@x.org,b@x.org");
        PressButton(sheet, wxID_OK);
    });
    EXPECT_EQ(sheet.ShowModal(), wxID_OK);
    EXPECT_EQ(StoredText(setting::CurrencySymbol), "US$");
    EXPECT_EQ(StoredText(setting::StopLossNotificationEmailAddresses), "a@x.org;b@x.org");
}

// OK on a store that cannot be written says so in one box, with the store's
// reason, and keeps the sheet open; OK once the store takes writes again
// stores what the sheet shows and closes it.
TEST_F(PreferencesSheetTest, OkAfterAFailedSaveStoresWhatTheSheetShowsAndTheFailureIsOneBox)
{
    testsupport::TempDir temp;
    // An ordinary file stands where the path below needs a folder, so the store cannot be created
    // there, whatever rights the user running the test has.
    temp.Write("file", "");
    const std::string underAFile = (temp.Path() / "file" / "registry.sqlite").string();
    // The store's troubles as the main program tells them: each in a box of its own.
    std::vector<std::string> storeBoxes;
    // Collects the notices that would each have been a box, to show that the failed save is not
    // told a second time this way.
    TellSettingsStoreNotices(
        [&storeBoxes](const std::string& notice) { storeBoxes.push_back(notice); }, "\n");
    CPreferencesSheet sheet(nullptr, true);
    std::string told;
    sheet.CallAfter([&] {
        auto* misc = PageOf<CPrefFontsPropertyPage>(sheet, CPreferencesSheet::kMiscellaneous);
        dynamic_cast<wxTextCtrl*>(misc->FindWindow(CPrefFontsPropertyPage::kCurrencyId))->ChangeValue("US$");
        {
            // The store is out of reach only inside this block. When it ends the variable gets its
            // former value back, and the second OK writes to the usual store.
            testsupport::ScopedEnv unwritable("KELVANE_REGISTRY", underAFile.c_str());
            AnswerNextBox(wxID_OK, &told);
            PressButton(sheet, wxID_OK);
            EXPECT_TRUE(sheet.IsShown());
        }
        PressButton(sheet, wxID_OK);
    });
    EXPECT_EQ(sheet.ShowModal(), wxID_OK);
    // Lets notices that are still queued arrive before the list is checked; otherwise a late one
    // would be missed.
    testsupport::PumpEvents();
    // The teller holds a reference to the local list, so it must be taken out before the test
    // returns.
    TellSettingsStoreNotices({});
    EXPECT_NE(told.find("could not be saved"), std::string::npos) << told;
    EXPECT_NE(told.find(underAFile), std::string::npos) << told;
    EXPECT_EQ(storeBoxes, std::vector<std::string> {});
    EXPECT_EQ(StoredText(setting::CurrencySymbol), "US$");
}

TEST_F(PreferencesSheetTest, CancelBringsBackTheStoredColoursAfterASchemeWasShown)
{
    CPreferencesSheet sheet(nullptr, true);
    int previewed = 0;
    sheet.CallAfter([&] {
        auto* colours = PageOf<CPrefColoursPropertyPage>(sheet, CPreferencesSheet::kColours);
        // Greyed when opened from the main window's menu; the schemes still preview.
        EXPECT_FALSE(colours->FindWindow(CPrefColoursPropertyPage::kPreviewId)->IsEnabled());
        // A scheme button changes thePreferences at once as a preview, so the background is read
        // here, before Escape takes it back.
        PressButton(*colours, CPrefColoursPropertyPage::kBlackId);
        previewed = thePreferences.GetBackGroundColour();
        EXPECT_EQ(colours->Button(0)->GetColour(), 0x000000u);
        PressEscape(sheet);
    });
    EXPECT_EQ(sheet.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(previewed, 0x000000);
    // 0x0A0A0A is the background from before the preview; still finding the scheme's 0x000000
    // would mean that Cancel had kept it.
    EXPECT_EQ(thePreferences.GetBackGroundColour(), 0x0A0A0A);
    EXPECT_EQ(thePreferences.GetAxisColour(), 0x1E1E1E);
}

TEST_F(PreferencesSheetTest, ColourPickerOpensAtTheSheetsCornerWithTheSwatchsColour)
{
    CPreferencesSheet sheet(nullptr, true);
    wxPoint pickerAt, sheetAt;
    ColourValue shown = 0;
    sheet.CallAfter([&] {
        sheet.Notebook()->SetSelection(CPreferencesSheet::kColours);
        // Read while the sheet is on the display, since showing a window can move it from where it
        // was built.
        sheetAt = sheet.GetPosition();
        auto* colours = PageOf<CPrefColoursPropertyPage>(sheet, CPreferencesSheet::kColours);
        // Must be in place before ChooseColour, which does not return until the picker is closed.
        // Ending it with Cancel leaves the swatch's colour alone, so it can be compared with the
        // preference afterwards.
        WhenOpen<CColourDlg>([&](CColourDlg& picker) {
            pickerAt = picker.GetPosition();
            shown = picker.GetColor();
            picker.EndModal(wxID_CANCEL);
        });
        colours->Button(6)->ChooseColour(); // "Title Text"
        PressEscape(sheet);
    });
    EXPECT_EQ(sheet.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(pickerAt, sheetAt);
    EXPECT_EQ(shown, static_cast<ColourValue>(thePreferences.Get(CPreferencesDlg::kTitleTextColour)));
}

TEST_F(PreferencesSheetTest, LayoutPageGroupsTheMainChartCurvesApartFromTheIndicators)
{
    CPreferencesSheet sheet(nullptr, true);
    // The check boxes are children of the group box around them, so the search goes two levels
    // down and returns that box's label. A label that is not found gives "", which matches neither
    // group and so fails the check.
    const auto groupOf = [&sheet](const char* check) -> std::string {
        wxWindow* page = sheet.GetPage(CPreferencesSheet::kChartLayout);
        for (wxWindow* box : page->GetChildren())
            for (wxWindow* child : box->GetChildren())
                if (auto* c = dynamic_cast<wxCheckBox*>(child); c && c->GetLabel() == check)
                    return box->GetLabel().ToStdString();
        return "";
    };
    // Labels are compared whole, so the space at the end of "Centred average " belongs to the
    // text.
    for (const char* check : { "Moving average 1", "Moving average 2", "Centred average ", "Best fit line",
             "Bollinger bands", "Price envelope bands", "Golden Cross" })
        EXPECT_EQ(groupOf(check), "Main chart curves") << check;
    for (const char* check : { "RSI", "MACD", "Volume", "Point and figure", "Price relative chart" })
        EXPECT_EQ(groupOf(check), "Indicators") << check;
}

TEST_F(PreferencesSheetTest, GridListsWithoutAChartAndTheMaximizedOption)
{
    // Stored and loaded before the sheet is built, as its controls are filled from thePreferences.
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, setting::NumYGridLines, 6);
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, setting::DisplayViewsInFixedPosition, 1);
    thePreferences.LoadSettings();
    // Opened with false here, which leaves the preview button enabled, as checked below; with true
    // the colours page has it greyed.
    CPreferencesSheet sheet(nullptr, false);
    auto* axes = PageOf<CPrefAxesPropertyPage>(sheet, CPreferencesSheet::kAxes);
    wxChoice* price = axes->PriceLines();
    ASSERT_EQ(price->GetCount(), 199u);
    // The list shows one line fewer than the setting holds: the stored 6 reads as "5".
    EXPECT_EQ(price->GetStringSelection(), "5");
    EXPECT_TRUE(axes->FindWindow(CPrefAxesPropertyPage::kPreviewId)->IsEnabled());
    price->SetStringSelection("7");
    // Selecting from code sends no event, so the choice event that a user's pick would cause is
    // built and sent by hand; without it the page would not store the 7.
    wxCommandEvent chosen(wxEVT_CHOICE, price->GetId());
    chosen.SetInt(price->GetSelection());
    chosen.SetEventObject(price);
    price->ProcessWindowEvent(chosen);
    // The way back adds the one again: 7 chosen in the list is kept as 8.
    EXPECT_EQ(thePreferences.GetNumYGridLines(), 8);

    // Each date-grid mode brings back its own last saved count.
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, setting::XGridEveryNDaysValue, 30);
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, setting::NumXGridLines, 12);
    axes->SetEveryNDays(true);
    EXPECT_EQ(thePreferences.GetNumXGridLines(), 30);
    // Every-N-days counts are shown as they are, 30 as "30", while the plain line count below
    // loses one, 12 as "11".
    EXPECT_EQ(axes->DateLines()->GetStringSelection(), "30");
    axes->SetEveryNDays(false);
    EXPECT_EQ(thePreferences.GetNumXGridLines(), 12);
    EXPECT_EQ(axes->DateLines()->GetStringSelection(), "11");

    auto* misc = PageOf<CPrefFontsPropertyPage>(sheet, CPreferencesSheet::kMiscellaneous);
    auto* maximized = dynamic_cast<wxCheckBox*>(misc->FindWindow(CPrefFontsPropertyPage::kMaximizedId));
    ASSERT_NE(maximized, nullptr);
    EXPECT_TRUE(misc->FixedPosition()->IsEnabled());
    EXPECT_TRUE(misc->FixedPosition()->GetValue());
    maximized->SetValue(true);
    // SetValue sends no event either, so the tick is announced by hand, with 1 for checked.
    wxCommandEvent ticked(wxEVT_CHECKBOX, maximized->GetId());
    ticked.SetInt(1);
    ticked.SetEventObject(maximized);
    maximized->ProcessWindowEvent(ticked);
    // Opening maximized rules out fixed positions: the box is greyed and cleared, and the
    // preference drops from 1 to 0 at once, without OK.
    EXPECT_FALSE(misc->FixedPosition()->IsEnabled());
    EXPECT_FALSE(misc->FixedPosition()->GetValue());
    EXPECT_EQ(thePreferences.GetDisplayViewsInFixedPosition(), 0);
}

// The date order chosen on the Miscellaneous page shows in the Axes page's
// numeric date label in the same opening.
TEST_F(PreferencesSheetTest, AxesPageShowsTheDateOrderChosenOnAnotherPage)
{
    // A load keeps what the store lacks: an earlier test may have left month first.
    thePreferences.SetUserDateFormat(DayFirstDateFormat);
    CPreferencesSheet sheet(nullptr, false);
    wxWindow* axes = sheet.GetPage(CPreferencesSheet::kAxes);
    auto* chartFormat = dynamic_cast<wxRadioBox*>(wxWindow::FindWindowByLabel("Chart date format ", axes));
    ASSERT_NE(chartFormat, nullptr);
    // Turning to the page is what brings its label up to date, so the page is selected before the
    // label is read, here and after the change.
    sheet.Notebook()->SetSelection(CPreferencesSheet::kAxes);
    EXPECT_EQ(chartFormat->GetString(1), "Dates displayed as DDMMYY e.g. 020106");

    sheet.Notebook()->SetSelection(CPreferencesSheet::kMiscellaneous);
    wxWindow* misc = sheet.GetPage(CPreferencesSheet::kMiscellaneous);
    auto* order = dynamic_cast<wxRadioBox*>(wxWindow::FindWindowByLabel("Displayed date format", misc));
    ASSERT_NE(order, nullptr);
    // Picks the second order, month first. The event below must follow, since SetSelection alone
    // tells the page nothing.
    order->SetSelection(1);
    wxCommandEvent chosen(wxEVT_RADIOBOX, order->GetId());
    chosen.SetInt(1);
    chosen.SetEventObject(order);
    order->ProcessWindowEvent(chosen);
    sheet.Notebook()->SetSelection(CPreferencesSheet::kAxes);
    EXPECT_EQ(chartFormat->GetString(1), "Dates displayed as MMDDYY e.g. 012413");
    // Both the preference and the displayed format outlive the sheet, so day first is put back for
    // the tests after this one.
    thePreferences.SetUserDateFormat(DayFirstDateFormat);
    SetDisplayedDateFormat(DayFirstDateFormat);
}

TEST_F(PreferencesSheetTest, PasswordOverThirtyOneCharactersIsRefused)
{
    // A short password is set first, so that the last check can tell a refused change from one
    // that emptied it.
    ASSERT_TRUE(thePreferences.SetCitifeedPassword("secret"));
    CPreferencesSheet sheet(nullptr, true);
    std::string told;
    sheet.CallAfter([&] {
        auto* data = PageOf<CPrefDataPropertyPage>(sheet, CPreferencesSheet::kData);
        // Forty characters, nine over the limit of 31 that the message must name.
        dynamic_cast<wxTextCtrl*>(data->FindWindow(CPrefDataPropertyPage::kPasswordId))
            ->ChangeValue(std::string(40, 'p'));
        AnswerNextBox(wxID_OK, &told);
        PressButton(sheet, CPreferencesSheet::kApplyId);
        // The refused Apply leaves the sheet open, so Escape has to close it.
        PressEscape(sheet);
    });
    sheet.ShowModal();
    EXPECT_NE(told.find("31 characters"), std::string::npos) << told;
    EXPECT_EQ(thePreferences.GetCitifeedPassword(), "secret");
}

TEST_F(PreferencesSheetTest, EachScheduleButtonOpensTheScheduleForItsWayOfUpdating)
{
    CPreferencesSheet sheet(nullptr, true);
    std::vector<std::string> captions;
    sheet.CallAfter([&] {
        auto* data = PageOf<CPrefDataPropertyPage>(sheet, CPreferencesSheet::kData);
        for (int id : {CPrefDataPropertyPage::kScheduleId, CPrefDataPropertyPage::kScheduleAccountId}) {
            // Arranged anew for each button, as one WhenOpen answers one window. Each schedule
            // window is left by Escape before the next button is pressed, so the captions come in
            // the order of the ids.
            WhenOpen<CScheduleRegDataUpdtDlg>([&captions](CScheduleRegDataUpdtDlg& schedule) {
                captions.push_back(schedule.GetTitle().ToStdString());
                PressEscape(schedule);
            });
            PressButton(*data, id);
        }
        PressEscape(sheet);
    });
    sheet.ShowModal();
    EXPECT_EQ(captions, (std::vector<std::string> {"Schedule a Regular Automatic Data Update",
                            "Schedule a Regular Automatic Data Update Via Citifeed "}));
    int required = 7;
    // Leaving the schedule windows by Escape, and the sheet too, must not store that a scheduled
    // update is wanted.
    EXPECT_FALSE(Stored("SchedUpdateRequired", &required));
}

TEST_F(PreferencesSheetTest, CommandLineFolderGreysBothFolderButtons)
{
    testsupport::TempDir data;
    // Set before the sheet is built, because the buttons' state is checked without showing the
    // sheet.
    thePreferences.SetCommandLineDataFolder(data.Path().c_str());
    CPreferencesSheet sheet(nullptr, true);
    auto* page = PageOf<CPrefDataPropertyPage>(sheet, CPreferencesSheet::kData);
    EXPECT_EQ(page->Folder()->GetValue(), data.Path().string());
    EXPECT_FALSE(page->FindWindow(CPrefDataPropertyPage::kChangeId)->IsEnabled());
    EXPECT_FALSE(page->FindWindow(CPrefDataPropertyPage::kUseDefaultId)->IsEnabled());
    // Exploring changes nothing, so it stays available when the folder itself is fixed by the
    // command line.
    EXPECT_TRUE(page->FindWindow(CPrefDataPropertyPage::kExploreId)->IsEnabled());
}

// With no desktop opener installed, "Explore Data Folder..." says so, as the
// Tools menu's Explorer does, instead of doing nothing.
TEST_F(PreferencesSheetTest, ExploringTheDataFolderWithoutAnOpenerSaysWhy)
{
    testsupport::TempDir data;
    ASSERT_TRUE(SetDataDirectory(data.Path().c_str()));
    testsupport::TempDir noPrograms;
    // An empty folder as the whole PATH means that no opener can be found by name. The variable
    // lasts to the end of the test and is put back before the folder goes, as it was made after
    // it.
    const testsupport::ScopedEnv path("PATH", noPrograms.Path().c_str());
    CPreferencesSheet sheet(nullptr, true);
    std::string told;
    sheet.CallAfter([&] {
        auto* data = PageOf<CPrefDataPropertyPage>(sheet, CPreferencesSheet::kData);
        AnswerNextBox(wxID_OK, &told);
        PressButton(*data, CPrefDataPropertyPage::kExploreId);
        PressEscape(sheet);
    });
    sheet.ShowModal();
    EXPECT_NE(told.find("Could not open the data folder"), std::string::npos) << told;
    // The message must also name the package that provides the opener, so that the user can put it
    // right.
    EXPECT_NE(told.find("xdg-utils"), std::string::npos) << told;
}

TEST_F(PreferencesSheetTest, IndicatorSettingsRefuseABadPeriodAndWriteOnOk)
{
    const IndicatorRow* rsi = nullptr;
    // Rows are found by the setting that shows the curve, not by position, so the order of the
    // table does not matter.
    for (const IndicatorRow& row : IndicatorRows())
        if (row.display == CPreferencesDlg::kDisplayRSI)
            rsi = &row;
    ASSERT_NE(rsi, nullptr);
    CIndicatorSettingsDlg dialog(nullptr, *rsi);
    // Field 1 is the period; the fields are counted from 0 and the colour button comes before it.
    auto* period = dynamic_cast<wxTextCtrl*>(dialog.FieldControl(1));
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->GetValue(), "21");
    std::string told;
    bool stillOpen = false;
    bool pictured = false;
    bool startsInPeriod = false;
    dialog.CallAfter([&] {
        // The period, not the colour button before it: Enter is OK.
        startsInPeriod = testsupport::PumpUntil([period] { return wxWindow::FindFocus() == period; });
        pictured = testsupport::SaveScreenshot(dialog, testsupport::ScreenshotPath("preferences_indicator_settings"));
        period->ChangeValue("abc");
        AnswerNextBox(wxID_OK, &told);
        PressButton(dialog, wxID_OK);
        // Taken between the two presses: the dialog must survive OK with "abc" and close on OK
        // with "30".
        stillOpen = dialog.IsModal();
        period->ChangeValue("30");
        PressButton(dialog, wxID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(pictured);
    EXPECT_TRUE(startsInPeriod);
    EXPECT_TRUE(stillOpen);
    EXPECT_NE(told.find("Period (days)"), std::string::npos) << told;
    int stored = 0;
    // The dialog's own OK writes the period to the store; no preferences sheet is involved here.
    ASSERT_TRUE(Stored("RSIRange", &stored));
    EXPECT_EQ(stored, 30);
}

// F1 wherever the focus is in the sheet opens the help of the page shown: the
// e-mail page's topic, the help's index, or nothing on the pages without help.
TEST_F(PreferencesSheetTest, F1OpensTheHelpOfThePageShown)
{
    const struct {
        CPreferencesSheet::Page page;
        const char* opened; // the end of the page opened; null: nothing opens
    } cases[] = {
        { CPreferencesSheet::kAlerts, "/help/KelvaneHtmlHelpFiles/emailnotifications.html" },
        { CPreferencesSheet::kColours, "/help/index.html" },
        { CPreferencesSheet::kAxes, "/help/index.html" },
        { CPreferencesSheet::kMiscellaneous, "/help/index.html" },
        { CPreferencesSheet::kChartLayout, nullptr },
        { CPreferencesSheet::kData, nullptr },
    };
    CPreferencesSheet sheet(nullptr, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // A new opener for each case, so that a page opened by an earlier case is not counted for
        // this one.
        testsupport::FakeDesktopOpener opener;
        sheet.Notebook()->SetSelection(c.page);
        // The key as GTK hands it over: to the control with the focus, here the page's first.
        wxWindow* control = sheet.GetPage(c.page)->GetChildren().GetFirst()->GetData();
        // A char hook event climbs from the control through its parents, which is how the sheet
        // gets to see a key pressed in one of its fields.
        wxKeyEvent f1(wxEVT_CHAR_HOOK);
        f1.m_keyCode = WXK_F1;
        control->ProcessWindowEvent(f1);
        if (!c.opened) {
            // An opening could still be queued, so the events are run before finding that nothing
            // was opened.
            testsupport::PumpEvents();
            EXPECT_TRUE(opener.Opened().empty());
            continue;
        }
        // The opener is given the pump, so that events keep running while it waits for the page.
        EXPECT_THAT(opener.FirstOpened(testsupport::PumpEvents), testing::EndsWith(c.opened));
    }
}

// The chart-layout page's settings windows of the curves with a help page of
// their own open it from their Help button.
TEST_F(PreferencesSheetTest, IndicatorSettingsWithAPageOpenItFromTheirHelpButton)
{
    const struct {
        CPreferencesDlg::IntSetting display;
        const char* opened;
    } cases[] = {
        { CPreferencesDlg::kDisplayVolume, "/help/html/volume.html" },
        { CPreferencesDlg::kDisplayCoppock, "/help/html/coppock.html" },
        { CPreferencesDlg::kDisplayTicks, "/help/html/Ticks.html" },
        { CPreferencesDlg::kDisplayBestFitLine, "/help/html/BestFitLine.html" },
        { CPreferencesDlg::kDisplayRSI, "/help/index.html" },
        { CPreferencesDlg::kDisplayBollinger, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        const IndicatorRow* row = nullptr;
        for (const IndicatorRow& r : IndicatorRows())
            if (r.display == c.display)
                row = &r;
        ASSERT_NE(row, nullptr);
        testsupport::FakeDesktopOpener opener;
        CIndicatorSettingsDlg dialog(nullptr, *row);
        // The button must exist exactly when the case names a page. For null the case ends here,
        // as there is nothing to press.
        EXPECT_EQ(dialog.FindWindow(wxID_HELP) != nullptr, c.opened != nullptr) << "the Help button";
        if (!c.opened)
            continue;
        PressButton(dialog, wxID_HELP);
        EXPECT_THAT(opener.FirstOpened(testsupport::PumpEvents), testing::EndsWith(c.opened));
    }
}

// Reached from the main window's menus: "Data Preferences..." opens the Data
// page, and "Preferences..." afterwards opens it again.
// The page's button is the Data menu's command, not a stand-in of its own.
TEST_F(PreferencesSheetTest, EditWorkingListRunsTheDataMenusCommand)
{
    // On the heap, because wx deletes a frame itself after Destroy.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Kelvane");
    int commands = 0;
    // Stands in for the main window's handler and counts the command, so one press must give
    // exactly one.
    frame->Bind(wxEVT_MENU, [&commands](wxCommandEvent&) { ++commands; }, cmd::EditWorkingList);
    wxWindow* top = wxTheApp->GetTopWindow();
    // The button's command goes to the application's top window, so the frame takes that place
    // while the sheet is open. The former one is put back before the frame is destroyed.
    wxTheApp->SetTopWindow(frame);
    CPreferencesSheet sheet(nullptr, true);
    sheet.CallAfter([&] {
        PressButton(*PageOf<CPrefDataPropertyPage>(sheet, CPreferencesSheet::kData), CPrefDataPropertyPage::kEditListId);
        PressEscape(sheet);
    });
    sheet.ShowModal();
    wxTheApp->SetTopWindow(top);
    frame->Destroy();
    // Destroy only queues the deletion of a frame; the events are run here so that it does not
    // linger into the next test.
    testsupport::Flush();
    EXPECT_EQ(commands, 1);
}

TEST_F(PreferencesSheetTest, MenuCommandsOpenTheSheetAtTheirPage)
{
    // A null handler silences wx's assertions while the main window exists; the former handler is
    // put back at the end for the other tests.
    wxAssertHandler_t handler = wxSetAssertHandler(nullptr);
    wxDocManager manager;
    auto* frame = new CMainFrame(&manager, "Kelvane");
    frame->Show();
    // The order matters: SetUp left the start page at the first one, so the second command can
    // open at the Data page only because the first command's sheet was left there.
    for (int command : { cmd::DataPreferences, cmd::Preferences }) {
        int page = -1;
        WhenOpen<CPreferencesSheet>([&page](CPreferencesSheet& sheet) {
            page = sheet.Notebook()->GetSelection();
            PressEscape(sheet);
        });
        wxCommandEvent menu(wxEVT_MENU, command);
        // Returns only when the sheet has closed again, so the page has been recorded by the check
        // below. Had no sheet opened, it would still be -1.
        frame->ProcessWindowEvent(menu);
        EXPECT_EQ(page, CPreferencesSheet::kData) << command;
    }
    frame->Destroy();
    testsupport::Flush();
    wxSetAssertHandler(handler);
}

} // namespace
