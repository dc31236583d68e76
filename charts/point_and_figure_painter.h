#pragma once
// Point-and-figure columns on a plot, as the main chart and the panes show them:
// the layout (box height, column width, where each column's boxes lie), the X and O
// boxes, the column moving average drawn over them, the axis levels, the hit test
// and the tip text of a box.
//
// Levels count box edges from the first column's base: box k spans levels k..k+1,
// an X column of k boxes rising from level a holds boxes a..a+k-1. Levels are
// 64-bit and clamped, since a small box on a large price gives millions of boxes;
// only the boxes and levels inside the plot are visited, found by arithmetic.

#include <cstdint>
#include <string>
#include <vector>

#include "charts/canvas.h"
#include "charts/chart_scaling.h"
#include "foundation/cdate.h"
#include "pricedata/cpdcurve.h"

// The rectangle the columns fill; edges included.
struct PnfPlot {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int width = 0;
    int height = 0;
};

// The main chart's plot.
PnfPlot MainChartPnfPlot(const ChartScaling& s);

class PointAndFigureLayout {
public:
    // The columns of `curve` (type 22: one point a column, its signed box count).
    PointAndFigureLayout(const CPDCurve& curve, const PnfPlot& plot);

    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    int ColumnWidth() const { return m_columnWidth; }
    int BoxHeight() const { return m_boxHeight; }
    // x after the last column.
    int EndX() const;
    // The y of the first box's bottom edge, clamped into the plot.
    int BaseY() const;
    bool FirstColumnFalls() const { return !m_columns.empty() && m_columns.front().boxes < 0; }
    int64_t HighestLevel() const { return m_highest; }
    int64_t LowestLevel() const { return m_lowest; }
    // Pixel y of a level; far off the plot for levels outside it.
    int64_t LevelY(int64_t level) const;
    // Every g-th level (from 0) whose y lies in top..bottom, from the lowest up.
    std::vector<int64_t> VisibleLevels(int64_t g) const;

    // The boxes inside the plot, in a 1-pixel pen of the style and colour.
    void Draw(Canvas& canvas, ChartColour colour, int style) const;
    // The column under the point, or -1; the box within it (from 0) in `box`.
    // Edges count for both neighbours, and the later column or box wins.
    int HitTest(ChartPoint p, int* box) const;

    // The x of column i's left edge.
    int ColumnX(int column) const { return m_plot.left + column * m_columnWidth; }

private:
    struct Column {
        int64_t boxes; // signed: positive rises (X), negative falls (O)
        int64_t lowest; // level of its lowest box
    };
    int64_t Count(const Column& c) const { return c.boxes < 0 ? -c.boxes : c.boxes; }
    // Box index (0 = the column's first box) of a level.
    int64_t BoxOfLevel(const Column& c, int64_t level) const;

    PnfPlot m_plot;
    std::vector<Column> m_columns;
    int64_t m_highest = 0;
    int64_t m_lowest = 0;
    int m_columnWidth = 0;
    int m_boxHeight = 1;
};

// The X of a rising box and the O of a falling one, (x, y) the bottom-left corner.
void DrawXBox(Canvas& canvas, int x, int y, int width, int height);
void DrawOBox(Canvas& canvas, int x, int y, int width, int height);

// A point-and-figure moving average (type 23) over the columns it was made from,
// each point at the middle of its column, where it lies strictly inside the plot.
void DrawPointAndFigureAverage(
    Canvas& canvas, const CPDCurve& average, const CPDCurve& columns, const PnfPlot& plot);

// The box size the curve was made with; `fallback` when it has none.
double PointAndFigureBoxSize(const CPDCurve& curve, double fallback);

// Labels and ticks of the value axis: every g-th level inside the plot, with its
// value (level times the box size), g chosen so that labels do not overlap.
struct PnfAxisLevel {
    int y;
    double value;
};
std::vector<PnfAxisLevel> PointAndFigureAxisLevels(
    const PointAndFigureLayout& layout, const PnfPlot& plot, double boxSize, int textHeight);
// y of every box edge strictly inside the plot, for the grid.
std::vector<int> PointAndFigureGridLines(const PointAndFigureLayout& layout, const PnfPlot& plot);

// The tip lines of one box: the curve's name, code and description, the column's
// reversal date and size, the box number and the library's box text.
std::vector<std::string> PointAndFigureTipLines(
    const CPDCurve& curve, int column, int box, DateFormatSpecifier dateFormat);

inline constexpr const char* kNoPointAndFigureText = "Cannot display point & figure for the current date range";
