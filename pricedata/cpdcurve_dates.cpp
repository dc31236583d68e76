// The members of CPDCurve that take or give calendar dates rather than weekday numbers.
#include <algorithm>

#include "foundation/cdate.h"
#include "pricedata/cpdcurve.h"
#include "pricedata/indicators/pd_curve_builder.h"
#include "pricedata/pd_element.h"

namespace {

// Numbers of 0 or less are not passed to FromIntValue; the caller gets a default CDate.
CDate DateOf(int weekday)
{
    CDate d;
    if (weekday > 0)
        d.FromIntValue(weekday);
    return d;
}

} // namespace

int CPDCurve::AddPoint(const CDate& date, double value)
{
    return AddPoint(date.ToIntValue(), value);
}

// Steps by weekday number, so weekends need no handling: from 100 with three preallocated points
// the days are 100, 101 and 102. The old points are deleted even when the start date turns out to
// be invalid.
void CPDCurve::PopulateCurveDates(const CDate& start)
{
    DeletePoints();
    const int first = start.ToIntValue();
    if (first <= 0)
        return;
    for (int i = 0; i < m_preallocated; ++i)
        AddPoint(first + i, 0.0);
}

CDate CPDCurve::GetDate(int index) const
{
    return DateOf(GetDateInt(index));
}

double CPDCurve::GetY(const CDate& date) const
{
    return GetY(GetDateIndex(date));
}

// Either output may be null when the caller does not want it; on false neither is written.
bool CPDCurve::GetElement(int index, CDate* date, double* value) const
{
    if (index < 0 || index >= Size())
        return false;
    if (date)
        *date = GetDate(index);
    if (value)
        *value = m_values[index];
    return true;
}

CPDElement CPDCurve::GetEl(int index) const
{
    if (index < 0 || index >= Size())
        return CPDElement();
    return CPDElement(GetDate(index), m_values[index]);
}

bool CPDCurve::DateExists(const CDate& date) const
{
    return GetDateIndex(date) >= 0;
}

// An invalid date gives -1 without a search, which DateExists takes as not there.
int CPDCurve::GetDateIndex(const CDate& date) const
{
    int d = date.ToIntValue();
    return d > 0 ? GetIntDateIndex(d) : -1;
}

CDate CPDCurve::StartDate() const
{
    return DateOf(StartDateInt());
}

CDate CPDCurve::EndDate() const
{
    return DateOf(EndDateInt());
}

// An empty curve gives 0.0, and date is still assigned, from EndDate.
double CPDCurve::GetLatestPrice(CDate* date) const
{
    if (date)
        *date = EndDate();
    return m_values.empty() ? 0.0 : m_values.back();
}

void CPDCurve::TruncateCurve(const CDate& last)
{
    int d = last.ToIntValue();
    if (d <= 0)
        return;
    // upper_bound needs m_dates in ascending order and keeps the day itself: with days 10, 12, 15
    // a last day of 12 or 13 keeps two points, and one before 10 empties the curve.
    auto keep = std::upper_bound(m_dates.begin(), m_dates.end(), d) - m_dates.begin();
    m_dates.resize(static_cast<size_t>(keep));
    m_values.resize(static_cast<size_t>(keep));
}

// Returns a new curve that the caller must free, or null when a date is invalid, the dates are
// reversed or no point lies between them. It starts as a copy of this curve, and then only its
// points are replaced.
CPDCurve* CPDCurve::CutCurve(const CDate& from, const CDate& to) const
{
    int a = from.ToIntValue(), b = to.ToIntValue();
    if (a <= 0 || b <= 0 || b < a)
        return nullptr;
    PDSource src = PDCurveBuilder::Range(*this, a, b);
    if (src.n == 0)
        return nullptr;
    auto* c = new CPDCurve(*this);
    c->m_dates.assign(src.dates, src.dates + src.n);
    c->m_values.assign(src.values, src.values + src.n);
    return c;
}

// Two points on the one date, from the curve's lowest value to its highest.
CPDCurve* CPDCurve::VerticalLine(const CDate& date) const
{
    int d = date.ToIntValue();
    if (d <= 0 || m_values.empty())
        return nullptr;
    // The curve is new and belongs to the caller; both points carry the same day, lowest value
    // first.
    auto* c = new CPDCurve(PDCT_VERTICAL_LINE, 2);
    c->AddPoint(d, MinPrice());
    c->AddPoint(d, MaxPrice());
    return c;
}

// The dates may come in either order, unlike in CutCurve, which returns null for a reversed pair.
CPDCurve* CPDCurve::LeastSquaresCurve(const CDate& start, const CDate& end) const
{
    int a = start.ToIntValue(), b = end.ToIntValue();
    if (a <= 0 || b <= 0)
        return nullptr;
    return LeastSquaresCurveInt(std::min(a, b), std::max(a, b));
}
