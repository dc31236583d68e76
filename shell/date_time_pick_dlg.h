#pragma once
// Asks for a day with the date field, within the days the caller allows (the
// price database's first and last). A time given by the caller is kept as it
// came; only the day is asked for.

#include <optional>

#include <wx/dialog.h>

#include "foundation/cdate.h"
#include "foundation/dlg_showing_indicator.h"
#include "foundation/time_of_day.h"

class CCustDateTimeCtrl;

class CDateTimePickDlg : public wxDialog {
public:
    enum { kPickerId = 1301 };

    // time: "HH:MM:SS" or null; first and last: the range, used when both are given.
    CDateTimePickDlg(const CDate& date, const char* time, wxWindow* parent, const CDate* first = nullptr,
        const CDate* last = nullptr);

    const CDate& GetDate() const { return m_date; }
    const std::optional<CTimeOfDay>& GetTime() const { return m_time; }
    CCustDateTimeCtrl* Picker() const { return m_picker; }

private:
    void OnOk(wxCommandEvent& event);

    CDlgShowingIndicator m_showing;
    CDate m_date;
    std::optional<CTimeOfDay> m_time;
    CCustDateTimeCtrl* m_picker = nullptr;
};
