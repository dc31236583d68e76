/*
 * Scales and draws one indicator pane and finds the curve under a point. The first curve added
 * fixes the pane's type, which selects the drawing path, and it sets the value scale that the
 * later curves share. Draw fits the value range to the displayed dates, then draws grid, frame,
 * ticks, labels and title before the curves. Drawing and hit testing go through the same date and
 * value mappings, so the geometry has to be set before a draw and left alone until the hit tests
 * have read it. Point-and-figure panes leave the value scale aside and build a box layout for each
 * call.
 */
#include "charts/chart_pane.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "charts/axis_labels.h"
#include "charts/chart_series.h"
#include "charts/column_extremes.h"
#include "charts/point_and_figure_painter.h"
#include "charts/segment_hit.h"
#include "charts/volume_range.h"
#include "foundation/round_to_int.h"

namespace {
constexpr int kTick = 6;
constexpr int kLabelGap = 6;
constexpr int kHitTolerance = 10;
constexpr double kTinySpan = 1e-8;
// Added to the base value for a volume that equals the base, so that its bar gets an end just
// above the base.
constexpr double kPaneVolumeDot = 0.00001;
// Box size of a point-and-figure curve without one of its own.
constexpr double kPaneDefaultBoxSize = 3.0;

// Curve types that get a line at zero when the pane's range has values on both sides of it.
bool PaneHasZeroLine(int type)
{
    return type == PDCT_MOMENTUM || type == PDCT_ROC || type == PDCT_MACD || type == PDCT_STOCHASTIC
        || type == PDCT_COPPOCK;
}

bool IsHistogram(int type)
{
    return type == PDCT_GAP || type == kHistogramCurveType;
}

} // namespace

// The pane owns the curve only when this returns true. The first curve also gives the pane its
// type and a starting range, so that both can be read before the first Draw; later curves change
// neither.
bool CChartPane::AddCurve(CPDCurve* curve)
{
    if (!curve || curve->Size() <= 1)
        return false;
    if (m_curves.empty()) {
        m_curveType = curve->GetCurveType();
        m_minValue = curve->MinPrice();
        m_maxValue = curve->MaxPrice();
        m_valueSpan = m_maxValue - m_minValue;
    }
    m_curves.emplace_back(curve);
    return true;
}

bool CChartPane::AddCurveCopy(const CPDCurve* curve)
{
    // Tested before copying, because AddCurve leaves a refused curve with its caller and a refused
    // copy would have no owner here.
    if (!curve || curve->Size() <= 1)
        return false;
    return AddCurve(curve->CopyCurve());
}

// An ignored curve stays with the caller. The pane keeps the type taken from its first added
// curve, whatever type the new one has; the value range is fitted again at the next Draw.
void CChartPane::ReplaceCurve(CPDCurve* curve, int index)
{
    if (curve && index >= 0 && index < GetCurveCount())
        m_curves[static_cast<size_t>(index)].reset(curve);
}

CPDCurve* CChartPane::GetCurve(int index) const
{
    return index >= 0 && index < GetCurveCount() ? m_curves[static_cast<size_t>(index)].get() : nullptr;
}

const char* CChartPane::GetDescription() const
{
    const CPDCurve* c = GetFirstCurve();
    return c ? c->GetDescription() : nullptr;
}

ChartRect CChartPane::GetRect() const
{
    return { 0, GetPlotTop() - m_titleHeight, m_clientRect.Width(), GetPlotBottom() };
}

bool CChartPane::ContainsPoint(ChartPoint p) const
{
    // The right margin is taken to be as wide as the left one, as in ClampX.
    return p.x >= m_left && p.x <= m_clientRect.Width() - m_left && p.y >= GetPlotTop()
        && p.y <= GetPlotBottom();
}

void CChartPane::SetDates(int first, int last)
{
    m_firstDate = first;
    m_lastDate = last;
    // At least 1, so that a range of a single date does not divide by zero in DateToX.
    m_dateSpan = std::max(1, last - first);
}

void CChartPane::SetColours(ChartColour text, ChartColour grid, ChartColour frame)
{
    m_textColour = text;
    m_gridColour = grid;
    m_frameColour = frame;
}

