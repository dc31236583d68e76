// Smoke tests of the small dialogs: opened, driven as the user would, pictured.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include <string>
#include <vector>

#include "foundation/error_message_sink.h"
#include "shell/check_box_dlg.h"
#include "shell/cust_date_time_ctrl.h"
#include "shell/cust_edit_ctrl.h"
#include "shell/date_time_pick_dlg.h"
#include "shell/display_list_dlg.h"
#include "shell/single_value_dlg.h"
#include "shell/text_list_select_dlg.h"
#include "shell/window_list_dlg.h"
#include "tests/support/wx_window_driving.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace testsupport;

TEST(SingleValueDlgTest, TextThatIsNoNumberIsRefusedAndTheDialogStaysOpen)
{
    CSingleValueDlg dialog(nullptr, "Box Size", "", 12.5);
    std::string shownFirst;
    std::string refusal;
    bool stayedOpen = false;
    bool shot = false;
    // ShowModal blocks until the dialog ends, so the steps are handed over beforehand and the
    // handler has to end the dialog itself. What it sees goes into locals that are checked after
    // ShowModal returns.
    WhenOpen<CSingleValueDlg>([&](CSingleValueDlg& open) {
        shownFirst = open.ValueField()->GetValue().ToStdString();
        open.ValueField()->SetValue("abc");
        PressButton(open, wxID_OK);
        // The refused text must leave the dialog modal; otherwise the second OK further down would
        // have nothing to end.
        stayedOpen = open.IsModal();
        refusal = open.FindWindow(CSingleValueDlg::kRefusalId)->GetLabel().ToStdString();
        shot = TakeScreenshot(open, "shell_single_value_refused");
        // A negative number is accepted, since this dialog was not told to require a value above
        // zero.
        open.ValueField()->SetValue("-3.75");
        PressButton(open, wxID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.GetTitle(), "Box Size");
    // The prompt was given as an empty string, so the dialog shows its own default label.
    EXPECT_EQ(dialog.FindWindow(CSingleValueDlg::kLabelId)->GetLabel(), "Specify the value:");
    EXPECT_EQ(shownFirst, "12.50");
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(refusal.empty());
    EXPECT_TRUE(shot);
    EXPECT_DOUBLE_EQ(dialog.GetValue(), -3.75);
}

// OK without an edit keeps the value given exactly (a price factor of 1/3
// stays 1/3, 0.004 is not shown as a refused "0.00"), never in exponent form,
// which the box would not take.
TEST(SingleValueDlgTest, OkWithoutAnEditKeepsTheValueExactly)
{
    // At least two decimals are shown, and more where two would change the value: 12.5 becomes
    // 12.50, while 0.004 keeps its three decimals.
    const struct {
        double value;
        const char* shown;
    } cases[] = { { 1.0 / 3, "0.3333333333333333" }, { 0.004, "0.004" }, { 1e-7, "0.0000001" },
        { 12.5, "12.50" }, { 0.1, "0.10" }, { 2, "2.00" } };
    for (const auto& c : cases) {
        CSingleValueDlg dialog(nullptr, "Edit Price Factor", "", c.value);
        // With this limit set, a small value rounded to 0.00 in the box would be refused on OK.
        dialog.RequireAboveZero("above 0");
        std::string shown;
        WhenOpen<CSingleValueDlg>([&](CSingleValueDlg& open) {
            shown = open.ValueField()->GetValue().ToStdString();
            PressButton(open, wxID_OK);
            // If OK was refused, cancelling here lets ShowModal return, so the test fails with a
            // wrong result instead of hanging.
            if (open.IsModal())
                open.EndModal(wxID_CANCEL);
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_OK) << c.shown;
        EXPECT_EQ(shown, c.shown);
        // This is an exact comparison on purpose: EXPECT_DOUBLE_EQ would accept a value a few
        // units off in the last place.
        EXPECT_EQ(dialog.GetValue(), c.value) << c.shown;
    }
}

TEST(SingleValueDlgTest, EscapeAndTheCloseBoxKeepTheValue)
{
    for (const bool closeBox : { false, true }) {
        CSingleValueDlg dialog(nullptr, "", "Period:", 20);
        WhenOpen<CSingleValueDlg>([closeBox](CSingleValueDlg& open) {
            // The field is changed before leaving, so the 20 found afterwards proves that the edit
            // was dropped.
            open.ValueField()->SetValue("50");
            if (closeBox)
                open.Close();
            else
                PressEscape(open);
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        EXPECT_DOUBLE_EQ(dialog.GetValue(), 20);
    }
}

TEST(CheckBoxDlgTest, OkKeepsTheTicksAndEveryOtherWayOutLeavesThem)
{
    enum class Way { Ok, Escape, CloseBox };
    for (const Way way : { Way::Ok, Way::Escape, Way::CloseBox }) {
        CDoubleCheckDlg dialog(nullptr, "Delete Securities", "Also delete their files", false,
            "Ask again next time", true);
        WhenOpen<CDoubleCheckDlg>([way](CDoubleCheckDlg& open) {
            // Both ticks are flipped from opposite starts, the first to on and the second to off.
            // After OK the dialog must report on and off, after any other way out still off and
            // on, so mixing up the two boxes would show as well.
            for (int id : { CCheckBoxDlg::kFirstCheckId, CCheckBoxDlg::kSecondCheckId }) {
                auto* box = static_cast<wxCheckBox*>(open.FindWindow(id));
                // SetValue sends no check box event, so the dialog has to pick up the state from
                // the boxes when OK is pressed.
                box->SetValue(!box->GetValue());
            }
            if (way == Way::Ok) {
                EXPECT_TRUE(TakeScreenshot(open, "shell_double_check"));
                PressButton(open, wxID_OK);
            } else if (way == Way::Escape) {
                PressEscape(open);
            } else {
                open.Close();
            }
        });
        EXPECT_EQ(dialog.ShowModal(), way == Way::Ok ? wxID_OK : wxID_CANCEL);
        EXPECT_EQ(dialog.GetFirstCheck(), way == Way::Ok) << static_cast<int>(way);
        EXPECT_EQ(dialog.GetSecondCheck(), way != Way::Ok) << static_cast<int>(way);
    }
    // An untouched tick has to survive OK too, and an empty title is replaced by "Dialog".
    CSingleCheckDlg single(nullptr, "", "Show the tips", true);
    WhenOpen<CSingleCheckDlg>([](CSingleCheckDlg& open) { PressButton(open, wxID_OK); });
    EXPECT_EQ(single.ShowModal(), wxID_OK);
    EXPECT_TRUE(single.GetCheck());
    EXPECT_EQ(single.GetTitle(), "Dialog");
}

TEST(DateTimePickDlgTest, GivesThePickedDayWithinTheRangeAndKeepsTheTime)
{
    // Dates are written day first. The starting day, 14/03/2026, lies inside this range, and the
    // one typed later, 01/09/2026, lies after its end.
    const CDate first("05/01/2026");
    const CDate last("30/06/2026");
    for (const bool ok : { true, false }) {
        CDateTimePickDlg dialog(CDate("14/03/2026"), "10:30:00", nullptr, &first, &last);
        std::string shown;
        WhenOpen<CDateTimePickDlg>([&shown, ok](CDateTimePickDlg& open) {
            auto* text = static_cast<wxTextCtrl*>(open.Picker()->FindWindow(CCustDateTimeCtrl::kTextId));
            shown = text->GetValue().ToStdString();
            // ChangeValue sends no text event and the focus does not leave the box, so OK must
            // take over the typed text itself. It then limits 01/09/2026 to 30/06/2026, while
            // Escape keeps 14/03/2026.
            text->ChangeValue("01/09/2026"); // typed, not yet left
            if (ok) {
                EXPECT_TRUE(TakeScreenshot(open, "shell_date_pick"));
                PressButton(open, wxID_OK);
            } else {
                PressEscape(open);
            }
        });
        EXPECT_EQ(dialog.ShowModal(), ok ? wxID_OK : wxID_CANCEL);
        EXPECT_EQ(shown, "Sat,14/03/2026");
        EXPECT_STREQ(dialog.GetDate().CharDate(), ok ? "30/06/2026" : "14/03/2026") << "after the range: its end";
        ASSERT_TRUE(dialog.GetTime());
        EXPECT_STREQ(dialog.GetTime()->Text(), "10:30:00");
    }
}

// Builds a fill function that hands out one item per call and returns false when none are left.
// The position is stored in the lambda, so a copy made halfway goes on from there by itself.
CTextListSelectDlg::FillFunction Securities(std::vector<std::pair<std::string, long>> items)
{
    return [items, next = size_t { 0 }](std::string& text, long& value) mutable {
        if (next == items.size())
            return false;
        text = items[next].first;
        value = items[next].second;
        ++next;
        return true;
    };
}

// Leaves exactly the given rows selected and tells the dialog about it. Selecting from code sends
// no event in wxWidgets, so the list box event is sent by hand; without it the dialog would not
// update its buttons.
void SelectRows(wxListBox& list, std::initializer_list<int> rows)
{
    // The old selection is cleared first because in a list with multiple selection each
    // SetSelection adds a row to those already selected.
    list.SetSelection(wxNOT_FOUND);
    for (int row : rows)
        list.SetSelection(row);
    wxCommandEvent changed(wxEVT_LISTBOX, list.GetId());
    changed.SetEventObject(&list);
    list.ProcessWindowEvent(changed);
}

TEST(TextListSelectDlgTest, OkNeedsASelectionAndGivesTheValuesInListOrder)
{
    CTextListSelectDlg dialog(nullptr, "Choose Securities",
        Securities({ { "ALPHA Alpha Mining", 11 }, { "BRAVO Bravo Foods", 22 }, { "CHAR Charter Bank", 33 } }));
    bool okStartsOff = false;
    bool stayedOpen = false;
    bool allSelected = false;
    bool shot = false;
    WhenOpen<CTextListSelectDlg>([&](CTextListSelectDlg& open) {
        okStartsOff = !open.FindWindow(wxID_OK)->IsEnabled();
        // Nothing is selected yet, so pressing OK must have no effect.
        PressButton(open, wxID_OK);
        stayedOpen = open.IsModal();
        PressButton(open, CTextListSelectDlg::kSelectAllId);
        wxArrayInt rows;
        allSelected = open.List()->GetSelections(rows) == 3 && open.FindWindow(wxID_OK)->IsEnabled();
        // All three rows are selected at this point, so the toggle clears them.
        open.ToggleSelectAll();
        // Row 2 is selected before row 0, yet the values are expected as 11 and then 33, in list
        // order.
        SelectRows(*open.List(), { 2, 0 });
        shot = TakeScreenshot(open, "shell_text_list_select");
        PressButton(open, wxID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(okStartsOff);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(allSelected);
    EXPECT_TRUE(shot);
    ASSERT_EQ(dialog.GetSelectedCount(), 2);
    EXPECT_EQ(dialog.GetSelectedItemData(0), 11);
    EXPECT_EQ(dialog.GetSelectedItemData(1), 33);
    // Index 2 lies past the two selected items and gives 0.
    EXPECT_EQ(dialog.GetSelectedItemData(2), 0);
}

TEST(TextListSelectDlgTest, SelectAllOverAFullSelectionClearsItAndEscapeCancels)
{
    CTextListSelectDlg dialog(nullptr, "", Securities({ { "A", 1 }, { "B", 2 } }));
    bool cleared = false;
    WhenOpen<CTextListSelectDlg>([&](CTextListSelectDlg& open) {
        SelectRows(*open.List(), { 0, 1 });
        // Every row is already selected, so the button that normally selects all clears the list
        // and turns OK off again.
        PressButton(open, CTextListSelectDlg::kSelectAllId);
        wxArrayInt rows;
        cleared = open.List()->GetSelections(rows) == 0 && !open.FindWindow(wxID_OK)->IsEnabled();
        // A row is selected again before Escape, so the count of 0 comes from cancelling and not
        // from an empty selection.
        SelectRows(*open.List(), { 1 });
        PressEscape(open);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(cleared);
    EXPECT_EQ(dialog.GetSelectedCount(), 0);
}

// Catches the error messages of the dialogs under test, so that a test can count and read them.
// The sink is a static function without access to the fixture object, so the messages are kept in
// a static vector.
class DisplayListDlgTest : public ::testing::Test {
protected:
    void SetUp() override { SetErrorMessageSink(&DisplayListDlgTest::Record); }
    void TearDown() override
    {
        SetErrorMessageSink(nullptr);
        // The vector outlives the fixture object, so messages left in it would be counted in the
        // next test.
        Messages().clear();
    }
    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }
    static void Record(const char*, const char* text) { Messages().push_back(text); }

    TempDir m_folder;
};

TEST_F(DisplayListDlgTest, LinesLineUpAndAreSavedAndPutOnTheChart)
{
    // The dialog is made with new because closing it deletes it. The weak reference turns null at
    // that moment, which is how the test sees that the window is gone.
    wxWeakRef<CDisplayListDlg> dialog = new CDisplayListDlg(nullptr);
    dialog->SetTitle("Curve data");
    dialog->SetHeading("Moving average (20)");
    dialog->AddLine("Close\t12.50");
    dialog->AddLine("");
    dialog->AddLine("Volume\t1000");
    std::string onChart;
    dialog->SetAddToChart([&](const std::string& text) { onChart = text; });
    dialog->Show();
    // Three lines were added but the empty one is skipped.
    ASSERT_EQ(dialog->List()->GetCount(), 2u);
    // The first column is as wide as its longest text plus one blank: "Volume" takes 6 characters,
    // so "Close" with 5 is followed by two blanks.
    EXPECT_EQ(dialog->List()->GetString(0), "Close  12.50");
    EXPECT_EQ(dialog->List()->GetString(1), "Volume 1000");
    EXPECT_EQ(dialog->FindWindow(CDisplayListDlg::kHeadingId)->GetLabel(), "Moving average (20)");
    EXPECT_TRUE(dialog->FindWindow(CDisplayListDlg::kAddToChartId)->IsShown());
    EXPECT_TRUE(TakeScreenshot(*dialog, "shell_display_list"));

    PressButton(*dialog, CDisplayListDlg::kAddToChartId);
    // The chart gets single blanks between the fields and no line break at the end, while the
    // saved file below keeps the padded columns and ends every line.
    EXPECT_EQ(onChart, "Close 12.50\nVolume 1000");
    ASSERT_TRUE(dialog->SaveToFile(m_folder.File("curve.txt")));
    EXPECT_EQ(m_folder.Read("curve.txt"), "Close  12.50\nVolume 1000\n");
    EXPECT_FALSE(dialog->SaveToFile(m_folder.File("no/such/folder/curve.txt")));
    // Only the failed save reports an error, once and with the path in it.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("no/such/folder/curve.txt"), std::string::npos) << Messages()[0];

    PressEscape(*dialog);
    // A top-level window is not deleted inside Destroy but later from the event loop, so pending
    // work has to run before the reference is checked.
    Flush();
    EXPECT_FALSE(dialog) << "Escape closes the window for good";
}

// A curve's closing prices with its open, high and low: the headings stand over
// their columns and the list is wide enough for its last column to show whole.
TEST_F(DisplayListDlgTest, ColumnsLineUpUnderTheirHeadingsAndTheLastShowsWhole)
{
    wxWeakRef<CDisplayListDlg> dialog = new CDisplayListDlg(nullptr);
    dialog->SetTitle("Amberlyn Foods");
    // Some fields have a blank before the tab and some do not, and the fourth heading is only a
    // blank above the + signs. None of this may shift a column.
    dialog->AddLine("Num \tDate \tClose \t \tDiff \tOpen \tHigh \tLow");
    dialog->AddLine("4 \t06/01/2011 \t1234.5678\t+ \t1022.5678 \t1200.0000\t1300.2500 \t1190.3000");
    dialog->AddLine("3 \t05/01/2011 \t212.0000 \t+ \t2.7500 \t209.5000 \t212.5000 \t209.2500");
    dialog->Show();
    ASSERT_EQ(dialog->List()->GetCount(), 3u);
    const std::string heading = dialog->List()->GetString(0).ToStdString();
    const std::string row = dialog->List()->GetString(1).ToStdString();
    // Equal character offsets mean that the value starts right under its heading. The texts
    // searched for occur only once in their lines.
    EXPECT_EQ(row.find("1190.3000"), heading.find("Low")) << heading << "\n" << row;
    EXPECT_EQ(row.find("1234.5678"), heading.find("Close")) << heading << "\n" << row;
    // Row 1 ends in the longest last field, 1190.3000 against 209.2500, so its width in pixels
    // stands for the widest line.
    const int widest = dialog->List()->GetTextExtent(dialog->List()->GetString(1)).x;
    EXPECT_GT(dialog->List()->GetClientSize().x, widest) << "the last column is not cut";
    EXPECT_TRUE(TakeScreenshot(*dialog, "shell_display_list_columns"));
    // No button or key closed this window, so the test destroys it itself; otherwise it would stay
    // open into later tests.
    dialog->Destroy();
    Flush();
}

TEST_F(DisplayListDlgTest, ButtonsCanBeHiddenAndTheCloseBoxDeletesTheWindow)
{
    wxWeakRef<CDisplayListDlg> dialog = new CDisplayListDlg(nullptr);
    dialog->AddLine("one");
    dialog->HideSaveToFile();
    dialog->Show();
    EXPECT_FALSE(dialog->FindWindow(CDisplayListDlg::kSaveId)->IsShown());
    EXPECT_FALSE(dialog->FindWindow(CDisplayListDlg::kAddToChartId)->IsShown()) << "no chart to add to";
    dialog->Close();
    Flush();
    EXPECT_FALSE(dialog);
}

// Plays the part of the application's chart windows with three real frames that are not shown.
// Activating and tiling are only recorded, so the test can check which requests the dialog passed
// on. The frames are held by weak references because the dialog can close them while the test
// runs.
class FakeChartWindows : public CChartWindowSource {
public:
    FakeChartWindows()
    {
        for (const char* title : { "ALPHA", "BRAVO", "CHAR" }) {
            auto* frame = new wxFrame(nullptr, wxID_ANY, title);
            frames.push_back(frame);
        }
    }
    ~FakeChartWindows() override
    {
        // The loop runs over a separate vector of the frames that still exist, so windows closed
        // through the dialog are not destroyed a second time.
        for (wxWindow* frame : GetChartWindows())
            frame->Destroy();
        Flush();
    }
    std::vector<wxWindow*> GetChartWindows() const override
    {
        std::vector<wxWindow*> open;
        for (const wxWeakRef<wxFrame>& frame : frames)
            if (frame)
                open.push_back(frame.get());
        return open;
    }
    // BRAVO is the active chart, which makes row 1 the row the dialog should start with.
    wxWindow* GetActiveChartWindow() const override { return frames[1].get(); }
    void ActivateChartWindow(wxWindow* window) override { activated.push_back(window->GetLabel().ToStdString()); }
    bool CanTileChartWindows() const override { return true; }
    void TileChartWindows(const std::vector<wxWindow*>& windows, bool sideBySide) override
    {
        tiled = windows.size();
        tiledSideBySide = sideBySide;
    }

    std::vector<wxWeakRef<wxFrame>> frames;
    std::vector<std::string> activated;
    size_t tiled = 0;
    bool tiledSideBySide = false;
};

bool Enabled(wxWindow& dialog, int id)
{
    return dialog.FindWindow(id)->IsEnabled();
}

TEST(WindowListDlgTest, SelectionDecidesTheButtonsAndTheyReachTheWindows)
{
    FakeChartWindows charts;
    CWindowListDlg dialog(nullptr, charts);
    int activeRow = -1;
    bool startButtons = false;
    bool threeSelected = false;
    bool shot = false;
    std::vector<std::string> afterClosing;
    WhenOpen<CWindowListDlg>([&](CWindowListDlg& open) {
        using D = CWindowListDlg;
        wxArrayInt rows;
        // Row 1 is noted only if it is the single selection; with none or several the -1 stays and
        // the check below fails.
        if (open.List()->GetSelections(rows) == 1)
            activeRow = rows[0];
        // One selected window can be activated or closed, but tiling needs more than one. With
        // three selected it is the other way round for activating and tiling, and closing stays
        // possible.
        startButtons = Enabled(open, D::kActivateId) && Enabled(open, D::kCloseId)
            && !Enabled(open, D::kTileVerticallyId) && !Enabled(open, D::kTileHorizontallyId);
        // Activating with the button leaves the list open, so the steps after it still work on the
        // same dialog.
        PressButton(open, D::kActivateId);
        SelectRows(*open.List(), { 0, 1, 2 });
        threeSelected = !Enabled(open, D::kActivateId) && Enabled(open, D::kCloseId)
            && Enabled(open, D::kTileVerticallyId) && Enabled(open, D::kTileHorizontallyId);
        shot = TakeScreenshot(open, "shell_window_list");
        // Tiling vertically is expected to reach the source as side by side, with all three
        // windows.
        PressButton(open, D::kTileVerticallyId);
        // Rows 0 and 2 are ALPHA and CHAR, so only BRAVO is left in the list after closing them.
        SelectRows(*open.List(), { 0, 2 });
        PressButton(open, D::kCloseId);
        for (unsigned i = 0; i < open.List()->GetCount(); ++i)
            afterClosing.push_back(open.List()->GetString(i).ToStdString());
        PressEscape(open);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(activeRow, 1);
    EXPECT_TRUE(startButtons);
    EXPECT_EQ(charts.activated, std::vector<std::string> { "BRAVO" });
    EXPECT_TRUE(threeSelected);
    EXPECT_TRUE(shot);
    EXPECT_EQ(charts.tiled, 3u);
    EXPECT_TRUE(charts.tiledSideBySide);
    EXPECT_EQ(afterClosing, std::vector<std::string> { "BRAVO" });
    EXPECT_FALSE(dialog.FindWindow(CWindowListDlg::kCloseId)->IsEnabled()) << "nothing selected after closing";
}

TEST(WindowListDlgTest, DoubleClickActivatesTheWindowAndClosesTheList)
{
    FakeChartWindows charts;
    CWindowListDlg dialog(nullptr, charts);
    WhenOpen<CWindowListDlg>([](CWindowListDlg& open) {
        wxCommandEvent doubleClick(wxEVT_LISTBOX_DCLICK, CWindowListDlg::kListId);
        // The event carries the row that was clicked. The dialog starts with BRAVO selected, so
        // CHAR can only be activated by going by this number.
        doubleClick.SetInt(2);
        doubleClick.SetEventObject(open.List());
        open.List()->ProcessWindowEvent(doubleClick);
    });
    // Unlike the Activate button, a double click ends the dialog, and does so with OK.
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(charts.activated, std::vector<std::string> { "CHAR" });
}

} // namespace
