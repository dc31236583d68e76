/*
 * Lays out point-and-figure columns on a grid of whole-pixel boxes and draws, labels and hit-tests
 * them. The layout's constructor turns the signed box counts of a curve into levels, and LevelY
 * maps a level to a pixel row. Drawing, hit testing, axis labels, grid lines and the average all
 * go through that mapping, so they agree with each other. Levels are 64-bit and are cut down to
 * the plot before they become int coordinates.
 */
#include "charts/point_and_figure_painter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {
// The price-data library makes no column of more boxes.
constexpr double kMaxBoxes = 1e15;
// Running levels saturate here, so that differences of two levels stay in range
// whatever a damaged chart file holds.
constexpr int64_t kLevelLimit = int64_t { 1 } << 61;

// Drops the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2. Clamping comes before the
// cast because converting an out-of-range double to an integer is undefined; NaN and infinity
// count as 0.
int64_t BoxCount(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int64_t>(std::clamp(std::trunc(v), -kMaxBoxes, kMaxBoxes));
}

int64_t ClampLevel(int64_t level)
{
    return std::clamp(level, -kLevelLimit, kLevelLimit);
}

// Floor and ceiling of a / b for b > 0.
int64_t FloorDiv(int64_t a, int64_t b)
{
    // Integer division rounds towards zero, which is wrong for negative levels. For -7 / 3 this
    // computes -((7 + 2) / 3) = -3, where plain division gives -2.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int64_t CeilDiv(int64_t a, int64_t b)
{
    return -FloorDiv(-a, b);
}

// y is the bottom edge of the box, and the box extends upwards to y - h. AddOBox uses the same
// convention.
void AddXBox(std::vector<ChartSegment>* s, int x, int y, int w, int h)
{
    s->push_back({ { x, y }, { x + w, y - h } });
    s->push_back({ { x, y - h }, { x + w, y } });
}

void AddOBox(std::vector<ChartSegment>* s, int x, int y, int w, int h)
{
    s->push_back({ { x, y }, { x, y - h } });
    s->push_back({ { x, y - h }, { x + w, y - h } });
    s->push_back({ { x + w, y - h }, { x + w, y } });
    s->push_back({ { x + w, y }, { x, y } });
}

int ClampToInt(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}
} // namespace

PnfPlot MainChartPnfPlot(const ChartScaling& s)
{
    return { ChartScaling::kTopMargin, s.PlotBottom(), s.m_plotLeft, s.m_plotWidth, s.m_plotHeight };
}

// Counts of 5, -3 and 4 show the rule. The first column fills levels 0 to 4 and ends at edge 5.
// The second moves by -4 to level 1 and fills 1 to 3, starting one box below the previous top. The
// third moves by 5 to edge 6 and fills 2 to 5, one box above the previous low. That step sideways
// into the next column is the extra 1 in the sum.
PointAndFigureLayout::PointAndFigureLayout(const CPDCurve& curve, const PnfPlot& plot)
    : m_plot(plot)
{
    const int n = curve.Size();
    m_columns.reserve(static_cast<size_t>(n));
    int64_t level = 0;
    for (int i = 0; i < n; ++i) {
        const int64_t v = BoxCount(curve.GetY(i));
        if (i == 0)
            level = v;
        else if (v != 0)
            level = ClampLevel(level + (v > 0 ? v + 1 : v - 1));
        // A rising column ends at its top edge, a falling one at its lowest box.
        m_columns.push_back({ v, v > 0 ? level - v : level });
        m_highest = std::max(m_highest, level);
        m_lowest = std::min(m_lowest, level);
    }
    const int64_t range = m_highest - m_lowest;
    // Rounded down to whole pixels: 300 pixels for 7 levels give boxes of 42. With more levels
    // than pixels the height is held at 1, and the lowest levels fall below the plot.
    const int64_t h = plot.height > 0 && range > 0 ? plot.height / range : 0;
    m_boxHeight = static_cast<int>(std::max<int64_t>(h, 1));
    // Becomes 0 when there are more columns than pixels, so code that divides by it has to test
    // for that.
    m_columnWidth = n > 0 ? plot.width / n : 0;
}

int PointAndFigureLayout::EndX() const
{
    return ColumnX(ColumnCount());
}

// Gives the bottom edge of the level's box, which is also the top edge of the box below. With the
// top at 10, the highest level 5 and boxes of 20, level 5 lies at 10 and level 4 at 30.
int64_t PointAndFigureLayout::LevelY(int64_t level) const
{
    return m_plot.top + (m_highest - level) * m_boxHeight;
}

int PointAndFigureLayout::BaseY() const
{
    const int64_t y = LevelY(FirstColumnFalls() ? -1 : 0);
    // std::clamp needs its lower bound not to exceed the upper; the inner max keeps that true for
    // an empty plot.
    return static_cast<int>(std::clamp<int64_t>(y, m_plot.top, std::max(m_plot.top, m_plot.bottom)));
}

