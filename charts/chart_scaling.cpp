/*
 * Converts between dates and values on one side and pixels on the other, and decides which dates
 * and values a chart shows. Layout takes the window and margins; zooming and scrolling change the
 * displayed dates and then fit the value range to the curves within them. The conversions divide
 * by spans that UpdateSpans derives from the dates and value limits, so it must run after either
 * changes. Value ranges are gathered by widening a low and a high curve by curve, and a curve
 * without points in the dates leaves them alone.
 */
#include "charts/chart_scaling.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "charts/axis_labels.h"
#include "charts/volume_range.h"
#include "foundation/round_to_int.h"

namespace {
// Takes the place of 0 on a logarithmic axis, since the logarithm of 0 is not finite.
constexpr double kLogFloor = 1e-16;
// How many days SnapToDataDate looks ahead before it gives up.
constexpr int kSnapSteps = 8;
constexpr int kMaxScrollWidth = 32767;
constexpr int kLabelPadding = 7;

// A line the user drew straight up and down: two points on one date.
bool IsVerticalLine(const CPDCurve& c)
{
    return c.Size() == 2 && c.GetDateInt(0) == c.GetDateInt(1);
}

// Takes a curve's values dated from..to into lo and hi; false when it has none there.
bool TakeIn(const CPDCurve* c, int from, int to, bool skipZeros, double* lo, double* hi)
{
    double cMin, cMax;
    if (!c || !c->FindPriceRange(from, to, &cMin, &cMax, skipZeros))
        return false;
    *lo = std::min(*lo, cMin);
    *hi = std::max(*hi, cMax);
    return true;
}
// A volume chart's equal volumes get a range that holds their bars.
void StandMainVolumesOnZero(const ChartSeries& series, double* lo, double hi)
{
    if (const CPDCurve* main = series.MainCurve())
        StandEqualVolumesOnZero(main->GetCurveType(), lo, hi);
}
} // namespace

void ChartScaling::UpdateSpans()
{
    m_dayCount = m_endDate - m_startDate;
    // Both spans are divisors in the transforms, so neither may be 0. A chart of a single day
    // counts as one day wide.
    if (m_dayCount <= 0)
        m_dayCount = 1;
    m_valueSpan = ValueToAxis(m_valueMax) - ValueToAxis(m_valueMin);
    // Written as a negated test so that NaN also ends up as 1, just as equal limits do.
    if (!(m_valueSpan > 0.0))
        m_valueSpan = 1.0;
}

void ChartScaling::Layout(const ChartRect& client, int valueLabelWidth, int paneLabelWidth, int bottomMargin)
{
    m_clientRect = client;
    // The wider label column sets the margin on both sides: with labels of 50 and 60 in an 800
    // pixel client, the plot starts at 60 and is 680 wide.
    m_plotLeft = std::max(valueLabelWidth, paneLabelWidth);
    m_plotBottomMargin = bottomMargin;
    m_plotRightMargin = m_plotLeft;
    // A window smaller than its margins gets an empty plot, never a negative one.
    m_plotWidth = std::max(0, client.Width() - m_plotLeft - m_plotRightMargin);
    m_plotHeight = std::max(0, client.Height() - m_plotBottomMargin - kTopMargin);
    UpdateSpans();
}

int ChartScaling::GetValueLabelWidth(Canvas& canvas, int decimals) const
{
    return ValueLabelWidth(canvas, m_valueMax, m_valueMin, decimals);
}

int ChartScaling::ValueLabelWidth(Canvas& canvas, double max, double min, int decimals)
{
    // A maximum that is negative or almost 0 is measured as 0.
    const double hi = max < 0.000001 ? 0.0 : max;
    const std::string high = FormatAxisValue(hi, decimals);
    int width = canvas.GetTextExtent(high).cx + kLabelPadding;
    // A negative minimum can need the longer label, as with -120 to 50. Lengths are compared in
    // characters, and only the longer text is measured.
    if (min < 0.0) {
        const std::string low = FormatAxisValue(min, decimals);
        if (low.size() > high.size())
            width = canvas.GetTextExtent(low).cx + kLabelPadding;
    }
    return width;
}

double ChartScaling::ValueToAxis(double v) const
{
    // The factors 1000 and 100 cancel out in ValueToY, where the span has the same unit. YToValue
    // divides by 1000 again, so the two must change together.
    if (m_logScale && m_valueMin >= 0.0)
        return 1000.0 * std::log(std::max(v, kLogFloor));
    return 100.0 * v;
}

