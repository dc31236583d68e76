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
