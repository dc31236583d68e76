#pragma once
// A date field that speaks in CDate values: a text field in the user's date
// order ("UserDateFormat"), the weekday in front, with a button that drops down a calendar. The wheel
// and the arrow keys move the date by a day; a range keeps it between two
// days. A text that names no day puts the last good date back. The user's
// locale is never changed. Sends wxEVT_DATE_CHANGED when the date changes.

#include <wx/panel.h>

#include "foundation/cdate.h"
#include "shell/date_field_text.h"

class wxTextCtrl;

class CCustDateTimeCtrl : public wxPanel {
public:
    enum { kTextId = 2101, kDropDownId };

    CCustDateTimeCtrl(wxWindow* parent, int id);

    void SetDate(const CDate& date);
    CDate GetDate() const { return m_date; }

    // Limits the date to the days between first and last (the price database's
    // earliest and latest data days); nothing unless both are given.
    void SetRangeToDatabase(const CDate* first, const CDate* last);
    const CDateRange& GetRange() const { return m_range; }

    // Reads the typed text as the field does when it loses the focus.
    void TakeTypedText();
    // Moves the date by days, as the wheel does, within the range.
    void StepDays(int days);
    // Opens the calendar under the field.
    void DropDown();

private:
    void ShowDate();
    void ChangeDate(const CDate& date);

    wxTextCtrl* m_text = nullptr;
    CDate m_date;
    CDateRange m_range;
};
