/*
 * Does its geometry in doubles and rounds only at the end, when a distance meets the tolerance or
 * a cut line becomes pixels. The hit test rests on the distance function; extending a line is
 * separate and works on the line's own unrounded points.
 */
#include "charts/segment_hit.h"

#include <algorithm>
#include <cmath>

#include "foundation/round_to_int.h"

double DistanceToSegment(ChartPoint p, ChartPoint a, ChartPoint b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // A segment of zero length has no direction to divide by and is measured as a point below.
    if (len2 > 0.0) {
        // The foot of the perpendicular as a fraction of the way from a to b. For a (0,0), b
        // (10,0) and p (3,4) it is 0.3, and the distance is 40 / 10 = 4.
        const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
        if (t > 0.0 && t < 1.0)
            return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::sqrt(len2);
    }
    return std::min(std::hypot(p.x - a.x, p.y - a.y), std::hypot(p.x - b.x, p.y - b.y));
}

bool IsSegmentHit(ChartPoint p, ChartPoint a, ChartPoint b, int tolerance, const ChartRect& client)
{
    // The left side is not tested, so a segment that begins left of the client area can still be
    // hit.
    const auto outside
        = [&](ChartPoint q) { return q.y < 0 || q.x > client.Width() || q.y >= client.Height(); };
    if (outside(a) || outside(b))
        return false;
    return RoundToInt(DistanceToSegment(p, a, b)) <= tolerance;
}

bool ExtendLineAcrossBox(const PixelLine& line, double left, double top, double right, double bottom,
    ChartPoint* a, ChartPoint* b)
{
    double x0 = line.x0, y0 = top, x1 = line.x0, y1 = bottom;
    if (line.x1 != line.x0) {
        const double slope = (line.y1 - line.y0) / (line.x1 - line.x0);
        x0 = left;
        y0 = line.y0 + slope * (left - line.x0);
        x1 = right;
        y1 = line.y0 + slope * (right - line.x0);
    }
    // Only a vertical line can fail here, as any other has just been given the box's own left and
    // right edges.
    if (x0 < left || x0 > right)
        return false;
    // Cut where it passes the top or the bottom.
    const auto cutAt = [&](double level, double* x, double* y) {
        *x = x0 + (x1 - x0) * (level - y0) / (y1 - y0);
        *y = level;
    };
    // This also rules out a level line beyond the box, so cutAt never divides by a zero height.
    if ((y0 < top && y1 < top) || (y0 > bottom && y1 > bottom))
        return false;
    // The second cut starts from the first one's result, which lies on the same line. In a box
    // from 0 to 100 both ways, a line from (0,-50) to (100,150) is cut to (25,0) and then to
    // (75,100).
    for (double* y : { &y0, &y1 }) {
        double* x = y == &y0 ? &x0 : &x1;
        if (*y < top)
            cutAt(top, x, y);
        else if (*y > bottom)
            cutAt(bottom, x, y);
    }
    *a = { RoundToInt(x0), RoundToInt(y0) };
    *b = { RoundToInt(x1), RoundToInt(y1) };
    return true;
}
