/*
 * Turns curves into canvas calls: DrawCurves walks each visible head and its related chain, and
 * DrawCurve picks the routine for the curve's type. Most routines ask DisplayedRange for an
 * inclusive index span and convert dates and values to pixels through the shared scaling. When
 * that span holds more points than the plot has columns, lines, histogram and volume bars, and
 * price bars are merged by column. ZeroLine and Line use whatever pen is current, so the caller
 * must have set it.
 */
#include "charts/curve_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "charts/column_extremes.h"
#include "charts/point_and_figure_painter.h"
#include "pricedata/day_value.h"

namespace {
// Pixels from an arrow's centre to each end of its shaft and of its cross line.
constexpr int kArrowHalf = 24;
constexpr int kArrowHead = 6;
constexpr double kVolumeDot = 0.00001;

// A day's prices, or a column's days taken together: the first open, the
// highest and lowest price, the last close.
struct PriceBar {
    double open = 0.0, high = 0.0, low = 0.0, close = 0.0;
    bool complete = false;

    void Add(double o, double h, double l, double c)
    {
        // The first day sets open, high and low; later days only widen the range and replace the
        // close. Days 10, 12, 9, 11 and 11, 15, 10, 14 (open, high, low, close) give 10, 15, 9,
        // 14.
        if (!complete) {
            open = o;
            high = h;
            low = l;
            complete = true;
        }
        high = std::max(high, h);
        low = std::min(low, l);
        close = c;
    }
};

bool HasZeroLine(int type)
{
    return type == PDCT_MOMENTUM || type == PDCT_ROC || type == PDCT_MACD || type == PDCT_COPPOCK;
}
} // namespace

void CurvePainter::DrawCurves()
{
    for (CPDCurve* head : m_series.curves) {
        // A hidden head hides its whole related chain.
        if (!head || head->Hidden())
            continue;
        const ChartColour a = head->GetColour();
        for (CPDCurve* c = head; c; c = c->GetRelatedCurve()) {
            // Colour 0 counts as unset in related curves only; a head with colour 0 is drawn in
            // black.
            if (c != head && c->GetColour() == 0)
                c->SetColour(a, false);
            DrawCurve(*c, c->GetColour(), c->GetStyle());
        }
    }
}

void CurvePainter::DrawCurve(const CPDCurve& curve, ChartColour colour, int style)
{
    switch (static_cast<int>(curve.GetCurveType())) {
    case PDCT_GAP:
    case kHistogramCurveType:
        DrawHistogram(curve);
        return;
    case PDCT_POINT_AND_FIGURE:
        PointAndFigureLayout(curve, MainChartPnfPlot(m_s)).Draw(m_canvas, colour, style);
        return;
    case PDCT_PF_MOVING_AVERAGE:
        // Over the columns it was made from: the main chart's.
        if (const CPDCurve* main = m_series.MainCurve(); main && main->GetCurveType() == PDCT_POINT_AND_FIGURE)
            DrawPointAndFigureAverage(m_canvas, curve, *main, MainChartPnfPlot(m_s));
        return;
    case PDCT_GOLDEN_CROSS_BUYS:
        DrawArrows(curve, true);
        return;
    case PDCT_GOLDEN_CROSS_SELLS:
        DrawArrows(curve, false);
        return;
    case PDCT_VOLUME:
        DrawVolumeBars(curve);
        return;
    case PDCT_PRICE:
        // When no day is complete the bars give way to the line, which may then run over the small
        // crosses already drawn for incomplete days.
        if ((m_priceDrawType == kPriceBars || m_priceDrawType == kPriceCandles)
            && DrawPriceBars(curve, colour, m_priceDrawType == kPriceCandles))
            return;
        DrawClippedLine(curve, colour, style, false);
        return;
    default:
        // A line given by two points can cross the plot with both ends outside it. DrawClippedLine
        // needs at least one point inside, so such a line has its own routine.
        if (curve.Size() == 2)
            DrawTwoPointLine(curve, colour, style);
        else if (curve.Size() > 0)
            DrawClippedLine(curve, colour, style, true);
    }
}

