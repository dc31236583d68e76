#pragma once
// Curves with more points than the plot has pixel columns (twenty years of days
// in a thousand pixels) are drawn through the extremes of each column only: a
// line through a column's highest and lowest point covers that column as the
// full run of points would, at a fraction of the cost of drawing them all.

#include <vector>

#include "charts/canvas.h"

namespace column_extremes {

// Whether a curve of `points` displayed points over `columns` pixel columns
// has points to spare.
inline bool Worthwhile(int points, int columns)
{
    return points > columns;
}

// Appends p to a polyline whose points come in order of x. Of the points that
// fall in one column only the highest and the lowest stay, in the order they
// came; with `thin` false only a repeat of the last point is left out.
void AddPoint(std::vector<ChartPoint>* line, ChartPoint p, bool thin);

// Vertical bars that each run from a base to their value, gathered to be drawn
// at one go; with `thin`, one line per column that covers every bar in it.
class ColumnBars {
public:
    explicit ColumnBars(bool thin)
        : m_thin(thin)
    {
    }
    // A bar from (x, y1) to (x, y2), in order of x.
    void Add(int x, int y1, int y2);
    // Draws the bars in the canvas's current pen (a column's bottom to top).
    void Draw(Canvas& canvas) const { canvas.DrawSegments(m_lines); }

private:
    bool m_thin;
    std::vector<ChartSegment> m_lines;
};

} // namespace column_extremes