// Takes a double because grid divisions may fall between two dates. With left 50, width 500, first
// date 1000 and a span of 100, date 1020 lies at 50 + 500 * 20 / 100 = 150.
double CChartPane::DateToX(double date) const
{
    return m_left + m_width * (date - m_firstDate) / (m_dateSpan > 0 ? m_dateSpan : 1);
}

// Pixels grow downwards, so the height of the value is subtracted. With client height 400, bottom
// offset 20, pane height 100, minimum 10 and span 50, the value 35 lies at 400 - 50 - 20 = 330. A
// zero span puts every value on the plot bottom. The two returns agree on where the bottom is when
// the client rectangle starts at 0.
double CChartPane::ValueToY(double value) const
{
    if (m_valueSpan == 0.0)
        return GetPlotBottom();
    return m_clientRect.Height() - m_height * (value - m_minValue) / m_valueSpan - m_bottomOffset;
}

// The inverse of DateToX, rounded to a whole date. With left 50, width 500 and 100 days, x = 153
// gives 20.6 and so the date 21 days after the first. A pane without width gives 0.
int CChartPane::XToDate(int x) const
{
    if (m_width == 0)
        return 0;
    return m_firstDate + RoundToInt(static_cast<double>(x - m_left) / m_width * (m_lastDate - m_firstDate));
}

int CChartPane::ClampX(double x) const
{
    const int right = m_clientRect.Width() - m_left;
    // The inner max keeps the upper bound from falling below the lower one in a window narrower
    // than both margins, for which std::clamp is undefined.
    return std::clamp(static_cast<int>(x), m_left, std::max(m_left, right));
}

// Both indices are inclusive. A negative index for the first date becomes the first point, one for
// the last date the last point.
void CChartPane::DisplayedRange(const CPDCurve& curve, int* i0, int* i1) const
{
    *i0 = std::max(0, curve.GetIntDateIndex(m_firstDate));
    *i1 = curve.GetIntDateIndex(m_lastDate);
    if (*i1 < 0)
        *i1 = curve.Size() - 1;
}

// Needs at least one curve, which Draw checks first. Only the first curve and, when the dates
// start later than its first point, its related curves count; further curves of the pane are drawn
// on that scale without widening it.
void CChartPane::FitValueRange()
{
    const CPDCurve* first = GetFirstCurve();
    if (first->GetIntDateIndex(m_firstDate) <= 0) {
        m_minValue = first->MinPrice();
        m_maxValue = first->MaxPrice();
    } else {
        m_minValue = first->FindMinPrice(m_firstDate, m_lastDate);
        m_maxValue = first->FindMaxPrice(m_firstDate, m_lastDate);
        // As on the main chart, a curve of the chain with no point in the dates adds nothing.
        for (const CPDCurve* c = first->GetRelatedCurve(); c; c = c->GetRelatedCurve()) {
            double lo, hi;
            if (!c->FindPriceRange(m_firstDate, m_lastDate, &lo, &hi))
                continue;
            m_minValue = std::min(m_minValue, lo);
            m_maxValue = std::max(m_maxValue, hi);
        }
    }
    // Has to come before the span is computed, since it may move the minimum.
    StandEqualVolumesOnZero(m_curveType, &m_minValue, m_maxValue);
    m_valueSpan = m_maxValue - m_minValue;
    // Widens a span that is too small to divide by sensibly: 5 to 5.000000001 becomes about 4 to
    // 6, which puts the curve at mid-height. A span of exactly zero is left for ValueToY to
    // handle.
    if (m_valueSpan != 0.0 && m_valueSpan < kTinySpan) {
        m_minValue -= 1.0;
        m_maxValue += 1.0;
        m_valueSpan = m_maxValue - m_minValue;
    }
}

bool CChartPane::IsPointAndFigure() const
{
    return m_curveType == PDCT_POINT_AND_FIGURE;
}

PnfPlot CChartPane::PointAndFigurePlot() const
{
    return { GetPlotTop(), GetPlotBottom(), m_left, m_width, m_height };
}