void CurvePainter::DisplayedRange(const CPDCurve& curve, int* i0, int* i1) const
{
    *i0 = curve.GetIntDateIndex(m_s.m_startDate);
    *i1 = curve.GetIntDateIndex(m_s.m_endDate);
    if (curve.GetCurveType() == PDCT_FREEHAND) {
        // A freehand curve need not have a point on the start date, so a near one is used, moved
        // on when it lies before the start. With points on 100 and 110 and a start of 104, a near
        // point of 100 moves on to 110.
        if (*i0 < 0) {
            *i0 = curve.NearIndexFromIntDate(m_s.m_startDate);
            if (*i0 >= 0 && curve.GetDateInt(*i0) < m_s.m_startDate)
                ++*i0;
        }
        if (*i1 < 0)
            *i1 = curve.NearIndexFromIntDate(m_s.m_endDate);
    }
    // A date still not found falls back to the curve's own first or last point. If neither is
    // found in an empty curve the span is 0 to -1, and loops over it do not run.
    if (*i0 < 0)
        *i0 = 0;
    if (*i1 < 0)
        *i1 = curve.Size() - 1;
}

void CurvePainter::Line(double d1, double v1, double d2, double v2)
{
    m_canvas.DrawLine(X(d1), Y(v1), X(d2), Y(v2));
}

void CurvePainter::ZeroLine()
{
    Line(m_s.m_startDate, 0.0, m_s.m_endDate, 0.0);
}

// Where the segment from an outside point a to an inside point b enters the
// displayed rectangle. A segment that comes in across the top or bottom crosses at
// that level; one that comes in across a side crosses at that date.
static void EntryPoint(
    const ChartScaling& s, double ad, double av, double bd, double bv, double* d, double* v)
{
    // The fraction of the way from a to b. The largest crossing counts, as the segment is inside
    // only once it has passed every edge it started beyond. From (0, 0) to (10, 10) with start
    // date 5 and least value 2, the fractions are 0.5 and 0.2, so it enters at (5, 5).
    double t = 0.0;
    auto enter = [&](double from, double to, double edge) {
        if (from != to)
            t = std::max(t, (edge - from) / (to - from));
    };
    if (av > s.m_valueMax)
        enter(av, bv, s.m_valueMax);
    else if (av < s.m_valueMin)
        enter(av, bv, s.m_valueMin);
    if (ad < s.m_startDate)
        enter(ad, bd, s.m_startDate);
    else if (ad > s.m_endDate)
        enter(ad, bd, s.m_endDate);
    *d = ad + (bd - ad) * t;
    *v = av + (bv - av) * t;
}

// Gathers neighbouring inside points into a run and draws it as one polyline when a point falls
// outside or the range ends.
void CurvePainter::DrawClippedLine(const CPDCurve& curve, ChartColour colour, int style, bool typeRules)
{
    m_canvas.SetPen(colour, style, 1);
    int i0, i1;
    DisplayedRange(curve, &i0, &i1);
    const bool step = typeRules && curve.GetCurveType() == PDCT_STEP;
    const int* dates = curve.Dates();
    const double* values = curve.Values();
    const bool thin = Thin(i0, i1);
    std::vector<ChartPoint> run;
    auto add = [&](double d, double v) { column_extremes::AddPoint(&run, { X(d), Y(v) }, thin); };
    auto flush = [&]() {
        // A single point makes no line, so such a run is dropped.
        if (run.size() > 1)
            m_canvas.DrawPolyline(run);
        run.clear();
    };
    bool penDown = false;
    double prevD = 0.0, prevV = 0.0;
    for (int i = i0; i <= i1; ++i) {
        const double d = dates[i], v = values[i];
        if (!m_s.IsInside(d, v)) {
            if (penDown)
                flush();
            penDown = false;
            prevD = d;
            prevV = v;
            continue;
        }
        // With the pen up after the first index, the previous point was outside and prevD and
        // prevV hold it. The first index has no earlier point to come from.
        if (!penDown && i > i0) {
            double ed, ev;
            EntryPoint(m_s, prevD, prevV, d, v, &ed, &ev);
            add(ed, ev);
        }
        penDown = true;
        add(d, v);
        // Holds the old value up to the next date so that the change is vertical: 5 on day 10 and
        // 8 on day 11 give (10, 5), (11, 5), (11, 8).
        if (step && i < i1 && values[i + 1] != v)
            add(dates[i + 1], v);
    }
    flush();
    if (typeRules && HasZeroLine(curve.GetCurveType()))
        ZeroLine();
}