double ChartScaling::DateToX(double date) const
{
    // With dates 100 to 200 on a plot 500 wide starting at 60, date 150 falls on 500 * 50 / 100 +
    // 60 = 310. Dates outside the range give positions outside the plot.
    return m_plotWidth * (date - m_startDate) / m_dayCount + m_plotLeft;
}

double ChartScaling::ValueToY(double value) const
{
    // Pixels count downwards, so the distance from the minimum is subtracted: the minimum lies on
    // the plot's bottom edge and the maximum one plot height above it.
    return m_clientRect.Height() - (ValueToAxis(value) - ValueToAxis(m_valueMin)) * m_plotHeight / m_valueSpan
        - m_plotBottomMargin;
}

int ChartScaling::DateValueToPoint(double date, double value, ChartPoint* point) const
{
    point->x = RoundToInt(DateToX(date));
    point->y = RoundToInt(ValueToY(value));
    return point->y;
}

int ChartScaling::XToDate(int x) const
{
    if (m_plotWidth == 0)
        return 0;
    // Uses the true difference of the dates, not m_dayCount: for a single displayed day it is 0,
    // and every x gives that day.
    return RoundToInt(
        m_startDate + static_cast<double>(x - m_plotLeft) / m_plotWidth * (m_endDate - m_startDate));
}

double ChartScaling::YToValue(int y) const
{
    // An empty plot has no height to divide by: every y reads as the minimum.
    const double t = m_plotHeight == 0
        ? 0.0
        : static_cast<double>(m_clientRect.Height() - y - m_plotBottomMargin) / m_plotHeight;
    // Logarithmic only where the forward transform is, so that the two agree.
    if (m_logScale && m_valueMin > 0.0)
        return std::exp((ValueToAxis(m_valueMin) + t * m_valueSpan) / 1000.0);
    return t * (m_valueMax - m_valueMin) + m_valueMin;
}

bool ChartScaling::IsInside(double date, double value) const
{
    return date >= m_startDate && date <= m_endDate && value >= m_valueMin && value <= m_valueMax;
}

void ChartScaling::SetValueMin(double v)
{
    // Depends on the logarithmic setting, which must be in place before the minimum is set.
    m_valueMin = m_logScale && v == 0.0 ? kLogFloor : v;
}

bool ChartScaling::TakeInPriceBars(
    const ChartSeries& series, int priceDrawType, int from, int to, double* lo, double* hi)
{
    if (priceDrawType != kPriceBars && priceDrawType != kPriceCandles)
        return false;
    // The open, high and low are aligned with the closes and hold 0 on a day
    // that has none (a day of closes only): the bars of the days that have
    // them are what is drawn, so those are what the axis must hold.
    bool taken = false;
    // TakeIn comes first in the expression, because || would otherwise skip the remaining curves
    // once one has given values.
    for (const CPDCurve* c : { series.open, series.high, series.low })
        taken = TakeIn(c, from, to, true, lo, hi) || taken;
    return taken;
}

void ChartScaling::ComputeValueRange(
    const ChartSeries& series, int priceDrawType, double* min, double* max) const
{
    double lo = kNoMinimum, hi = kNoMaximum;
    bool fitted = false;
    // A curve takes part only through its points in the displayed dates: one with
    // none there (a drawn line spanning them, golden-cross marks dated elsewhere)
    // has no values to give, and counting it as 0 would squeeze the rest.
    for (const CPDCurve* head : series.curves) {
        for (const CPDCurve* c = head; c; c = c->GetRelatedCurve()) {
            // A vertical line ends its chain: neither it nor the curves linked after it widen the
            // axis.
            if (IsVerticalLine(*c))
                break;
            fitted = TakeIn(c, m_startDate, m_endDate, false, &lo, &hi) || fitted;
        }
    }
    fitted = TakeInPriceBars(series, priceDrawType, m_startDate, m_endDate, &lo, &hi) || fitted;
    // Nothing dated in the displayed range: an axis from 0 to 0, as for an empty chart.
    *min = fitted ? lo : 0.0;
    *max = fitted ? hi : 0.0;
    StandMainVolumesOnZero(series, min, *max);
}

void ChartScaling::FitValueRangeToDisplayedDates(const ChartSeries& series, int priceDrawType)
{
    double lo, hi;
    ComputeValueRange(series, priceDrawType, &lo, &hi);
    // The spans come last because they are derived from both limits, and from the minimum as
    // SetValueMin stores it.
    m_valueMax = hi;
    SetValueMin(lo);
    UpdateSpans();
}

