#pragma once
// A time of day typed as "HH:mm" (the toolkit's own time picker always shows
// seconds). Text that names no time is put back to the last good time when the
// field loses the focus, and reading it gives that time.

#include <wx/textctrl.h>

class CHourMinuteCtrl : public wxTextCtrl {
public:
    CHourMinuteCtrl(wxWindow* parent, wxWindowID id);

    void SetTime(int hour, int minute);
    // The time the text names, else the last good one.
    void GetTime(int* hour, int* minute) const;

private:
    void OnKillFocus(wxFocusEvent& event);

    int m_hour = 0;
    int m_minute = 0;
};

// "H:mm" or "HH:mm" with hours 0..23 and minutes 0..59, blanks around allowed.
bool ParseHourMinute(const wxString& text, int* hour, int* minute);