void CurvePainter::DrawTwoPointLine(const CPDCurve& curve, ChartColour colour, int style)
{
    double da = curve.GetDateInt(0), va = curve.GetY(0);
    double db = curve.GetDateInt(1), vb = curve.GetY(1);
    // A level line is put in date order and trimmed to the displayed dates here, so it does not
    // depend on the edge crossings below.
    if (va == vb) {
        if (da > db)
            std::swap(da, db);
        da = std::max(da, static_cast<double>(m_s.m_startDate));
        db = std::min(db, static_cast<double>(m_s.m_endDate));
    }
    const double s = m_s.m_startDate, e = m_s.m_endDate, lo = m_s.m_valueMin, hi = m_s.m_valueMax;
    // With both ends beyond the same side, no part of the line can be displayed.
    if ((da > e && db > e) || (da < s && db < s) || (va > hi && vb > hi) || (va < lo && vb < lo))
        return;
    m_canvas.SetPen(colour, style, 1);
    const bool aInside = m_s.IsInside(da, va), bInside = m_s.IsInside(db, vb);
    if (aInside && bInside) {
        Line(da, va, db, vb);
        return;
    }
    // The bottom, top, left and right edges of the displayed rectangle, each as two points.
    const double edges[4][4] = { { s, lo, e, lo }, { s, hi, e, hi }, { s, lo, s, hi }, { e, lo, e, hi } };
    double cx[2], cy[2];
    // At most two crossings are kept. With both ends outside, a single one only touches a corner
    // and nothing is drawn.
    int crossings = 0;
    for (const auto& edge : edges) {
        double x, y;
        if (crossings == 2
            || IntersectLines2D(da, va, db, vb, edge[0], edge[1], edge[2], edge[3], &x, &y) != 4)
            continue;
        // A line through a corner crosses two edges at one point: count it once.
        if (crossings == 1 && x == cx[0] && y == cy[0])
            continue;
        cx[crossings] = x;
        cy[crossings] = y;
        ++crossings;
    }
    // With one end inside, the line runs from it to where it leaves.
    if (crossings >= 1 && aInside)
        Line(da, va, cx[0], cy[0]);
    else if (crossings >= 1 && bInside)
        Line(db, vb, cx[0], cy[0]);
    else if (crossings == 2)
        Line(cx[0], cy[0], cx[1], cy[1]);
}

void CurvePainter::DrawHistogram(const CPDCurve& curve)
{
    m_canvas.SetPen(curve.GetColour(), curve.GetStyle(), 1);
    const double lo = m_s.m_valueMin, hi = m_s.m_valueMax;
    const bool straddles = lo < 0.0 && hi > 0.0;
    // Bars start from zero when it lies within the range, else from the edge nearest to zero: -5
    // to 10 gives 0, 2 to 10 gives 2, and -10 to -2 gives -2.
    const double base = straddles ? 0.0 : (hi > 0.0 ? lo : hi);
    int i0, i1;
    DisplayedRange(curve, &i0, &i1);
    column_extremes::ColumnBars bars(Thin(i0, i1));
    for (int i = i0; i <= i1; ++i)
        bars.Add(X(curve.GetDateInt(i)), Y(base), Y(curve.GetY(i)));
    bars.Draw(m_canvas);
    if (straddles)
        ZeroLine();
}

void CurvePainter::DrawVolumeBars(const CPDCurve& curve)
{
    m_canvas.SetPen(curve.GetColour(), curve.GetStyle(), 1);
    const double lo = m_s.m_valueMin;
    int i0, i1;
    DisplayedRange(curve, &i0, &i1);
    column_extremes::ColumnBars bars(Thin(i0, i1));
    for (int i = i0; i <= i1; ++i) {
        const int x = X(curve.GetDateInt(i));
        const double v = curve.GetY(i);
        bars.Add(x, Y(lo), Y(v));
        if (v == lo)
            bars.Add(x, Y(lo), Y(lo + kVolumeDot));
    }
    bars.Draw(m_canvas);
}

void CurvePainter::DrawArrows(const CPDCurve& curve, bool up)
{
    m_canvas.SetPen(curve.GetColour(), kPenSolid, 1);
    const int left = m_s.m_plotLeft;
    const int right = m_s.m_clientRect.Width() - m_s.m_plotLeft;
    const int top = ChartScaling::kTopMargin;
    const int bottom = m_s.PlotBottom();
    // Goes through the whole curve rather than a displayed span; the pixel test below leaves out
    // arrows whose centre is off the plot.
    for (int i = 0; i < curve.Size(); ++i) {
        if (curve.GetDateInt(i) <= 0)
            continue;
        const int x = X(curve.GetDateInt(i)), y = Y(curve.GetY(i));
        if (x < left || x > right || y < top || y > bottom)
            continue;
        // The centre is inside, but the arms may reach past the plot, so each end is held to its
        // edge.
        m_canvas.DrawLine(std::max(left, x - kArrowHalf), y, std::min(right, x + kArrowHalf), y);
        const ChartPoint tip { x, up ? std::max(top, y - kArrowHalf) : std::min(bottom, y + kArrowHalf) };
        m_canvas.DrawLine(x, std::min(bottom, y + kArrowHalf), x, std::max(top, y - kArrowHalf));
        // An up arrow at (100, 200) with room around it has its tip at (100, 176) and its head's
        // base from (94, 194) to (106, 194). A down arrow mirrors this.
        const int headY = up ? y - kArrowHead : y + kArrowHead;
        const int first = up ? x + kArrowHead : x - kArrowHead;
        m_canvas.DrawLine(tip.x, tip.y, first, headY);
        m_canvas.DrawPolyline({ tip, { 2 * x - first, headY }, { first, headY } });
    }
}

