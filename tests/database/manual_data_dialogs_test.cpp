// The manual data windows under the virtual display, driven as the user would:
// a new security with three points, edits that keep what they do not touch,
// refusals, and the program's manual data read again on closing.
#include <fstream>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "database/date_and_value_dlg.h"
#include "database/edit_data_dlg.h"
#include "database/manual_input_select_dlg.h"
#include "database/select_companies.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/cp1252_text.h"
#include "platform/clock.h"
#include "pricedata/manual_input_data.h"
#include "shell/cust_date_time_ctrl.h"
#include "shell/cust_edit_ctrl.h"
#include "shell/settings_table.h"
#include "tests/database/fake_database_host.h"
#include "tests/pricedata/price_folder_fixture.h"
#include "tests/shell/fake_program_services.h"
#include "tests/support/wx_screenshot.h"
#include "tests/support/wx_window_driving.h"

namespace {

using testsupport::PressButton;
using testsupport::WhenOpen;

// Runs the manual data windows on the price folder of PriceFolderTest, with a FakeDatabaseHost
// taking the program's message boxes: a test queues replies in boxAnswers and asks Saw what was
// shown. The windows are modal, so their checks sit in callbacks given to WhenOpen before the call
// that opens the window. A callback that does not run would hide its checks, which is why the
// tests count them in `played`.
class ManualDataDialogsTest : public PriceFolderTest {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp at once, so the folder is not prepared and the test body
        // does not run. GoogleTest still calls TearDown, which therefore has to cope with a SetUp
        // that stopped here.
        if (!wxTheApp)
            GTEST_SKIP() << "no display";
        PriceFolderTest::SetUp();
        UpdateShareDataFromLocalDataFiles(nullptr);
    }
    void TearDown() override
    {
        // The set clock and the registry value both outlast the fixture object. Left in place,
        // they would give later tests a false day and a month first date order.
        platform::SetFixedNow(std::nullopt);
        platform::DeleteRegistryValue(platform::RegistryHive::CurrentUser, kKelvaneSettingsKey, "UserDateFormat");
        PriceFolderTest::TearDown();
    }
    // With 1 stored, the dialogs show and take 4 March 2024 as 03/04/2024. CDate texts and the CSV
    // files stay day first, so the same day is 04/03/2024 there.
    static void MonthFirst() { SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "UserDateFormat", 1); }
    // A file that does not exist reads as an empty string, so a comparison with the expected text
    // fails instead of throwing.
    std::string ManualFile(const std::string& name) const
    {
        std::ifstream in(Path("manualdata/" + name));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Types a date in the picker's text as the user would, in the user's order.
    static void TypeDate(CCustDateTimeCtrl* picker, const char* text)
    {
        // ChangeValue sends no text event, so the picker has to be told by TakeTypedText to parse
        // what now stands in its box.
        static_cast<wxTextCtrl*>(picker->FindWindow(CCustDateTimeCtrl::kTextId))->ChangeValue(text);
        picker->TakeTypedText();
    }
    // Calls Add directly and returns nothing, since a refusal is not an error here: the caller
    // reads the outcome from the dialog's status text.
    static void AddPoint(CDateAndValueDlg& add, const char* date, const char* value)
    {
        TypeDate(add.Picker(), date);
        add.ValueEdit()->ChangeValue(value);
        add.Add();
    }
    static wxString Cell(wxListCtrl* list, int row, int column) { return list->GetItemText(row, column); }

    FakeDatabaseHost host;
};

} // namespace

