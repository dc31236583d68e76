// Smoke test of the date field: the user's order, the range, the wheel and the calendar.
#include <gtest/gtest.h>

#include <wx/dateevt.h>
#include <wx/frame.h>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/popupwin.h>
#include <wx/textctrl.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "foundation/registry_helpers.h"
#include "shell/settings_table.h"
#include "shell/cust_date_time_ctrl.h"
#include "shell/cust_edit_ctrl.h"
#include "tests/support/wx_pump.h"
#include "tests/support/wx_window_driving.h"

namespace {

using namespace testsupport;


class DateControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "UserDateFormat", 1);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Date", wxPoint(100, 100));
        m_date = new CCustDateTimeCtrl(m_frame, wxID_ANY);
        m_date->Bind(wxEVT_DATE_CHANGED, [this](wxDateEvent&) { ++m_changes; });
        m_frame->Fit();
        m_frame->Show();
    }
    void TearDown() override
    {
        platform::DeleteRegistryValue(platform::RegistryHive::CurrentUser, kKelvaneSettingsKey, "UserDateFormat");
        m_frame->Destroy();
        Flush();
    }
    wxString Text() const
    {
        return static_cast<wxTextCtrl*>(m_date->FindWindow(CCustDateTimeCtrl::kTextId))->GetValue();
    }
    void Type(const char* text)
    {
        static_cast<wxTextCtrl*>(m_date->FindWindow(CCustDateTimeCtrl::kTextId))->ChangeValue(text);
        m_date->TakeTypedText();
    }

    wxPopupTransientWindow* Popup() const
    {
        for (wxWindow* child : m_date->GetChildren())
            if (auto* popup = dynamic_cast<wxPopupTransientWindow*>(child))
                return popup;
        return nullptr;
    }

    wxFrame* m_frame = nullptr;
    CCustDateTimeCtrl* m_date = nullptr;
    int m_changes = 0;
};

TEST_F(DateControlTest, SpeaksInTheUsersOrderWithinTheRange)
{
    const CDate first("05/01/2026");
    const CDate last("30/06/2026");
    m_date->SetDate(CDate("14/03/2026"));
    EXPECT_EQ(Text(), "Sat,03/14/2026");
    m_date->SetRangeToDatabase(&first, nullptr);
    EXPECT_FALSE(m_date->GetRange().IsSet()) << "a range needs both days";
    m_date->SetRangeToDatabase(&first, &last);

    Type("12/31/2026");
    EXPECT_STREQ(m_date->GetDate().CharDate(), "30/06/2026") << "kept inside the range";
    EXPECT_EQ(Text(), "Tue,06/30/2026");
    Type("02/30/2026");
    EXPECT_STREQ(m_date->GetDate().CharDate(), "30/06/2026") << "no such day: the last good date stays";
    EXPECT_EQ(Text(), "Tue,06/30/2026");
    Type("3/2/2026");
    EXPECT_STREQ(m_date->GetDate().CharDate(), "02/03/2026");
    EXPECT_EQ(m_changes, 2);

    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    m_date->FindWindow(CCustDateTimeCtrl::kTextId)->ProcessWindowEvent(wheel);
    EXPECT_STREQ(m_date->GetDate().CharDate(), "01/03/2026") << "a Sunday: calendar days";
    m_date->SetDate(first);
    m_date->StepDays(-1);
    EXPECT_STREQ(m_date->GetDate().CharDate(), "05/01/2026");
    EXPECT_TRUE(TakeScreenshot(*m_frame, "shell_date_field"));
}