void ChartScaling::SetFullRange(const ChartSeries& series, int priceDrawType)
{
    if (series.curves.empty())
        return;
    double lo = kNoMinimum, hi = kNoMaximum;
    for (const CPDCurve* head : series.curves) {
        for (const CPDCurve* c = head; c; c = c->GetRelatedCurve()) {
            // Only the first curve and those related to it set the dates; the other curves add to
            // the value range alone.
            if (head == series.curves.front() && c->Size() > 0) {
                m_startDate = c->StartDateInt();
                m_endDate = c->EndDateInt();
            }
            lo = std::min(lo, c->MinPrice());
            hi = std::max(hi, c->MaxPrice());
        }
    }
    // The widest possible dates take in the bars of every day, not just those displayed.
    TakeInPriceBars(series, priceDrawType, INT_MIN, INT_MAX, &lo, &hi);
    StandMainVolumesOnZero(series, &lo, hi);
    SetValueMin(lo);
    m_valueMax = hi;
    UpdateSpans();
}

void ChartScaling::SnapToDataDate(const CPDCurve* main, int* date, int step) const
{
    if (!main || main->GetIntDateIndex(*date) >= 0)
        return;
    // With step 1 and date 100, the first data date among 101 to 108 is taken. If there is none,
    // the date moves one step the other way, to 99.
    for (int k = 1; k <= kSnapSteps; ++k) {
        if (main->GetIntDateIndex(*date + k * step) >= 0) {
            *date += k * step;
            return;
        }
    }
    *date -= step;
}

bool ChartScaling::ZoomBy(const ChartSeries& series, int priceDrawType, int n)
{
    const CPDCurve* main = series.MainCurve();
    // A positive n widens the range and a negative one narrows it. Narrowing stops at a range of
    // two days or less.
    if (!main || main->Size() == 0 || n == 0 || (n < 0 && m_endDate - m_startDate <= 2))
        return false;
    const int first = main->StartDateInt(), last = main->EndDateInt();
    // Each end moves by n days but stays within the data: 100 to 200 with n = 10 becomes 90 to
    // 210, and with n = -10 it becomes 110 to 190.
    m_startDate = std::clamp(m_startDate - n, first, last);
    m_endDate = std::clamp(m_endDate + n, first, last);
    // An end that lands on a day without data goes on in the same direction, n days at a time, as
    // long as it stays short of the data's limit and the other end.
    while (main->GetIntDateIndex(m_startDate) < 0 && m_startDate - n > first && m_startDate - n < m_endDate)
        m_startDate -= n;
    while (main->GetIntDateIndex(m_endDate) < 0 && m_endDate + n > m_startDate && m_endDate + n < last)
        m_endDate += n;
    FitValueRangeToDisplayedDates(series, priceDrawType);
    return true;
}

void ChartScaling::ZoomExtents(const ChartSeries& series, int priceDrawType)
{
    const CPDCurve* main = series.MainCurve();
    if (!main || main->Size() == 0)
        return;
    m_startDate = main->StartDateInt();
    m_endDate = main->EndDateInt();
    SetFullRange(series, priceDrawType);
    // SetFullRange can set the dates again from the first curve, so the values are fitted to the
    // dates it leaves.
    FitValueRangeToDisplayedDates(series, priceDrawType);
}

void ChartScaling::FollowLastDay(const CPDCurve& main, int oldLast)
{
    // Only a chart that showed the old last day moves on; one scrolled back to earlier dates stays
    // there.
    if (main.Size() == 0 || m_endDate < oldLast)
        return;
    // With 100 to 200 displayed and new data up to 203, the display becomes 103 to 203. The value
    // range is not fitted here.
    const int shift = main.EndDateInt() - m_endDate;
    m_endDate += shift;
    m_startDate = std::clamp(m_startDate + shift, main.StartDateInt(), m_endDate);
}

ChartScaling::ScrollBarState ChartScaling::ComputeScrollBar(const CPDCurve& main) const
{
    ScrollBarState s;
    if (main.Size() == 0)
        return s;
    const int first = main.StartDateInt();
    int whole = main.EndDateInt() - first;
    if (whole == 0)
        whole = 1;
    double shown = static_cast<double>(m_endDate - m_startDate) / whole;
    if (shown == 0.0)
        shown = 1.0;
    // The bar is as many times wider than the window as the data is longer than the display. For
    // 250 of 1000 days in 800 pixels it is 800 / 0.25 = 3200, and a start 500 days in gives
    // position 1600.
    s.totalWidth = std::clamp(RoundToInt(m_clientRect.Width() / shown), 0, kMaxScrollWidth);
    s.position = RoundToInt(static_cast<double>(m_startDate - first) * s.totalWidth / whole);
    return s;
}