// Three modal windows nest here: ShowModal runs the outer callback, Edit opens the data window and
// runs editNew, and its Add opens the point window and runs addPoints. Each call returns once its
// window has closed, so the checks after it see the result of the inner window.
TEST_F(ManualDataDialogsTest, NewSecurityWithThreePointsIsKnownEverywhereOnClosing)
{
    MonthFirst();
    // Noon UTC keeps the local day on Saturday in nearly all time zones, so the picker's opening
    // date of 8 March hardly depends on the machine.
    platform::SetFixedNow(1709985600); // Saturday 9 March 2024, at noon
    CManualInputSelectDlg dialog(nullptr);
    // Stands in for the question that New asks, returning true as if it had been answered with OK.
    // The lower case code must come back as TST, and the ampersand in the name has to survive
    // labels, the file name and the file's text.
    dialog.SetNameAndCodeQuestion([](wxWindow*, std::string* name, std::string* code) {
        *name = "Smith & Sons plc";
        *code = "tst";
        return true;
    });
    std::vector<std::string> statuses;
    int played = 0;
    // Makes seven tries, of which three are taken: 10.5 on the 4th, 11.25 on the 5th and 12.3456
    // on the 6th. Each try replaces the status text, so it is copied at once for the comparison at
    // the end.
    const auto addPoints = [&](CDateAndValueDlg& add) {
        EXPECT_EQ(add.Picker()->GetDate(), CDate("08/03/2024")); // a Saturday's latest weekday
        AddPoint(add, "03/04/2024", "10.5"); // 4 March, typed month first
        statuses.push_back(ToCp1252(add.Status()->GetLabel()));
        AddPoint(add, "03/09/2024", "11"); // a Saturday
        statuses.push_back(ToCp1252(add.Status()->GetLabel()));
        AddPoint(add, "03/05/2024", "0");
        statuses.push_back(ToCp1252(add.Status()->GetLabel()));
        EXPECT_EQ(add.ValueEdit()->GetStringSelection(), "0"); // a refused value is typed over
        AddPoint(add, "03/05/2024", "11.2.5"); // pasted: refused whole, never cut to 11.2
        statuses.push_back(ToCp1252(add.Status()->GetLabel()));
        AddPoint(add, "03/05/2024", "11.25");
        // After an add the picker stands on the next weekday.
        EXPECT_EQ(add.Picker()->GetDate(), CDate("06/03/2024"));
        // No date is typed for this point: the add on Tuesday 5 March moved the picker to the 6th,
        // and the value lands there.
        add.ValueEdit()->ChangeValue("12.3456");
        add.Add();
        // The 5th already holds 11.25, so this 9 is refused and must not replace it.
        AddPoint(add, "03/05/2024", "9");
        statuses.push_back(ToCp1252(add.Status()->GetLabel()));
        EXPECT_TRUE(testsupport::TakeScreenshot(add, "database_manual_add_points"));
        // OK ends adding; the value standing in the box is not added.
        add.ValueEdit()->ChangeValue("99");
        PressButton(add, wxID_OK);
        ++played;
    };
    const auto editNew = [&](CEditDataDlg& edit) {
        WhenOpen<CDateAndValueDlg>(addPoints);
        edit.Add();
        // The four refused tries left no rows, and neither did the 99 that stood in the box when
        // OK was pressed.
        EXPECT_EQ(edit.List()->GetItemCount(), 3);
        EXPECT_EQ(Cell(edit.List(), 0, 0), "03/04/2024"); // month first
        // The list shows two decimals, 12.35 for 12.3456. The file checked below must hold the
        // unrounded value.
        EXPECT_EQ(Cell(edit.List(), 2, 1), "12.35");
        EXPECT_TRUE(testsupport::TakeScreenshot(edit, "database_manual_edit_data"));
        PressButton(edit, wxID_OK);
        ++played;
    };
    WhenOpen<CManualInputSelectDlg>([&](CManualInputSelectDlg&) {
        dialog.New();
        EXPECT_EQ(dialog.List()->GetItemCount(), 1);
        EXPECT_EQ(Cell(dialog.List(), 0, 1), "TST");
        // GetLabelText strips mnemonic marks, so the ampersand appears here only if the label was
        // set with it escaped.
        EXPECT_EQ(dialog.Info()->GetLabelText(), "Smith & Sons plc Does not contain any data");
        EXPECT_TRUE(dialog.EditButton()->IsEnabled());
        // Display needs at least two points and the new security has none, while Edit is already
        // open to it.
        EXPECT_FALSE(dialog.DisplayButton()->IsEnabled());
        WhenOpen<CEditDataDlg>(editNew);
        dialog.Edit();
        EXPECT_EQ(
            dialog.Info()->GetLabelText(), "Smith & Sons plc, 3 days of data, 03/04/2024 to 03/06/2024");
        EXPECT_TRUE(dialog.DisplayButton()->IsEnabled());
        EXPECT_TRUE(testsupport::TakeScreenshot(dialog, "database_manual_data_input"));
        testsupport::PressEscape(dialog);
        ++played;
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    // One count each for addPoints, editNew and the outer callback. Asserted first, because with a
    // callback left out the checks below would fail for a reason that is hard to see.
    ASSERT_EQ(played, 3);
    const std::vector<std::string> expected { "Mon 03/04/2024, 10.50 added",
        "Sat 03/09/2024 is a weekend day, data not added", "Value must be greater than zero",
        "The value \"11.2.5\" is not a number.\nPlease type digits with at most one decimal point, such as 12.50.",
        "An entry on this date (03/05/2024) already exists" };
    EXPECT_EQ(statuses, expected);

    // The file does not follow the user's settings: its dates are day first although the windows
    // showed them month first, and 12.3456 has all its decimals.
    EXPECT_EQ(ManualFile("Smith & Sons plc.csv"),
        "Code,TST\nName,Smith & Sons plc\n"
        "Date,Value\n04/03/2024,10.5\n05/03/2024,11.25\n06/03/2024,12.3456\n");
    // Closing read the folder again: the selection offers it, the look-ups price it.
    SelectCompaniesList entries;
    entries.Fill(GetPriceDataList(), GetManualInputData(), false, false);
    // One entry has to carry both the code and the marked name; its place in the list and the
    // other entries do not matter.
    bool offered = false;
    for (int i = 0; i < entries.Size(); ++i)
        offered = offered
            || (entries.Entry(i).code == "TST" && entries.ShownName(i) == "Smith & Sons plc (*MANUAL DATA*)");
    EXPECT_TRUE(offered);
    EXPECT_DOUBLE_EQ(GetManualInputData()->GetPriceOnDate("TST", CDate("06/03/2024")), 12.3456);
}

// Opens the same file for editing three times: OK without a change, a date moved, and a deletion
// given up. The values have four decimals while the windows show two, so any path that saved the
// shown text would turn 2.3456 into 2.35.
TEST_F(ManualDataDialogsTest, EditingKeepsTheValuesItDoesNotTouch)
{
    MonthFirst();
    const std::string original = "Code,FOUR\nName,Four plc\nDate,Value\n04/03/2024,1.2345\n05/03/2024,2.3456\n"
                                 "11/03/2024,3.4567\n";
    // The unnamed stream is destroyed at the end of the statement, which closes the file before
    // the dialog is made.
    std::ofstream(Path("manualdata/Four plc.csv")) << original;
    CManualInputSelectDlg dialog(nullptr);
    int played = 0;
    const auto changeDate = [&](CDateAndValueDlg& change) {
        // The box shows 2.35 for the stored 2.3456 and is left untouched, so the row must keep the
        // stored number when its date changes.
        EXPECT_EQ(change.ValueEdit()->GetValue(), "2.35");
        // Edit takes the checks of Add: the dialog stays until the date is free.
        TypeDate(change.Picker(), "03/11/2024");
        // 11 March belongs to the third row. The refusal leaves the dialog open, so the next date
        // can be typed into the same window.
        PressButton(change, wxID_OK);
        EXPECT_EQ(change.Status()->GetLabel(), "An entry on this date (03/11/2024) already exists");
        TypeDate(change.Picker(), "03/09/2024");
        PressButton(change, wxID_OK);
        EXPECT_EQ(change.Status()->GetLabel(), "Sat 03/09/2024 is a weekend day, data not added");
        TypeDate(change.Picker(), "03/06/2024");
        PressButton(change, wxID_OK);
        ++played;
    };
    const auto moveADate = [&](CEditDataDlg& edit) {
        // Row 1 is 5 March with 2.3456.
        edit.Select(1);
        WhenOpen<CDateAndValueDlg>(changeDate);
        edit.EditRow();
        EXPECT_EQ(Cell(edit.List(), 1, 0), "03/06/2024");
        EXPECT_EQ(Cell(edit.List(), 1, 1), "2.35");
        PressButton(edit, wxID_OK);
        ++played;
    };
    const auto deleteThenCancel = [&](CEditDataDlg& edit) {
        edit.Select(0);
        edit.DeleteRow();
        // One reply is used for each question, in this order: No to the Cancel button and No to
        // Escape keep the window open, Yes to the second Cancel closes it.
        host.boxAnswers = { wxNO, wxNO, wxYES };
        PressButton(edit, wxID_CANCEL);
        EXPECT_TRUE(edit.IsModal());
        testsupport::PressEscape(edit); // asks as Cancel does
        EXPECT_TRUE(edit.IsModal());
        PressButton(edit, wxID_CANCEL);
        ++played;
    };
    WhenOpen<CManualInputSelectDlg>([&](CManualInputSelectDlg&) {
        dialog.Select(0);
        WhenOpen<CEditDataDlg>([&](CEditDataDlg& edit) {
            PressButton(edit, wxID_OK); // OK without a change
            ++played;
        });
        dialog.Edit();
        // OK without a change must leave the file's text exactly as it was, down to the last
        // decimal.
        EXPECT_EQ(ManualFile("Four plc.csv"), original);
        WhenOpen<CEditDataDlg>(moveADate);
        dialog.Edit();
        EXPECT_EQ(ManualFile("Four plc.csv"),
            "Code,FOUR\nName,Four plc\nDate,Value\n04/03/2024,1.2345\n06/03/2024,2.3456\n11/03/2024,3.4567\n");
        WhenOpen<CEditDataDlg>(deleteThenCancel);
        dialog.Edit();
        PressButton(dialog, wxID_CANCEL);
        ++played;
    });
    dialog.ShowModal();
    // The outer callback, the OK without a change, moveADate, changeDate and deleteThenCancel make
    // five.
    ASSERT_EQ(played, 5);
    EXPECT_TRUE(host.Saw("box[Kelvane]: Four plc has been modified\nAre you sure you want to cancel?"));
    // The row of 4 March was removed from the window's list alone, so giving up the edit leaves it
    // in the file.
    EXPECT_EQ(ManualFile("Four plc.csv"),
        "Code,FOUR\nName,Four plc\nDate,Value\n04/03/2024,1.2345\n06/03/2024,2.3456\n11/03/2024,3.4567\n");
}

// One window session covers display, refused and altered names, and deletion. The date order is
// not set to month first here, so the info text shows 04/03/2024.
TEST_F(ManualDataDialogsTest, DeleteDisplayAndRefusedNames)
{
    std::ofstream(Path("manualdata/Two plc.csv")) << "Code,TWO\nName,Two plc\nDate,Value\n04/03/2024,1\n05/03/2024,2\n";
    std::ofstream(Path("manualdata/One plc.csv")) << "Code,ONE\nName,One plc\nDate,Value\n04/03/2024,1\n";
    FakeProgramServices services;
    CManualInputSelectDlg dialog(nullptr);
    std::string name = "Two plc";
    // Captures `name` by reference, so the test can change what the next New is told. The code
    // stays X throughout.
    dialog.SetNameAndCodeQuestion([&name](wxWindow*, std::string* asked, std::string* code) {
        *asked = name;
        *code = "X";
        return true;
    });
    int played = 0;
    WhenOpen<CManualInputSelectDlg>([&](CManualInputSelectDlg&) {
        ++played;
        EXPECT_EQ(dialog.List()->GetItemCount(), 2);
        // Rows are sorted by name and not by the order of writing: One plc is row 0 although Two
        // plc was written first.
        dialog.Select(0);
        EXPECT_EQ(dialog.Info()->GetLabel(), "One plc, 1 days of data, 04/03/2024 to 04/03/2024");
        EXPECT_FALSE(dialog.DisplayButton()->IsEnabled()); // one point is no chart
        dialog.Select(1);
        EXPECT_TRUE(dialog.DisplayButton()->IsEnabled());
        dialog.Display();

        dialog.New(); // the name exists
        EXPECT_TRUE(host.Saw("box[Kelvane]: Manual data for Two plc already exists: choose another name."));
        // The leading dots are dropped and the slash becomes an underscore, which gives _Three. It
        // takes row 0 and moves One plc to row 1, the row selected for deletion below.
        name = "../Three";
        dialog.New();
        EXPECT_EQ(Cell(dialog.List(), 0, 0), "_Three"); // kept in the folder, listed by name

        // The first Delete is answered No and keeps three rows; the second is answered Yes and
        // takes the file away with its row.
        host.boxAnswers = { wxNO, wxYES };
        dialog.Select(1);
        dialog.Delete();
        EXPECT_EQ(dialog.List()->GetItemCount(), 3);
        dialog.Delete();
        EXPECT_EQ(dialog.List()->GetItemCount(), 2);
        PressButton(dialog, wxID_CANCEL);
    });
    dialog.ShowModal();
    ASSERT_EQ(played, 1);
    EXPECT_EQ(services.calls.at(0), "chart: Two plc TWO 2");
    EXPECT_TRUE(host.Saw("box[Kelvane]: Are you sure you want to delete: One plc \tONE?"));
    EXPECT_FALSE(std::filesystem::exists(Path("manualdata/One plc.csv")));
    EXPECT_TRUE(std::filesystem::exists(Path("manualdata/_Three.csv")));
    // The program's manual data follow the folder once the dialog has closed: the deleted code is
    // gone, and X, the code given to _Three, is known although it has no points.
    EXPECT_FALSE(GetManualInputData()->CodeExists("ONE"));
    EXPECT_TRUE(GetManualInputData()->CodeExists("X"));
}
