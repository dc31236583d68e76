/*
 * Checks the price answer for a security and a day, first as plain text from PriceLookupText and
 * then through the dialog that shows it. The fixtures build on one another: the base fills a price
 * folder, PriceLookupTest adds the manual security, and PriceLookupDlgTest asks for a display
 * before either runs. The database and the manual data are global, so a test that needs them gone
 * deletes them before it looks up a price or builds its dialog. The dialog tests put a
 * FakeDatabaseHost in place first and then drive the controls by events or by scripted modal
 * steps.
 */
#include <fstream>
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/stattext.h>

#include "database/price_lookup.h"
#include "database/price_lookup_dlg.h"
#include "database/select_companies_dlg.h"
#include "shell/cust_date_time_ctrl.h"
#include "shell/display_list_dlg.h"
#include "tests/database/fake_database_host.h"
#include "tests/support/modal_dialog_script.h"
#include "tests/support/wx_pump.h"
#include "tests/support/wx_screenshot.h"
#include "tests/support/wx_window_driving.h"
#include "pricedata/manual_input_data.h"
#include "tests/pricedata/price_folder_fixture.h"

// The fixture's database (AAA, BBB, CCC over 4 to 12 March 2024; BBB has no
// price on the 5th) and the manual security HOUSE.
class PriceLookupTest : public PriceFolderTest {
protected:
    // The order matters: the base fixture comes first, then the database is read from its files,
    // and the manual file has to be on disk before InitializeFromDirectory reads the folder.
    void SetUp() override
    {
        PriceFolderTest::SetUp();
        UpdateShareDataFromLocalDataFiles(nullptr);
        // The stream is a temporary that closes at the end of this statement, so both rows are
        // flushed before the folder is read. HOUSE has values on the 4th and the 8th only.
        std::ofstream(Path("manualdata/My House.csv")) << "Code,HOUSE\nName,My House\nDate,Value\n"
                                                       << "04/03/2024,250000\n08/03/2024,251000.5\n";
        GetManualInputData()->InitializeFromDirectory(GetManuallyEnteredDataDirectory());
    }
};

TEST_F(PriceLookupTest, AnswersFromTheDatabaseThenTheManualData)
{
    // The order changes only how the answer is printed, not how the date is read: "05/03/2024" is
    // Tuesday 5 March in both orders, and prints as 03/05/2024 when the month comes first. The
    // last case shows that an empty name gives an empty answer, although BBB has a price on that
    // day.
    struct Case {
        const char* code;
        const char* name;
        const char* date;
        DateFormatSpecifier order;
        const char* answer;
    } cases[] = {
        { "BBB", "Beta Group", "08/03/2024", DayFirstDateFormat, "Closing price was 20.25" },
        { "HOUSE", "My House", "08/03/2024", DayFirstDateFormat, "Closing price was 251000.50" },
        // A code the database lost, but a manual curve of the name.
        { "", "My House", "04/03/2024", DayFirstDateFormat, "Closing price was 250000.00" },
        { "BBB", "Beta Group", "05/03/2024", MonthFirstDateFormat, "Price data not available on Tuesday 03/05/2024" },
        { "GONE", "No Such plc", "05/03/2024", DayFirstDateFormat, "Price data not available on Tuesday 05/03/2024" },
        { "BBB", "Beta Group", "09/03/2024", DayFirstDateFormat, "Price data not available on Saturday 09/03/2024" },
        { "BBB", "", "08/03/2024", DayFirstDateFormat, "" },
    };
    for (const Case& k : cases)
        EXPECT_EQ(PriceLookupText(k.code, k.name, CDate(k.date), k.order), k.answer) << k.code << " " << k.date;
}

TEST_F(PriceLookupTest, AWeekendDayNeedsNoDatabase)
{
    // With both sources gone a lookup still has to answer. Friday the 8th, which gives 20.25 for
    // BBB while the database is loaded, now gets the same "not available" text as the Sunday.
    DeletePriceDataList();
    DeleteManualInputData();
    EXPECT_EQ(PriceLookupText("BBB", "Beta Group", CDate("10/03/2024"), DayFirstDateFormat),
        "Price data not available on Sunday 10/03/2024");
    EXPECT_EQ(PriceLookupText("BBB", "Beta Group", CDate("08/03/2024"), DayFirstDateFormat),
        "Price data not available on Friday 08/03/2024");
}

namespace {

class PriceLookupDlgTest : public PriceLookupTest {
protected:
    // GTEST_SKIP returns from this method at once, so the price folder is not set up, and a skip
    // in SetUp also keeps the test body from building windows without a display.
    void SetUp() override
    {
        if (!wxTheApp)
            GTEST_SKIP() << "no display";
        PriceLookupTest::SetUp();
    }
};

} // namespace