// Lists the multiples of g in the plot, in rising order. With the highest level 17, 100 pixels and
// boxes of 10, the lowest level is 7, so g = 5 gives 10 and 15.
std::vector<int64_t> PointAndFigureLayout::VisibleLevels(int64_t g) const
{
    std::vector<int64_t> levels;
    if (g <= 0 || m_plot.bottom < m_plot.top)
        return levels;
    const int64_t lowest = m_highest - (m_plot.bottom - m_plot.top) / m_boxHeight;
    for (int64_t level = CeilDiv(lowest, g) * g; level <= m_highest; level += g)
        levels.push_back(level);
    return levels;
}

void PointAndFigureLayout::Draw(Canvas& canvas, ChartColour colour, int style) const
{
    canvas.SetPen(colour, style, 1);
    if (m_plot.bottom < m_plot.top)
        return;
    // Boxes whose top and bottom edges both lie in the plot.
    const int64_t shownLow = m_highest - (m_plot.bottom - m_plot.top) / m_boxHeight;
    // A box reaches from its level to the next one, so the topmost box sits one below the highest
    // edge.
    const int64_t shownHigh = m_highest - 1;
    std::vector<ChartSegment> segments;
    for (int i = 0; i < ColumnCount(); ++i) {
        const Column& c = m_columns[static_cast<size_t>(i)];
        // Cutting the column to the shown levels first bounds the loop by the plot height, however
        // many boxes the curve claims, and keeps the cast of LevelY in range.
        const int64_t from = std::max(c.lowest, shownLow);
        const int64_t to = std::min(c.lowest + Count(c) - 1, shownHigh);
        const int x = ColumnX(i);
        for (int64_t level = from; level <= to; ++level) {
            const int y = static_cast<int>(LevelY(level));
            if (c.boxes > 0)
                AddXBox(&segments, x, y, m_columnWidth, m_boxHeight);
            else
                AddOBox(&segments, x, y, m_columnWidth, m_boxHeight);
        }
    }
    canvas.DrawSegments(segments);
}

// Boxes are numbered from 0 in the direction the column grew: upwards for a rising one, downwards
// for a falling one. In a falling column on levels 1 to 3, level 3 is box 0 and level 1 is box 2.
int64_t PointAndFigureLayout::BoxOfLevel(const Column& c, int64_t level) const
{
    return c.boxes > 0 ? level - c.lowest : c.lowest + Count(c) - 1 - level;
}

int PointAndFigureLayout::HitTest(ChartPoint p, int* box) const
{
    const int n = ColumnCount();
    if (n == 0 || p.y < m_plot.top)
        return -1;
    // The levels whose box spans p.y: one, or two on a box edge.
    const int64_t q = p.y - m_plot.top;
    const int64_t d = q / m_boxHeight;
    // With boxes of 10, 25 pixels down gives d = 2 and only level m_highest - 3. At 20, on an
    // edge, m_highest - 2 is a candidate too. INT64_MIN marks an unused second entry.
    const int64_t levels[2] = { m_highest - 1 - d, q % m_boxHeight == 0 && d > 0 ? m_highest - d : INT64_MIN };
    auto boxIn = [&](int column) -> int64_t {
        const Column& c = m_columns[static_cast<size_t>(column)];
        int64_t best = -1;
        for (int64_t level : levels) {
            if (level == INT64_MIN || level < c.lowest || level > c.lowest + Count(c) - 1)
                continue;
            // When both boxes at an edge belong to the column, the one with the higher number
            // wins.
            best = std::max(best, BoxOfLevel(c, level));
        }
        return best;
    };
    // The columns whose x range holds p.x, the later first.
    int last, first;
    // Columns without width all lie on the left edge, so only that x can hit, and each column is a
    // candidate.
    if (m_columnWidth == 0) {
        if (p.x != m_plot.left)
            return -1;
        last = n - 1;
        first = 0;
    } else {
        const int dx = p.x - m_plot.left;
        if (dx < 0)
            return -1;
        last = std::min(dx / m_columnWidth, n - 1);
        // An x on a shared edge belongs to both neighbours: with columns of 10, dx = 20 tests
        // column 2 and then column 1. The right edge of the last column still counts as part of
        // it.
        first = dx % m_columnWidth == 0 && dx > 0 ? dx / m_columnWidth - 1 : last;
        if (first > last || ColumnX(last + 1) < p.x)
            return -1;
    }
    for (int column = last; column >= first; --column) {
        const int64_t b = boxIn(column);
        if (b >= 0) {
            if (box)
                *box = ClampToInt(b);
            return column;
        }
    }
    return -1;
}

void DrawXBox(Canvas& canvas, int x, int y, int width, int height)
{
    std::vector<ChartSegment> segments;
    AddXBox(&segments, x, y, width, height);
    canvas.DrawSegments(segments);
}

