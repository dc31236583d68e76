/*
 * Keeps one valid date behind a text field, a drop-down calendar, the wheel and the arrow keys.
 * User input ends in ChangeDate, which stores the date through SetDate, clamped to the range, and
 * sends an event only if it really changed. SetDate and SetRangeToDatabase, called by the program,
 * send none. Typed text counts only once TakeTypedText reads it, so stepping and dropping down
 * call that first.
 */
#include "shell/cust_date_time_ctrl.h"

#include <wx/button.h>
#include <wx/dateevt.h>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/popupwin.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "foundation/ui/cp1252_text.h"
#include "shell/wheel_over_control.h"

namespace {

wxDateTime ToWxDate(const CDate& date)
{
    // wxDateTime counts months from 0 and CDate from 1, so September goes over as 8; FromWxDate
    // adds the 1 back.
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(date.Day()),
        static_cast<wxDateTime::Month>(date.Month() - 1), date.Year());
}

CDate FromWxDate(const wxDateTime& when)
{
    CDate date;
    date.SetFromComponents(when.GetDay(), when.GetMonth() + 1, when.GetYear());
    return date;
}

// The drop-down calendar: a click on a day picks it and closes the calendar.
class CalendarPopup : public wxPopupTransientWindow {
public:
    CalendarPopup(wxWindow* parent, const CDate& date, const CDateRange& range, std::function<void(CDate)> onPick)
        : wxPopupTransientWindow(parent, wxBORDER_SIMPLE)
    {
        m_calendar = new wxGenericCalendarCtrl(this, wxID_ANY, ToWxDate(date), wxDefaultPosition, wxDefaultSize,
            wxCAL_SHOW_HOLIDAYS | wxCAL_SEQUENTIAL_MONTH_SELECTION);
        if (range.IsSet())
            m_calendar->SetDateRange(ToWxDate(range.First()), ToWxDate(range.Last()));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_calendar);
        SetSizerAndFit(sizer);
        // Captures onPick by value because the handlers run long after the constructor's parameter
        // is gone. The date is handed over before the popup is dismissed.
        const auto pick = [this, onPick](wxCalendarEvent& e) {
            onPick(FromWxDate(e.GetDate()));
            DismissAndNotify();
        };
        m_calendar->Bind(wxEVT_CALENDAR_DOUBLECLICKED, pick);
        m_calendar->Bind(wxEVT_CALENDAR_SEL_CHANGED, [this, pick](wxCalendarEvent& e) {
            // Moving through months also changes the selection; only a click on a day picks.
            if (m_calendar->HitTest(m_calendar->ScreenToClient(wxGetMousePosition())) == wxCAL_HITTEST_DAY)
                pick(e);
        });
    }

private:
    // Closed by a pick or by a click elsewhere: the calendar goes.
    void OnDismiss() override
    {
        // Destruction is put off until the current event is finished, since a dismissal can come
        // from within the calendar's own handler.
        CallAfter([this] { Destroy(); });
    }

    wxGenericCalendarCtrl* m_calendar;
};

} // namespace

CCustDateTimeCtrl::CCustDateTimeCtrl(wxWindow* parent, int id)
    : wxPanel(parent, id)
{
    // The field holds a date from the start, so there is one to put back when the first typed text
    // is no day.
    m_date.SetToday();
    m_text = new wxTextCtrl(this, kTextId, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    // The sample text sets the width: a weekday and a full date, plus some room for the borders.
    m_text->SetInitialSize(wxSize(m_text->GetTextExtent("Wed,30/09/2026").x + 20, -1));
    auto* dropDown = new wxButton(this, kDropDownId, wxString::FromUTF8("\u25BE"), wxDefaultPosition, wxDefaultSize,
        wxBU_EXACTFIT);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_text, 1, wxALIGN_CENTRE_VERTICAL);
    sizer->Add(dropDown, 0, wxEXPAND | wxLEFT, 2);
    SetSizerAndFit(sizer);
    ShowDate();

    dropDown->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DropDown(); });
    m_text->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent& e) {
        TakeTypedText();
        // Enter also presses the dialog's default button.
        e.Skip();
    });
    // Leaving the field after Enter reads the text a second time, but the date is then unchanged
    // and no second event goes out.
    m_text->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        TakeTypedText();
        e.Skip();
    });
    OnWheelOverControl(*m_text, [this](bool up) {
        StepDays(up ? 1 : -1);
        return true;
    });
    m_text->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_UP || e.GetKeyCode() == WXK_DOWN)
            StepDays(e.GetKeyCode() == WXK_UP ? 1 : -1);
        else if (e.GetKeyCode() == WXK_F4 || (e.AltDown() && e.GetKeyCode() == WXK_DOWN))
            DropDown();
        else
            e.Skip();
    });
}

// An invalid date is ignored, yet the text is still rewritten, which wipes out whatever was typed.
void CCustDateTimeCtrl::SetDate(const CDate& date)
{
    if (date.Valid())
        m_date = m_range.Clamp(date);
    ShowDate();
}

void CCustDateTimeCtrl::SetRangeToDatabase(const CDate* first, const CDate* last)
{
    m_range.Set(first, last);
    // Pulls the current date into the new range at once, without an event.
    SetDate(m_date);
}

void CCustDateTimeCtrl::ShowDate()
{
    // ChangeValue, unlike SetValue, sends no text event.
    m_text->ChangeValue(FromCp1252(FormatDateField(m_date, ReadUserDateFormat(), true)));
}

void CCustDateTimeCtrl::ChangeDate(const CDate& date)
{
    const CDate before = m_date;
    SetDate(date);
    // Compared after clamping: on the last day of the range a step up comes back to the same day,
    // and no event is sent.
    if (m_date == before)
        return;
    wxDateEvent changed(this, ToWxDate(m_date), wxEVT_DATE_CHANGED);
    ProcessWindowEvent(changed);
}

void CCustDateTimeCtrl::TakeTypedText()
{
    const std::optional<CDate> typed = ParseDateField(ToCp1252(m_text->GetValue()), ReadUserDateFormat());
    // When the text names no day, passing the current date restores its text and sends nothing.
    ChangeDate(typed ? *typed : m_date);
}

void CCustDateTimeCtrl::StepDays(int days)
{
    // The step starts from what was typed: 31/12/2025 typed over another date and one step up
    // gives 01/01/2026. That can send two events, one for the typed day and one for the step.
    TakeTypedText();
    ChangeDate(AddCalendarDays(m_date, days));
}

void CCustDateTimeCtrl::DropDown()
{
    TakeTypedText();
    // The pick goes through ChangeDate, so it is clamped and reported like any other change. The
    // popup destroys itself when dismissed.
    auto* popup = new CalendarPopup(this, m_date, m_range, [this](CDate date) { ChangeDate(date); });
    const wxRect field = GetScreenRect();
    popup->Position(field.GetBottomLeft(), wxSize(0, 0));
    popup->Popup(m_text);
}
