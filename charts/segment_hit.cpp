#include "charts/segment_hit.h"

#include <algorithm>
#include <cmath>

#include "foundation/round_to_int.h"

double DistanceToSegment(ChartPoint p, ChartPoint a, ChartPoint b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 > 0.0) {
        const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
        if (t > 0.0 && t < 1.0)
            return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::sqrt(len2);
    }
    return std::min(std::hypot(p.x - a.x, p.y - a.y), std::hypot(p.x - b.x, p.y - b.y));
}

bool IsSegmentHit(ChartPoint p, ChartPoint a, ChartPoint b, int tolerance, const ChartRect& client)
{
    const auto outside
        = [&](ChartPoint q) { return q.y < 0 || q.x > client.Width() || q.y >= client.Height(); };
    if (outside(a) || outside(b))
        return false;
    return RoundToInt(DistanceToSegment(p, a, b)) <= tolerance;
}