TEST_F(DateControlTest, CalendarDropsDownWithinTheRangeAndPicksADay)
{
    const CDate first("05/01/2026");
    const CDate last("30/06/2026");
    m_date->SetRangeToDatabase(&first, &last);
    m_date->SetDate(CDate("14/03/2026"));
    m_date->DropDown();
    wxPopupTransientWindow* popup = Popup();
    ASSERT_NE(popup, nullptr);
    auto* calendar = dynamic_cast<wxGenericCalendarCtrl*>(popup->GetChildren().front());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->GetDate(), wxDateTime(14, wxDateTime::Mar, 2026));
    wxDateTime lower;
    wxDateTime upper;
    ASSERT_TRUE(calendar->GetDateRange(&lower, &upper));
    EXPECT_EQ(lower, wxDateTime(5, wxDateTime::Jan, 2026));
    EXPECT_EQ(upper, wxDateTime(30, wxDateTime::Jun, 2026));

    wxCalendarEvent picked(calendar, wxDateTime(20, wxDateTime::Apr, 2026), wxEVT_CALENDAR_DOUBLECLICKED);
    calendar->ProcessWindowEvent(picked);
    EXPECT_STREQ(m_date->GetDate().CharDate(), "20/04/2026");
    EXPECT_EQ(m_changes, 1) << "only the pick; the caller's own settings send nothing";
    EXPECT_FALSE(popup->IsShown());
    wxWeakRef<wxPopupTransientWindow> closed = popup;
    Flush();
    EXPECT_FALSE(closed) << "a closed calendar does not linger";

    // The picture comes last: taking it runs the event loop, and a window of
    // another test on the same display may take the focus and close the popup
    // meanwhile; it is then opened again.
    bool pictured = false;
    for (int attempt = 0; attempt < 5 && !pictured; ++attempt) {
        m_date->DropDown();
        pictured = Popup() && TakeScreenshot(*Popup(), "shell_date_calendar");
    }
    EXPECT_TRUE(pictured);
}

} // namespace

namespace {

// Turns the wheel over the window's middle as the mouse gives it (the
// toolkit's scroll event, not a made-up wx one) until `stepped` holds, away
// from the user when `up`. The display is shared with other tests, whose
// windows may lie over ours or hold the pointer a moment: the window is raised
// and a lost turn turned again, as a user would. (xdotool's --sync would wait
// 15 s when the pointer is already there; its requests keep their order anyway.)
bool TurnWheelUntil(wxWindow& window, bool up, const std::function<bool()>& stepped)
{
    const wxPoint middle = window.GetScreenRect().GetPosition() + window.GetSize() / 2;
    const std::string command = "xdotool mousemove " + std::to_string(middle.x) + " " + std::to_string(middle.y)
        + " click " + (up ? "4" : "5");
    constexpr int kTurns = 5;
    for (int turn = 1; turn <= kTurns; ++turn) {
        wxGetTopLevelParent(&window)->Raise();
        testsupport::PumpEvents();
        if (std::system(command.c_str()) != 0)
            return false;
        if (testsupport::PumpUntil(stepped, turn < kTurns ? std::chrono::seconds(3) : testsupport::kPatience))
            return true;
    }
    return false;
}

long Number(const wxTextCtrl& field)
{
    long value = 0;
    return field.GetValue().ToLong(&value) ? value : 0;
}

// The fields step with the wheel whether or not they have the focus.
TEST_F(DateControlTest, ARealWheelTurnStepsTheDateAndTheNumber)
{
    auto* number = new CCustEditCtrl(m_frame, wxID_ANY, "5");
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_date);
    column->Add(number);
    m_frame->SetSizer(column);
    m_frame->Fit();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return m_frame->IsShownOnScreen() && number->GetScreenRect().width > 0; }));
    CDate day;
    day.SetFromComponents(15, 6, 2026);
    m_date->SetDate(day);
    wxWindow* dateText = m_date->FindWindow(CCustDateTimeCtrl::kTextId);

    EXPECT_TRUE(TurnWheelUntil(*dateText, true, [&] { return m_date->GetDate() > day; })) << Text();
    EXPECT_TRUE(TurnWheelUntil(*number, false, [&] { return Number(*number) < 5; })) << number->GetValue();
    const long unfocused = Number(*number);
    number->SetFocus();
    EXPECT_TRUE(TurnWheelUntil(*number, true, [&] { return Number(*number) > unfocused; })) << number->GetValue();
}

} // namespace