TEST_F(PriceLookupDlgTest, PricesTheChosenSecurityAndListsAllItsData)
{
    // Declared before the dialog, the host is destroyed after it and so is there for the dialog's
    // whole life.
    FakeDatabaseHost host;
    CPriceLookupDlg dialog(nullptr);
    // The picker starts on the database's latest day and cannot leave its range.
    EXPECT_EQ(dialog.Picker()->GetDate(), CDate("12/03/2024"));
    dialog.Picker()->SetDate(CDate("01/01/2030"));
    EXPECT_EQ(dialog.Picker()->GetDate(), CDate("12/03/2024"));
    EXPECT_FALSE(dialog.DisplayAllButton()->IsEnabled());

    // The date is set before the security because SetSecurity looks the price up at once, for the
    // day the picker holds.
    dialog.Picker()->SetDate(CDate("08/03/2024"));
    dialog.SetSecurity("HOUSE", "My House");
    EXPECT_EQ(dialog.Result()->GetLabel(), "Closing price was 251000.50");
    EXPECT_TRUE(dialog.DisplayAllButton()->IsEnabled());
    // Stepping from Friday the 8th to the 9th has to refresh the answer by itself; SetSecurity is
    // not called again.
    dialog.Picker()->StepDays(1); // a Saturday, as the wheel moves it
    EXPECT_EQ(dialog.Result()->GetLabel(), "Price data not available on Saturday 09/03/2024");

    dialog.Show();
    EXPECT_TRUE(testsupport::TakeScreenshot(dialog, "database_price_lookup"));
    dialog.DisplayAllData();
    // The list is a separate window that stays open after DisplayAllData returns, so it is looked
    // up among the top-level windows by its type.
    auto* list = testsupport::FindTopLevel<CDisplayListDlg>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetTitle(), "My House");
    ASSERT_EQ(list->List()->GetCount(), 3u);
    // Row numbers in the text count from 1, so index 1 shows "2", the second stored date, with
    // four decimals where the lookup answer has two.
    EXPECT_TRUE(list->List()->GetString(1).StartsWith("2    08/03/2024  251000.5000")) << list->List()->GetString(1);
    // wxWidgets deletes a destroyed top-level window only later, in idle time, hence the flush
    // before the dialog and the host go out of scope.
    list->Destroy();
    testsupport::Flush();
}

// The name and code boxes and the Select button lie inside the frame of their
// group, clear of it on either side: the theme draws the frame over anything
// that reaches the group's edge.
TEST_F(PriceLookupDlgTest, TheSecurityBoxesStayInsideTheirFrame)
{
    FakeDatabaseHost host;
    CPriceLookupDlg dialog(nullptr);
    dialog.SetSecurity("HOUSE", "My House");
    dialog.Show();
    wxStaticBox* group = nullptr;
    for (wxWindow* child : dialog.GetChildren())
        if (auto* box = dynamic_cast<wxStaticBox*>(child))
            group = box;
    ASSERT_NE(group, nullptr);
    // Screen positions mean little until the window is really shown, so the frame is measured only
    // after this wait.
    ASSERT_TRUE(testsupport::PumpUntil([group] { return group->IsShownOnScreen(); }));
    const wxRect frame = group->GetScreenRect();
    ASSERT_EQ(group->GetChildren().size(), 3u) << "name, code and Select";
    // The least gap in pixels at the left and right edges: with a frame starting at x = 100, a
    // control may start at 103 but not at 102. Top and bottom are not measured.
    constexpr int kClear = 3;
    for (const wxWindow* control : group->GetChildren()) {
        const wxRect inside = control->GetScreenRect();
        EXPECT_GE(inside.GetLeft() - frame.GetLeft(), kClear) << control->GetClassInfo()->GetClassName();
        EXPECT_GE(frame.GetRight() - inside.GetRight(), kClear) << control->GetClassInfo()->GetClassName();
    }
    EXPECT_TRUE(testsupport::TakeScreenshot(dialog, "database_price_lookup_group"));
}