// Needs at least one curve. With the range zeroed, ValueToY returns the plot bottom and
// DrawPaneFrame takes the plot top as its upper edge, so the shared frame code outlines the whole
// plot. Grid and labels follow the first curve's layout.
void CChartPane::DrawPointAndFigure(Canvas& canvas, bool thumbTracking)
{
    canvas.SetFont(m_font);
    // The columns set their own scale: the frame is the plot's rectangle.
    m_minValue = m_maxValue = m_valueSpan = 0.0;
    const CPDCurve& first = *GetFirstCurve();
    const PnfPlot plot = PointAndFigurePlot();
    const PointAndFigureLayout layout(first, plot);
    const int xl = m_left, xr = ClampX(DateToX(m_lastDate));
    if (!thumbTracking) {
        if (m_showGrid) {
            canvas.SetPen(m_gridColour, kPenDot, 1);
            std::vector<ChartSegment> lines;
            for (int y : PointAndFigureGridLines(layout, plot))
                lines.push_back({ { xl, y }, { xr, y } });
            canvas.DrawSegments(lines);
        }
        DrawPaneFrame(canvas, m_frameColour);
        const std::vector<PnfAxisLevel> levels = PointAndFigureAxisLevels(
            layout, plot, PointAndFigureBoxSize(first, kPaneDefaultBoxSize), canvas.GetTextExtent("8").cy);
        canvas.SetPen(m_textColour, kPenSolid, 1);
        std::vector<ChartSegment> ticks;
        for (const PnfAxisLevel& level : levels) {
            ticks.push_back({ { xl, level.y }, { xl - kTick, level.y } });
            ticks.push_back({ { xr, level.y }, { xr + kTick, level.y } });
        }
        canvas.DrawSegments(ticks);
        canvas.SetTextColour(m_textColour);
        canvas.SetTransparentText(true);
        for (const PnfAxisLevel& level : levels) {
            char text[64];
            std::snprintf(text, sizeof text, "%5.2f", level.value);
            const ChartSize size = canvas.GetTextExtent(text);
            canvas.DrawText(text, xl - size.cx - kLabelGap, level.y - size.cy);
            canvas.DrawText(text, xr + kLabelGap, level.y - size.cy);
        }
        DrawTitle(canvas);
    }
    // Stands outside the thumb-tracking block, so the note also appears while scrolling.
    if (first.Size() == 0) {
        canvas.SetTextColour(m_textColour);
        canvas.SetTransparentText(true);
        const ChartSize size = canvas.GetTextExtent(kNoPointAndFigureText);
        canvas.DrawText(kNoPointAndFigureText, m_left + (m_width - size.cx) / 2,
            GetPlotTop() + (m_height - size.cy) / 2);
        return;
    }
    // Each curve gets a layout of its own within the same plot rectangle.
    for (const PDCurvePtr& c : m_curves)
        PointAndFigureLayout(*c, plot).Draw(canvas, c->GetColour(), c->GetStyle());
}

int CChartPane::HitTestPointAndFigure(int curveIndex, ChartPoint p, int* box) const
{
    const CPDCurve* curve = GetCurve(curveIndex);
    if (!curve || !IsPointAndFigure())
        return -1;
    // Built from the same curve and plot as in the drawing, so boxes are found where they were
    // painted.
    return PointAndFigureLayout(*curve, PointAndFigurePlot()).HitTest(p, box);
}

void CChartPane::Draw(Canvas& canvas, bool thumbTracking)
{
    if (m_curves.empty())
        return;
    // Branches off before FitValueRange, because the columns do not use the fitted range.
    if (IsPointAndFigure()) {
        DrawPointAndFigure(canvas, thumbTracking);
        return;
    }
    FitValueRange();
    m_dateSpan = std::max(1, m_lastDate - m_firstDate);
    canvas.SetFont(m_font);
    const int t = canvas.GetTextExtent("8").cy;
    // Keeps labels from overlapping: height 100, text height 16 and 10 divisions give 100 / 16 =
    // 6. The lower count is stored and stays until SetValueGridCount is called again.
    if (t != 0 && m_height < t * m_valueGridCount)
        m_valueGridCount = std::max(0, m_height / t);
    // While the thumb is dragged only the curves are drawn.
    if (!thumbTracking) {
        if (m_showGrid)
            DrawGrid(canvas);
        DrawPaneFrame(canvas, m_frameColour);
        DrawTicks(canvas);
        DrawValueLabels(canvas);
        DrawTitle(canvas);
    }
    for (const PDCurvePtr& head : m_curves) {
        for (CPDCurve* c = head.get(); c; c = c->GetRelatedCurve()) {
            // Colour 0 counts as not set. The head's colour is written into the related curve and
            // stays there after the paint.
            if (c != head.get() && c->GetColour() == 0)
                c->SetColour(head->GetColour(), false);
            DrawPaneCurve(canvas, *c);
        }
    }
}