void DrawOBox(Canvas& canvas, int x, int y, int width, int height)
{
    std::vector<ChartSegment> segments;
    AddOBox(&segments, x, y, width, height);
    canvas.DrawSegments(segments);
}

double PointAndFigureBoxSize(const CPDCurve& curve, double fallback)
{
    int count = 0;
    const double* params = curve.GetCurveDefinitionParameters(&count);
    return params && count > 0 ? params[0] : fallback;
}

void DrawPointAndFigureAverage(
    Canvas& canvas, const CPDCurve& average, const CPDCurve& columns, const PnfPlot& plot)
{
    const double boxSize = PointAndFigureBoxSize(columns, 0.0);
    // Written as a negation so that NaN is turned away too; the size is a divisor below.
    if (!(boxSize > 0.0))
        return;
    const PointAndFigureLayout layout(columns, plot);
    int count = 0;
    const double* params = average.GetCurveDefinitionParameters(&count);
    const int period = params && count > 0 ? static_cast<int>(params[0]) : 1;
    const bool centred = params && count > 1 && params[1] != 0.0;
    // The column of the average's first point: the period's last, or its middle when centred.
    const int first = std::max(0, period - 1 - (centred ? (period - 1) / 2 : 0));
    const int w = layout.ColumnWidth();
    // Pixels per unit of price: with a box size of 2 drawn 10 pixels high, an average of 6 lies 30
    // pixels above level 0.
    const double scale = layout.BoxHeight() / boxSize;
    const double base = static_cast<double>(layout.LevelY(0));
    std::vector<ChartPoint> points;
    for (int i = 0; i < average.Size(); ++i) {
        const double y = base - average.GetY(i) * scale;
        // Points outside the plot, and NaN, are left out, so the line joins the remaining
        // neighbours directly.
        if (!(y > plot.top && y < plot.bottom))
            continue;
        points.push_back({ plot.left + w / 2 + (first + i) * w, static_cast<int>(y) });
    }
    canvas.SetPen(average.GetColour(), average.GetStyle(), 1);
    if (points.size() > 1)
        canvas.DrawPolyline(points);
}

std::vector<PnfAxisLevel> PointAndFigureAxisLevels(
    const PointAndFigureLayout& layout, const PnfPlot& plot, double boxSize, int textHeight)
{
    std::vector<PnfAxisLevel> out;
    const int span = plot.bottom - plot.top;
    if (textHeight <= 0 || span / textHeight <= 0)
        return out;
    const int64_t boxes = span / layout.BoxHeight();
    // Spaces the labels so that they do not overlap. In 200 pixels with text of 20 and boxes of 5
    // there are 40 boxes and room for 10 labels, so 40 / 10 + 1 labels every fifth box, 25 pixels
    // apart.
    const int64_t every = boxes / (span / textHeight) + 1;
    for (int64_t level : layout.VisibleLevels(every))
        out.push_back({ static_cast<int>(layout.LevelY(level)), static_cast<double>(level) * boxSize });
    return out;
}

std::vector<int> PointAndFigureGridLines(const PointAndFigureLayout& layout, const PnfPlot& plot)
{
    std::vector<int> ys;
    for (int64_t level : layout.VisibleLevels(1)) {
        const int64_t y = layout.LevelY(level);
        // Lines that would fall on the plot's top or bottom edge are left out.
        if (y > plot.top && y < plot.bottom)
            ys.push_back(static_cast<int>(y));
    }
    return ys;
}

// An invalid column gives no lines at all. Column and box come in counted from 0 and are shown
// from 1, and the sign of the column's count decides between up and down.
std::vector<std::string> PointAndFigureTipLines(
    const CPDCurve& curve, int column, int box, DateFormatSpecifier dateFormat)
{
    std::vector<std::string> lines;
    if (column < 0 || column >= curve.Size())
        return lines;
    lines.emplace_back(curve.GetName());
    if (*curve.GetCode())
        lines.push_back(std::string("Code:") + curve.GetCode());
    if (*curve.GetDescription())
        lines.emplace_back(curve.GetDescription());
    CDate date;
    date.FromIntValue(curve.GetDateInt(column));
    char dateText[32] = {};
    date.GetFormattedDate(dateText, sizeof dateText, dateFormat);
    const int64_t boxes = BoxCount(curve.GetY(column));
    char text[160];
    std::snprintf(text, sizeof text, "Reversal at %s, column number %d, %s %d boxes", dateText, column + 1,
        boxes < 0 ? "down" : "up", ClampToInt(boxes < 0 ? -boxes : boxes));
    lines.emplace_back(text);
    std::snprintf(text, sizeof text, "Box number %d", box + 1);
    lines.emplace_back(text);
    // The curve may add a last line of its own; it is left out when the call reports nothing or
    // the text is empty.
    if (curve.GetElementInformation(column, box, text, sizeof text) && *text)
        lines.emplace_back(text);
    return lines;
}
