#include "charts/column_extremes.h"

#include <algorithm>

namespace column_extremes {

void AddPoint(std::vector<ChartPoint>* line, ChartPoint p, bool thin)
{
    std::vector<ChartPoint>& v = *line;
    if (!v.empty() && v.back() == p)
        return;
    const size_t n = v.size();
    if (!thin || n == 0 || v[n - 1].x != p.x) {
        v.push_back(p);
        return;
    }
    // The column holds one point, or its two extremes in the order they came.
    if (n < 2 || v[n - 2].x != p.x) {
        v.push_back(p);
        return;
    }
    ChartPoint& earlier = v[n - 2];
    ChartPoint& later = v[n - 1];
    const int low = std::min(earlier.y, later.y), high = std::max(earlier.y, later.y);
    if (p.y >= low && p.y <= high)
        return;
    // p takes the place of the extreme it goes beyond; when that is the earlier
    // one, the later one moves up and p comes last.
    const bool beyondEarlier = p.y < low ? earlier.y == low : earlier.y == high;
    if (beyondEarlier)
        earlier = later;
    later = p;
}

void ColumnBars::Add(int x, int y1, int y2)
{
    if (!m_thin) {
        m_lines.push_back({ { x, y1 }, { x, y2 } });
        return;
    }
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (m_lines.empty() || m_lines.back().from.x != x) {
        m_lines.push_back({ { x, bottom }, { x, top } });
        return;
    }
    ChartSegment& column = m_lines.back();
    column.from.y = std::max(column.from.y, bottom);
    column.to.y = std::min(column.to.y, top);
}

} // namespace column_extremes
