#pragma once
// Colours for curves and markers the program adds to a chart: random, of a
// chosen lightness, never almost the same as the one given just before, and
// readable on the chart's background.

#include "charts/canvas.h"

// Kinds of colour: light components 50..254, mid 127..254, dark 0..127; any
// other kind takes 0..255. Colours are 0x00BBGGRR.
enum CurveColourKind { kLightCurveColour = 1, kMidCurveColour = 2, kDarkCurveColour = 3 };

// A packed value closer than 50 to the last colour has its components rotated.
int NextRandomCurveColour(int kind);

// How far apart two colours stand in lightness, as the eye sees it: the ratio
// of their relative luminances, each plus 0.05; 1 for one lightness, 21 for
// black and white.
double ContrastRatio(ChartColour a, ChartColour b);

// The least contrast with its background a thin curve or its key text needs to read.
inline constexpr double kMinCurveContrast = 3.0;

// The colour when it reads on the background; else the first colour on the
// way from it to white or black (whichever stands further from the
// background) that does, so it keeps as much of its hue as it can.
ChartColour ReadableOn(ChartColour colour, ChartColour background);

// The colour of a curve or marker added to a chart: NextRandomCurveColour of
// the kind, readable on the charts' background colour setting.
ChartColour NextChartCurveColour(int kind);
