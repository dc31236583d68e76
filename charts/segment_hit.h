#pragma once
// Whether a click lies on a drawn segment of a curve: the rule the main chart and
// the indicator panes share.

#include "charts/canvas.h"

// Distance from p to the segment a-b: perpendicular when its foot lies strictly
// inside the segment, else to the nearer end.
double DistanceToSegment(ChartPoint p, ChartPoint a, ChartPoint b);
// A segment with an end above the client area, right of it or at or below its
// bottom is never hit; otherwise a hit is a distance of at most `tolerance`.
bool IsSegmentHit(ChartPoint p, ChartPoint a, ChartPoint b, int tolerance, const ChartRect& client);

// A straight line as the chart draws it: through its first two points in pixels,
// so straight on a log scale too.
struct PixelLine {
    double x0, y0, x1, y1;
};
// The line extended to the left and right edges of the box and cut at its top
// and bottom (a vertical line runs from top to bottom); false when it misses the box.
bool ExtendLineAcrossBox(const PixelLine& line, double left, double top, double right, double bottom,
    ChartPoint* a, ChartPoint* b);
