/*
 * Keeps a typed time valid by holding the last good hour and minute beside the text. Leaving the
 * field parses the text, falls back to the held time if that fails, and writes the result back as
 * "HH:mm".
 */
#include "database/hour_minute_ctrl.h"

#include <wx/valtext.h>

CHourMinuteCtrl::CHourMinuteCtrl(wxWindow* parent, wxWindowID id)
    : wxTextCtrl(parent, id, "00:00")
{
    wxTextValidator digits(wxFILTER_INCLUDE_CHAR_LIST);
    digits.SetCharIncludes("0123456789: ");
    SetValidator(digits);
    // Five characters for the time and two more for blanks, which the parser trims.
    SetMaxLength(7);
    Bind(wxEVT_KILL_FOCUS, &CHourMinuteCtrl::OnKillFocus, this);
}

void CHourMinuteCtrl::SetTime(int hour, int minute)
{
    m_hour = hour;
    m_minute = minute;
    // ChangeValue, unlike SetValue, sends no text event, so setting the time does not look like
    // typing.
    ChangeValue(wxString::Format("%02d:%02d", hour, minute));
}

void CHourMinuteCtrl::GetTime(int* hour, int* minute) const
{
    if (!ParseHourMinute(GetValue(), hour, minute)) {
        *hour = m_hour;
        *minute = m_minute;
    }
}

void CHourMinuteCtrl::OnKillFocus(wxFocusEvent& event)
{
    int hour = 0;
    int minute = 0;
    GetTime(&hour, &minute);
    // "9:05" becomes "09:05" and the new held time, while "25:00" gives way to the old one.
    SetTime(hour, minute);
    event.Skip();
}

bool ParseHourMinute(const wxString& text, int* hour, int* minute)
{
    wxString trimmed = text;
    trimmed.Trim(true).Trim(false);
    const int colon = trimmed.Find(':');
    // The colon must follow one or two digits and be followed by two: "9:05" has it at 1 and
    // length 4, while "12:5" has it at 2 and length 4 instead of 5.
    if (colon < 1 || colon > 2 || trimmed.length() != static_cast<size_t>(colon) + 3)
        return false;
    for (size_t i = 0; i < trimmed.length(); ++i)
        if (i != static_cast<size_t>(colon) && (trimmed[i] < '0' || trimmed[i] > '9'))
            return false;
    long h = 0;
    long m = 0;
    trimmed.Left(colon).ToLong(&h);
    trimmed.Mid(colon + 1).ToLong(&m);
    // Only upper limits are needed, as the digit test has ruled out a minus sign.
    if (h > 23 || m > 59)
        return false;
    *hour = static_cast<int>(h);
    *minute = static_cast<int>(m);
    return true;
}
