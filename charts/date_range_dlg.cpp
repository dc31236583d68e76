/*
 * Asks for a chart's start and end dates and, apart from the dialog, fits a chosen pair to the
 * days of a curve. The dialog takes and returns weekday numbers and uses CDate just for its
 * fields. FitDisplayedRange works on the numbers alone and changes both in place.
 */
#include "charts/date_range_dlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "foundation/cdate.h"
#include "foundation/ui/title_width.h"
#include "pricedata/cpdcurve.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/cust_date_time_ctrl.h"

namespace {

// The limits are set when the price list is loaded and holds at least one day. The parent window
// owns the field.
CCustDateTimeCtrl* DateField(wxWindow* parent, int weekday)
{
    auto* field = new CCustDateTimeCtrl(parent, wxID_ANY);
    CDate date;
    date.FromIntValue(weekday);
    field->SetDate(date);
    if (const CPriceDataList* list = GetPriceDataList(); list && list->Size() > 0) {
        CDate first, last;
        first.FromIntValue(list->DayDateInt(0));
        last.FromIntValue(list->DayDateInt(list->Size() - 1));
        field->SetRangeToDatabase(&first, &last);
    }
    return field;
}

} // namespace

CDateRangeDlg::CDateRangeDlg(wxWindow* parent, int start, int end)
    : wxDialog(parent, wxID_ANY, "Specify Start And End Date")
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Start date:"), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    m_start = DateField(this, start);
    top->Add(m_start, 0, wxALL | wxEXPAND, 10);
    top->Add(new wxStaticText(this, wxID_ANY, "End date:"), 0, wxLEFT | wxRIGHT, 10);
    m_end = DateField(this, end);
    top->Add(m_end, 0, wxALL | wxEXPAND, 10);
    top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 10);
    SetSizerAndFit(top);
    WidenToShowTitle(*this);
}

int CDateRangeDlg::GetStart() const
{
    return m_start->GetDate().ToIntValue();
}

int CDateRangeDlg::GetEnd() const
{
    return m_end->GetDate().ToIntValue();
}

void FitDisplayedRange(const CPDCurve& main, int* start, int* end)
{
    if (*end < *start)
        std::swap(*start, *end);
    const int first = main.StartDateInt();
    const int last = main.EndDateInt();
    *start = std::max(*start, first);
    *end = std::min(*end, last);
    // Clamping can leave the range empty or reversed. On a curve from 100 to 200, a choice of 250
    // to 300 becomes 250 and 200, then 199 and 200; a choice of 50 to 60 becomes 100 and 60, then
    // 100 and 101.
    if (*start >= *end) {
        if (*end >= last)
            *start = *end - 1;
        else
            *end = *start + 1;
    }
    // A negative index means the curve has no point on that day. Start moves forward and end moves
    // back, and each stops at the other, so the loops end.
    while (main.GetIntDateIndex(*start) < 0 && *start < *end)
        ++*start;
    while (main.GetIntDateIndex(*end) < 0 && *end > *start)
        --*end;
}
