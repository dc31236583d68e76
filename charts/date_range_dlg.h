#pragma once
// "Specify Start And End Date": the displayed dates of a chart, chosen with
// two date fields limited to the database's days; and the rule that turns a
// chosen range into dates the chart can show.

#include <wx/dialog.h>

#include "foundation/dlg_showing_indicator.h"

class CCustDateTimeCtrl;
class CPDCurve;

class CDateRangeDlg : public wxDialog {
public:
    // Start and end as weekday numbers.
    CDateRangeDlg(wxWindow* parent, int start, int end);

    int GetStart() const;
    int GetEnd() const;

private:
    CDlgShowingIndicator m_showing;
    CCustDateTimeCtrl* m_start = nullptr;
    CCustDateTimeCtrl* m_end = nullptr;
};

// The displayed dates for a chosen range over the main curve: in order (an
// end before the start is taken the other way round, as a zoom drag is),
// within the curve, at least a day apart and on days the curve has points.
void FitDisplayedRange(const CPDCurve& main, int* start, int* end);
