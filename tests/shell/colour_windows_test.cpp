// Smoke tests of the colour button, its picker and the row-coloured report list.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "foundation/registry_helpers.h"
#include "shell/settings_table.h"
#include "shell/color_button.h"
#include "shell/colour_dlg.h"
#include "shell/colour_wx.h"
#include "shell/cust_edit_ctrl.h"
#include "shell/custom_colours.h"
#include "shell/row_colour_list_ctrl.h"
#include "tests/support/wx_window_driving.h"

namespace {

using namespace testsupport;

constexpr ColourValue kChartText = 0xF6C674;

// Gives each test a shown dialog holding one colour button that starts at kChartText. m_changes
// counts the wxEVT_BUTTON events the button sends, which is how the tests tell a stored choice
// from a cancelled one.
class ColourButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Custom colours live both in the registry and in a shared array that outlasts a single
        // test, so both are reset here. A CustomColour0 left behind by the OK test would break the
        // cancel test, which expects the value to be missing.
        platform::DeleteRegistryValue(platform::RegistryHive::CurrentUser, kKelvaneSettingsKey, "CustomColour0");
        CCustomColours::Shared().fill(0xFFFFFF);
        m_owner = new wxDialog(nullptr, wxID_ANY, "Colours");
        m_button = new CColorButton(m_owner, 1100, kChartText, "Chart text");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_button, 0, wxALL, 20);
        m_owner->SetSizerAndFit(sizer);
        m_owner->Move(200, 150);
        m_owner->Show();
        m_button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++m_changes; });
    }
    void TearDown() override
    {
        // Destroying a top-level window only queues its deletion, so the events are flushed before
        // the next test builds its own dialog.
        m_owner->Destroy();
        Flush();
    }

    wxDialog* m_owner = nullptr;
    CColorButton* m_button = nullptr;
    int m_changes = 0;
};

TEST_F(ColourButtonTest, PickerOpensAtTheButtonWithItsColourAndOkStoresTheChoice)
{
    EXPECT_EQ(m_button->GetTextColour(), 0u);
    EXPECT_EQ(m_button->GetFrameDepth(), 2);
    EXPECT_TRUE(TakeScreenshot(*m_owner, "shell_colour_button"));
    ColourValue opened = 0;
    wxPoint openedAt;
    bool shot = false;
    // This must be set up before ChooseColour, which does not return until the picker closes. The
    // lambda runs while the picker is open, writes to the locals above by reference, and has to
    // close the picker itself or the test would hang.
    WhenOpen<CColourDlg>([&](CColourDlg& picker) {
        opened = picker.GetColor();
        openedAt = picker.GetPosition();
        picker.PickBasic(8); // pure red
        auto* blue = dynamic_cast<wxTextCtrl*>(picker.FindWindow(CColourDlg::kBlueId));
        // SetValue, unlike ChangeValue, sends a text event, so the picker hears of the new number
        // as if it were typed. Pure red (255, 0, 0) with blue set to 64 gives the (255, 0, 64)
        // expected below.
        blue->SetValue("64");
        picker.AddToCustom();
        shot = TakeScreenshot(picker, "shell_colour_picker");
        PressButton(picker, wxID_OK);
    });
    EXPECT_TRUE(m_button->ChooseColour());
    EXPECT_TRUE(shot);
    EXPECT_EQ(opened, kChartText);
    const wxRect button = m_button->GetScreenRect();
    EXPECT_NEAR(openedAt.x, button.x, 2);
    // GetBottom is the last pixel row inside the button, so one more is the first row beneath it:
    // a button at y 150 and 25 high has its bottom at 174, and the picker belongs at 175.
    EXPECT_NEAR(openedAt.y, button.GetBottom() + 1, 2);
    EXPECT_EQ(m_button->GetColour(), MakeColourValue(255, 0, 64));
    EXPECT_EQ(m_changes, 1);
    int stored = 0;
    EXPECT_EQ(GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "CustomColour0", &stored), ERROR_SUCCESS);
    EXPECT_EQ(stored, static_cast<int>(MakeColourValue(255, 0, 64)));
}

TEST_F(ColourButtonTest, EscapeAndTheCloseBoxCancelWithoutChangingOrStoringAnything)
{
    // Both ways of leaving run against the same button. The second pass can expect kChartText
    // again only because the first left the colour alone.
    for (const bool closeBox : { false, true }) {
        WhenOpen<CColourDlg>([&](CColourDlg& picker) {
            picker.PickBasic(0);
            picker.AddToCustom();
            if (closeBox)
                picker.Close();
            else
                PressEscape(picker);
        });
        EXPECT_FALSE(m_button->ChooseColour());
        EXPECT_EQ(m_button->GetColour(), kChartText);
    }
    EXPECT_EQ(m_changes, 0);
    int stored = 0;
    // AddToCustom ran in both passes, yet no value exists: an added custom colour reaches the
    // registry only when the picker is left with OK.
    EXPECT_EQ(GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "CustomColour0", &stored), ERROR_FILE_NOT_FOUND);
}