int CurvePainter::DayWidth() const
{
    // Both positions are cut to whole pixels first, so crowded days can give a width of 0.
    return X(m_s.m_startDate + 2) - X(m_s.m_startDate + 1);
}

bool CurvePainter::DrawPriceBars(const CPDCurve& curve, ChartColour colour, bool candles)
{
    const CPDCurve* open = m_series.open;
    const CPDCurve* high = m_series.high;
    const CPDCurve* low = m_series.low;
    if (!open || !high || !low)
        return false;
    m_canvas.SetPen(colour, curve.GetStyle(), 1);
    // Open and close marks on narrow bars lie on the bar's own line, so they need a colour that
    // differs from it.
    const ChartColour inverted = InvertedColour(colour);
    const int w = DayWidth();
    // At most half a day wide, so one day's close tick does not run past the next day's open tick:
    // a width of 6 gives 3.
    const int tick = w >= 10 ? 5 : w / 2;
    const int body = w >= 40 ? 20 : w - 4;
    int i0, i1;
    DisplayedRange(curve, &i0, &i1);
    const bool thin = Thin(i0, i1);
    bool drawn = false;
    // Lines and pixels are drawn at the end, at one go: bodies cover their own
    // day's line only, in the same colour.
    std::vector<ChartSegment> lines;
    std::vector<ChartPoint> pixels;
    auto line = [&](int x1, int y1, int x2, int y2) { lines.push_back({ { x1, y1 }, { x2, y2 } }); };
    for (int i = i0; i <= i1;) {
        const int x = X(curve.GetDateInt(i));
        // One bar a day; with more days than pixel columns, one a column, made
        // of its complete days as a week's bar is made of its days.
        PriceBar bar;
        double close = 0.0;
        // The inner loop is what advances i, and it takes at least one day each time, so the outer
        // loop must not step as well.
        do {
            // GetY reads 0 past the end of a shorter curve: that day counts as incomplete.
            const double o = open->GetY(i), h = high->GetY(i), l = low->GetY(i), c = curve.GetY(i);
            close = c;
            // Open and close also count toward the high and low, so the line covers them even if
            // the data disagree: 10, 12, 9.5, 9 gets a low of 9.
            if (HasDayValue(o) && HasDayValue(h) && HasDayValue(l) && HasDayValue(c))
                bar.Add(o, std::max({ o, h, l, c }), std::min({ o, h, l, c }), c);
            ++i;
        } while (thin && i <= i1 && X(curve.GetDateInt(i)) == x);
        // Without a complete day, a small cross marks the last close read. It does not count as
        // drawn, so the caller can still fall back to a line.
        if (!bar.complete) {
            const int yc = Y(close);
            line(x - 1, yc, x + 2, yc);
            line(x, yc - 1, x, yc + 2);
            continue;
        }
        drawn = true;
        line(x, Y(bar.high), x, Y(bar.low));
        const int yo = Y(bar.open), yc = Y(bar.close);
        const int yTop = std::min(yo, yc), yBottom = std::max(yo, yc);
        // Under 4 pixels a day there is no room for ticks or a body, so two pixels mark open and
        // close.
        if (w < 4) {
            pixels.push_back({ x, candles ? yTop : yo });
            pixels.push_back({ x, candles ? yBottom : yc });
        } else if (!candles) {
            line(x, yo, x - tick, yo);
            line(x, yc, x + tick, yc);
        } else {
            // A falling day gets a filled body; a rising or unchanged one stays hollow.
            if (bar.close < bar.open)
                m_canvas.SetBrush(colour);
            else
                m_canvas.SetHollowBrush();
            m_canvas.DrawRectangle({ x - body / 2, yTop, x + body / 2 + 1, yBottom + 1 });
        }
    }
    m_canvas.DrawSegments(lines);
    // Comes after the lines, which would otherwise cover these marks.
    m_canvas.DrawPixels(pixels, inverted);
    return drawn;
}

bool CurvePainter::Thin(int i0, int i1) const
{
    // Both ends count: 0 to 999 is 1000 points, which 1000 columns still hold without merging.
    return column_extremes::Worthwhile(i1 - i0 + 1, m_s.m_plotWidth);
}