void CChartPane::DrawGrid(Canvas& canvas) const
{
    canvas.SetPen(m_gridColour, kPenDot, 1);
    const int xl = static_cast<int>(DateToX(m_firstDate));
    const int xr = ClampX(DateToX(m_lastDate));
    // Stops short of the maximum, where the frame draws its top edge.
    for (int i = 0; i < m_valueGridCount; ++i) {
        const int y
            = static_cast<int>(ValueToY(m_minValue + i * (m_maxValue - m_minValue) / m_valueGridCount));
        canvas.DrawLine(xl, y, xr, y);
    }
    // With both limits at 0, ValueToY gives the plot bottom for each and the vertical lines would
    // have no length, so the plot's own edges are used.
    const bool flat = m_minValue == 0.0 && m_maxValue == 0.0;
    const int yBottom = flat ? GetPlotBottom() : static_cast<int>(ValueToY(m_minValue));
    const int yTop = flat ? GetPlotTop() : static_cast<int>(ValueToY(m_maxValue));
    // No more than one division a day: a span of 3 with 10 divisions asked for gives 3 lines. The
    // lower bound of 1 protects the division below.
    const int k = std::max(1, std::min(m_dateSpan, m_dateGridCount));
    for (int i = 0; i < k; ++i) {
        const int x = ClampX(DateToX(m_firstDate + i * static_cast<double>(m_dateSpan) / k));
        canvas.DrawLine(x, yBottom, x, yTop);
    }
}

void CChartPane::DrawFrame(Canvas& canvas, bool normal) const
{
    DrawPaneFrame(canvas, normal ? m_frameColour : InvertedColour(m_backColour));
}

void CChartPane::DrawPaneFrame(Canvas& canvas, ChartColour colour) const
{
    canvas.SetPen(colour, kPenSolid, 1);
    const int xl = static_cast<int>(DateToX(m_firstDate));
    const int xr = ClampX(DateToX(m_lastDate));
    const bool flat = m_minValue == 0.0 && m_maxValue == 0.0;
    const int yb = static_cast<int>(ValueToY(m_minValue));
    const int yt = flat ? GetPlotTop() : static_cast<int>(ValueToY(m_maxValue));
    canvas.DrawPolyline({ { xl, yb }, { xr, yb }, { xr, yt }, { xl, yt }, { xl, yb } });
}

void CChartPane::DrawTicks(Canvas& canvas) const
{
    canvas.SetPen(m_textColour, kPenSolid, 1);
    const int xl = static_cast<int>(DateToX(m_firstDate));
    const int xr = ClampX(DateToX(m_lastDate));
    std::vector<ChartSegment> ticks;
    auto valueTick = [&](double v) {
        const int y = static_cast<int>(ValueToY(v));
        ticks.push_back({ { xl, y }, { xl - kTick, y } });
        ticks.push_back({ { xr, y }, { xr + kTick, y } });
    };
    for (int i = 0; i < m_valueGridCount; ++i)
        valueTick(m_minValue + i * (m_maxValue - m_minValue) / m_valueGridCount);
    // The loop ends one division below the maximum, so the top tick is added here; it is drawn
    // even with no divisions.
    valueTick(m_maxValue);
    if (m_isTopPane) {
        const int top = GetPlotTop();
        const int k = std::max(1, std::min(m_dateSpan, m_dateGridCount));
        // Runs to k inclusive, one more than the grid, so that the last date gets a tick too.
        for (int i = 0; i <= k; ++i) {
            const int x = ClampX(DateToX(m_firstDate + i * static_cast<double>(m_dateSpan) / k));
            ticks.push_back({ { x, top }, { x, top - kTick } });
        }
    }
    canvas.DrawSegments(ticks);
}

// The text's lower edge sits at the value's height. The left text ends at the gap before the plot:
// with left 60 and a text 30 wide it starts at 60 - 30 - 6 = 24.
void CChartPane::DrawValueLabelPair(Canvas& canvas, double value, const char* text) const
{
    const ChartSize size = canvas.GetTextExtent(text);
    const int y = static_cast<int>(ValueToY(value)) - size.cy;
    canvas.DrawText(text, m_left - size.cx - kLabelGap, y);
    canvas.DrawText(text, ClampX(DateToX(m_lastDate)) + kLabelGap, y);
}