void ChartScaling::ClampAndSnapScrolledDates(const CPDCurve& main, int span, int step)
{
    const int first = main.StartDateInt(), last = main.EndDateInt();
    // Both ends move together to keep the number of days: data up to 1000 turns 950 to 1050 into
    // 900 to 1000.
    if (m_startDate < first) {
        m_startDate = first;
        m_endDate = first + span;
    }
    if (m_endDate > last) {
        m_endDate = last;
        m_startDate = last - span;
    }
    // Each end snaps on its own in the direction of the scroll, so the displayed span can change
    // by a few days.
    SnapToDataDate(&main, &m_startDate, step);
    SnapToDataDate(&main, &m_endDate, step);
}

bool ChartScaling::Scroll(
    const ChartSeries& series, int priceDrawType, int code, int position, int totalWidth)
{
    const CPDCurve* main = series.MainCurve();
    // Handled before the check for data, so thumb tracking also ends on a chart without a curve.
    if (code == kEndScroll) {
        m_thumbTracking = false;
        return true;
    }
    if (!main || main->Size() == 0)
        return false;
    const int first = main->StartDateInt(), last = main->EndDateInt();
    const int span = m_endDate - m_startDate;
    switch (code) {
    case kThumbTrack:
        if (totalWidth <= 0)
            return false;
        m_thumbTracking = true;
        // The inverse of ComputeScrollBar: position 1600 of 3200 over 1000 days is 500 days after
        // the first. totalWidth must be the width that call returned.
        m_startDate = first + RoundToInt(static_cast<double>(last - first) * position / totalWidth);
        // Near the end of the data the display gets shorter, since the start stays where the thumb
        // puts it.
        m_endDate = std::min(m_startDate + span, last);
        m_startDate = std::max(m_startDate, first);
        SnapToDataDate(main, &m_startDate, 1);
        SnapToDataDate(main, &m_endDate, 1);
        break;
    case kLineUp:
    case kPageUp: {
        // A line moves one day, or none at the first date; a page moves by the whole displayed
        // span.
        const int by = code == kLineUp ? (first < m_startDate ? 1 : 0) : span;
        m_startDate -= by;
        m_endDate -= by;
        ClampAndSnapScrolledDates(*main, span, -1);
        break;
    }
    case kLineDown:
    case kPageDown: {
        const int by = code == kLineDown ? (m_endDate < last ? 1 : 0) : span;
        m_startDate += by;
        m_endDate += by;
        ClampAndSnapScrolledDates(*main, span, 1);
        break;
    }
    default:
        return false;
    }
    FitValueRangeToDisplayedDates(series, priceDrawType);
    return true;
}

int ChartScaling::ClipSegmentToPlot(double x1, double y1, double x2, double y2, double out[4]) const
{
    out[0] = x1;
    out[1] = y1;
    out[2] = x2;
    out[3] = y2;
    const double s = m_startDate, e = m_endDate, lo = m_valueMin, hi = m_valueMax;
    struct Edge {
        double ax, ay, bx, by;
        bool vertical;
    };
    const Edge edges[] = {
        { s, lo, e, lo, false },
        { s, hi, e, hi, false },
        { s, lo, s, hi, true },
        { e, lo, e, hi, true },
    };
    bool found = false;
    // Works in dates and values, not pixels. The first accepted crossing replaces the segment's
    // first point, and a later one replaces the second.
    for (const Edge& edge : edges) {
        double x, y;
        if (IntersectLines2D(x1, y1, x2, y2, edge.ax, edge.ay, edge.bx, edge.by, &x, &y) != 4)
            continue;
        if (!found) {
            // A segment whose second end lies exactly on the left or right edge would otherwise
            // have its first point moved onto that end and shrink to a dot.
            if (edge.vertical && x == x2 && y == y2)
                continue;
            out[0] = x;
            out[1] = y;
            found = true;
        } else {
            out[2] = x;
            out[3] = y;
        }
    }
    // 0 covers a segment wholly inside the plot as well as one that misses it, with the ends
    // unchanged in out, so the caller has to tell them apart.
    return found ? 1 : 0;
}

void ChartScaling::IntersectWithHorizontal(
    double x1, double y1, double x2, double y2, double level, double* x, double* y)
{
    // A level segment has no single crossing and would divide by 0, so its second end is returned.
    // Otherwise the point is interpolated: from (0, 10) to (10, 20), level 15 gives x = 5. A level
    // beyond the ends gives a point on the extended line.
    if (y2 == y1) {
        *x = x2;
        *y = y2;
        return;
    }
    *x = x1 + (x2 - x1) * (level - y1) / (y2 - y1);
    *y = level;
}