// Builds a vertical wheel event by hand. With a delta of 120, a rotation of 120 is one notch away
// from the user and -120 one notch towards them.
wxMouseEvent Wheel(int rotation)
{
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = rotation;
    wheel.m_wheelDelta = 120;
    wheel.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    return wheel;
}

wxKeyEvent Char(int ch)
{
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = ch;
    key.m_uniChar = static_cast<wxChar>(ch);
    return key;
}

TEST(CustEditCtrlTest, WheelStepsTheTextAndTheFilterStopsLetters)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Edit");
    auto* edit = new CCustEditCtrl(frame, wxID_ANY, "12.25");
    frame->Show();
    wxMouseEvent up = Wheel(120);
    // One notch moves the number by 0.25, from 12.25 to 12.50, and down from -12.25 to -12.50.
    // Text that is no number is left as it was.
    edit->ProcessWindowEvent(up);
    EXPECT_EQ(edit->GetValue(), "12.50");
    wxMouseEvent down = Wheel(-120);
    edit->SetValue("-12.25");
    edit->ProcessWindowEvent(down);
    EXPECT_EQ(edit->GetValue(), "-12.50");
    edit->SetValue("abc");
    edit->ProcessWindowEvent(up);
    EXPECT_EQ(edit->GetValue(), "abc");

    edit->SetValue("");
    wxKeyEvent letter = Char('a');
    wxKeyEvent digit = Char('4');
    // ProcessWindowEvent returns true when a handler consumes the event and false when it is
    // passed on. The made-up key types nothing, so the return value is what shows the filter's
    // decision.
    EXPECT_TRUE(edit->ProcessWindowEvent(letter)) << "a refused character is taken";
    EXPECT_FALSE(edit->ProcessWindowEvent(digit)) << "an allowed one goes on to the field";
    edit->SetPositiveOnly(true);
    wxKeyEvent minus = Char('-');
    EXPECT_TRUE(edit->ProcessWindowEvent(minus));
    frame->Destroy();
    Flush();
}

// A virtual list stores no text and asks for each cell through OnGetItemText, so row 2 reads
// "SEC2" and "102.00". The using declaration makes OnGetItemAttr public so that the test can call
// it directly.
class VirtualRows : public CRowColourListCtrl {
public:
    explicit VirtualRows(wxWindow* parent)
        : CRowColourListCtrl(parent, wxID_ANY, wxLC_VIRTUAL)
    {
        AppendColumn("Code", wxLIST_FORMAT_LEFT, 80);
        AppendColumn("Price", wxLIST_FORMAT_RIGHT, 80);
        SetItemCount(4);
    }
    using CRowColourListCtrl::OnGetItemAttr;

protected:
    wxString OnGetItemText(long row, long column) const override
    {
        return column == 0 ? wxString::Format("SEC%ld", row) : wxString::Format("%ld.00", 100 + row);
    }
};

TEST(RowColourListCtrlTest, RowsShowTheirOwnColoursInPlainAndVirtualLists)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Rows", wxDefaultPosition, wxSize(400, 300));
    auto* plain = new CRowColourListCtrl(frame, wxID_ANY);
    plain->AppendColumn("Code");
    for (const char* code : { "AAA", "BBB", "CCC" })
        plain->InsertItem(plain->GetItemCount(), code);
    auto* virtualList = new VirtualRows(frame);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(plain, 1, wxEXPAND);
    sizer->Add(virtualList, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();

    plain->SetRowTextColour(1, 0x0000FF);
    plain->SetRowBackgroundColour(2, 0xC0C0C0);
    EXPECT_EQ(FromWxColour(plain->GetItemTextColour(1)), 0x0000FFu);
    EXPECT_EQ(FromWxColour(plain->GetItemBackgroundColour(2)), 0xC0C0C0u);
    plain->ClearRowTextColour(1);
    // A cleared row falls back to the list's own text colour, while the background set on row 2
    // must survive the clearing of row 1.
    EXPECT_EQ(plain->GetItemTextColour(1), plain->GetTextColour());
    EXPECT_EQ(FromWxColour(plain->GetItemBackgroundColour(2)), 0xC0C0C0u);

    virtualList->SetRowTextColour(0, 0x008000);
    virtualList->SetRowBackgroundColour(3, 0x00FFFF);
    // Asserted rather than expected, because the next lines dereference the pointer. Null means
    // the row has no colours of its own, as for row 1 here and for row 0 once ClearRowColours has
    // run.
    ASSERT_NE(virtualList->OnGetItemAttr(0), nullptr);
    EXPECT_EQ(FromWxColour(virtualList->OnGetItemAttr(0)->GetTextColour()), 0x008000u);
    EXPECT_FALSE(virtualList->OnGetItemAttr(0)->HasBackgroundColour());
    EXPECT_EQ(virtualList->OnGetItemAttr(1), nullptr);
    EXPECT_TRUE(TakeScreenshot(*frame, "shell_row_colour_lists"));
    virtualList->ClearRowColours();
    EXPECT_EQ(virtualList->OnGetItemAttr(0), nullptr);
    frame->Destroy();
    Flush();
}

} // namespace