void CChartPane::DrawValueLabels(Canvas& canvas) const
{
    canvas.SetTextColour(m_textColour);
    canvas.SetTransparentText(true);
    const std::vector<AxisLabel> labels
        = ValueAxisLabels(m_minValue, m_maxValue, m_valueGridCount, true, m_curveType == PDCT_VOLUME);
    // A pane without divisions or too low for a second label shows its bottom's only.
    const bool room = m_valueGridCount != 0 && m_height >= canvas.GetTextExtent("8").cy;
    // The first label is read even when there is no room, so the list must hold at least one.
    for (size_t i = 0; i < (room ? labels.size() : 1); ++i)
        DrawValueLabelPair(canvas, labels[i].value, labels[i].text.c_str());
}

void CChartPane::DrawTitle(Canvas& canvas) const
{
    const char* title = GetDescription();
    if (!title || !*title)
        return;
    canvas.SetTextColour(m_textColour);
    canvas.SetTransparentText(true);
    const int height = canvas.GetTextExtent(title).cy;
    canvas.DrawText(title, m_left, GetPlotTop() - height - (m_isTopPane ? 3 : 0));
}

// Draws one bar per displayed point from the base to its value, in the pen the caller has set.
void CChartPane::DrawBars(Canvas& canvas, const CPDCurve& curve, double base, bool dotAtBase) const
{
    int i0, i1;
    DisplayedRange(curve, &i0, &i1);
    const int yBase = static_cast<int>(ValueToY(base));
    column_extremes::ColumnBars bars(column_extremes::Worthwhile(i1 - i0 + 1, m_width));
    for (int i = i0; i <= i1; ++i) {
        const int x = ClampX(DateToX(curve.GetDateInt(i)));
        const double v = curve.GetY(i);
        bars.Add(x, yBase, static_cast<int>(ValueToY(v)));
        // A value equal to the base would give a bar without height. The tiny addition lifts its
        // end just enough for the truncation to reach the next pixel: with the base at exactly
        // 300, 299.999999 becomes 299.
        if (dotAtBase && v == base)
            bars.Add(x, yBase, static_cast<int>(ValueToY(base + kPaneVolumeDot)));
    }
    bars.Draw(canvas);
}

// Uses the pen the caller has left selected.
void CChartPane::DrawZeroLine(Canvas& canvas) const
{
    const int y = static_cast<int>(ValueToY(0.0));
    canvas.DrawLine(static_cast<int>(DateToX(m_firstDate)), y, ClampX(DateToX(m_lastDate)), y);
}

// The curve's own type decides on a histogram, but the pane's type decides on volume bars, so
// other curves in a volume pane become bars as well. What remains is drawn as a line.
void CChartPane::DrawPaneCurve(Canvas& canvas, const CPDCurve& curve) const
{
    if (curve.Size() == 0)
        return;
    const int type = curve.GetCurveType();
    ChartColour colour = curve.GetColour();
    if (IsHistogram(type)) {
        canvas.SetPen(colour, curve.GetStyle(), 1);
        const bool crossesZero = curve.MinPrice() < 0.0 && curve.MaxPrice() > 0.0;
        // Bars of a curve with both signs grow up and down from zero; otherwise they stand on the
        // pane's minimum.
        DrawBars(canvas, curve, crossesZero ? 0.0 : m_minValue, false);
        if (crossesZero) {
            // Set again because the bars may have used a dashed style, while the zero line is
            // solid.
            canvas.SetPen(colour, kPenSolid, 1);
            DrawZeroLine(canvas);
        }
        return;
    }
    if (m_curveType == PDCT_VOLUME) {
        canvas.SetPen(colour, curve.GetStyle(), 1);
        DrawBars(canvas, curve, std::max(m_minValue, 0.0), true);
        return;
    }
    // A line in the background colour would be invisible, so it is drawn in the complement; the
    // curve keeps its own colour.
    if (colour == m_backColour)
        colour = InvertedColour(colour);
    canvas.SetPen(colour, curve.GetStyle(), 1);
    int i0, i1;
    DisplayedRange(curve, &i0, &i1);
    const bool thin = column_extremes::Worthwhile(i1 - i0 + 1, m_width);
    std::vector<ChartPoint> points;
    for (int i = i0; i <= i1; ++i)
        column_extremes::AddPoint(&points,
            { ClampX(DateToX(curve.GetDateInt(i))), static_cast<int>(ValueToY(curve.GetY(i))) }, thin);
    canvas.DrawPolyline(points);
    if (PaneHasZeroLine(type) && m_minValue < 0.0 && m_maxValue > 0.0)
        DrawZeroLine(canvas);
}