// The keyboard starts in the date, where typing goes (the name and code are
// only shown), and comes back to it once "Select..." has picked a security.
TEST_F(PriceLookupDlgTest, TheKeyboardStartsInTheDateAndGoesBackToItAfterAPick)
{
    FakeDatabaseHost host;
    CPriceLookupDlg dialog(nullptr);
    wxWindow* date = dialog.Picker()->FindWindow(CCustDateTimeCtrl::kTextId);
    // The button is a child of the static box, not of the dialog, so the search goes one level
    // deeper and tells it from its neighbours by its label.
    wxWindow* select = nullptr;
    for (wxWindow* control : dialog.GetChildren())
        if (auto* group = dynamic_cast<wxStaticBox*>(control))
            for (wxWindow* inside : group->GetChildren())
                if (inside->GetLabel() == "Select...")
                    select = inside;
    ASSERT_TRUE(date && select);
    // Focus arrives through the event loop, so this pumps events for up to five seconds and then
    // reads the focus once more for the result.
    const auto keyboardIn = [date] {
        testsupport::PumpUntil([date] { return wxWindow::FindFocus() == date; }, std::chrono::seconds(5));
        return wxWindow::FindFocus() == date;
    };
    // All three start false, so a script step that is never reached fails the checks at the end.
    bool startsInDate = false;
    bool backInDate = false;
    bool picked = false;
    // The first step gets the lookup dialog, the second the selection dialog that the click opens.
    // Both run inside ShowModal, so the locals they capture by reference are still alive.
    testsupport::ModalDialogScript script({ [&](wxDialog&) {
                                                startsInDate = keyboardIn();
                                                // A click leaves the keyboard on the button.
                                                select->SetFocus();
                                                // The click is queued because handling it opens
                                                // another modal dialog; done in place, that dialog
                                                // would run inside this step before the step had
                                                // returned.
                                                wxTheApp->CallAfter([select] {
                                                    wxCommandEvent click(wxEVT_BUTTON, select->GetId());
                                                    click.SetEventObject(select);
                                                    select->ProcessWindowEvent(click);
                                                });
                                            },
        [&](wxDialog& pick) {
            dynamic_cast<CSelectCompaniesDlg&>(pick).CodeFilter()->SetValue("BBB");
            testsupport::PressButton(pick, wxID_OK);
            // Queued again, so that the selection dialog can close and hand over its security
            // before focus and answer are read. EndModal then lets the ShowModal below return.
            wxTheApp->CallAfter([&] {
                backInDate = keyboardIn();
                picked = !dialog.Result()->GetLabel().empty();
                dialog.EndModal(wxID_CANCEL);
            });
        } });
    dialog.ShowModal();
    EXPECT_TRUE(startsInDate);
    EXPECT_TRUE(backInDate);
    EXPECT_TRUE(picked) << "the security was not taken";
}

TEST_F(PriceLookupDlgTest, WithoutADatabaseThePickerKeepsTodayAndHasNoRange)
{
    // The database has to go before the dialog is built, since a new dialog takes its date and
    // range from it.
    DeletePriceDataList();
    FakeDatabaseHost host;
    CPriceLookupDlg dialog(nullptr);
    CDate today;
    today.SetToday();
    EXPECT_EQ(dialog.Picker()->GetDate(), today);
    EXPECT_FALSE(dialog.Picker()->GetRange().IsSet());
}

// Return in the date looks the price up; without a security it first asks
// for one, since the dialog has no button that Return would press.
TEST_F(PriceLookupDlgTest, ReturnInTheDateLooksThePriceUp)
{
    FakeDatabaseHost host;
    CPriceLookupDlg dialog(nullptr);
    auto* date = dynamic_cast<wxTextCtrl*>(dialog.Picker()->FindWindow(CCustDateTimeCtrl::kTextId));
    ASSERT_NE(date, nullptr);
    // Sends the event that Return raises in a text box, so the test needs neither a real key nor
    // the focus.
    const auto pressReturn = [date] {
        wxCommandEvent enter(wxEVT_TEXT_ENTER, date->GetId());
        enter.SetEventObject(date);
        date->ProcessWindowEvent(enter);
    };
    testsupport::ModalDialogScript script({ [](wxDialog& pick) {
        dynamic_cast<CSelectCompaniesDlg&>(pick).CodeFilter()->SetValue("BBB");
        testsupport::PressButton(pick, wxID_OK);
    } });
    // No security is set yet, so this Return opens the selection dialog and the script picks BBB.
    // The lookup then uses the picker's starting day, the 12th.
    pressReturn();
    EXPECT_EQ(script.Played(), 1u);
    const wxString onLatest = dialog.Result()->GetLabel();
    EXPECT_FALSE(onLatest.empty()) << "no price was looked up";

    // ChangeValue sends no text event, so the typed date can reach the picker only through the
    // Return that follows. BBB's answer for the 8th must then differ from the one for the 12th.
    date->ChangeValue("08/03/2024");
    pressReturn();
    EXPECT_NE(dialog.Result()->GetLabel(), onLatest);
    EXPECT_EQ(dialog.Picker()->GetDate(), CDate("08/03/2024"));
}