// Selects the pane's font on the canvas and leaves it selected. Outside point-and-figure panes the
// result rests on the range of the last fit, or of the first AddCurve.
int CChartPane::GetAxisLabelWidth(Canvas& canvas) const
{
    canvas.SetFont(m_font);
    double max = m_maxValue, min = m_minValue;
    if (IsPointAndFigure() && GetFirstCurve()) {
        const CPDCurve& first = *GetFirstCurve();
        // Only the box levels are read here, not pixel positions, so an empty plot will do.
        const PointAndFigureLayout levels(first, {});
        const double box = PointAndFigureBoxSize(first, kPaneDefaultBoxSize);
        max = static_cast<double>(levels.HighestLevel()) * box;
        min = static_cast<double>(levels.LowestLevel()) * box;
    }
    const int decimals = IsPointAndFigure() ? 2 : AxisDecimals(m_minValue, m_maxValue, m_valueGridCount);
    const std::string hi = FormatAxisValue(max, decimals);
    const std::string lo = FormatAxisValue(min, decimals);
    // The minimum matters only when its sign or digits make it longer: -150.00 against 12.00.
    // Length is compared in characters, and only the chosen text is measured.
    const std::string& widest = min < 0.0 && lo.size() > hi.size() ? lo : hi;
    return canvas.GetTextExtent(widest).cx + 7;
}

// Returns the index of the curve in the pane even when the hit is on one of its related curves;
// `hit` then points to the related curve itself. It is left untouched when nothing is hit.
int CChartPane::HitTestCurve(ChartPoint p, CPDCurve** hit) const
{
    int found = -1;
    auto near = [&](const CPDCurve& c, int a, int b) {
        if (b < 0 || b >= c.Size())
            return false;
        const ChartPoint pa { static_cast<int>(DateToX(c.GetDateInt(a))),
            static_cast<int>(ValueToY(c.GetY(a))) };
        const ChartPoint pb { static_cast<int>(DateToX(c.GetDateInt(b))),
            static_cast<int>(ValueToY(c.GetY(b))) };
        return IsSegmentHit(p, pa, pb, kHitTolerance, m_clientRect);
    };
    if (IsPointAndFigure()) {
        // Columns are no lines: anywhere inside the plot is on them.
        if (m_curves.empty() || p.y <= GetPlotTop() || p.y >= GetPlotBottom())
            return -1;
        if (hit)
            *hit = m_curves.back().get();
        return GetCurveCount() - 1;
    }
    const int date = XToDate(p.x);
    for (int index = 0; index < GetCurveCount(); ++index) {
        for (CPDCurve* c = m_curves[static_cast<size_t>(index)].get(); c; c = c->GetRelatedCurve()) {
            const int i = c->IndexFromIntDate(date);
            // Tests the segments on both sides of the point, since the rounded date may lie on
            // either side of the pixel.
            if (i >= 0 && (near(*c, i, i + 1) || near(*c, i, i - 1))) {
                found = index;
                if (hit)
                    *hit = c;
                // Ends only the walk through this curve's related ones. The outer loop goes on, so
                // a later curve, which is painted on top, wins.
                break;
            }
        }
    }
    return found;
}

bool CChartPane::ReCreateFromBaseCurve(const CPDCurve* base)
{
    bool replaced = false;
    for (PDCurvePtr& c : m_curves) {
        // A null result keeps the old curve. The new one is made before the reset, because it is
        // computed from the curve that the reset destroys.
        if (CPDCurve* fresh = c->ReCreateCurveFromBaseCurve(base)) {
            c.reset(fresh);
            replaced = true;
        }
    }
    return replaced;
}
