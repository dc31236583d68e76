#pragma once
// Drawing, measuring and hit-testing the overlays of a chart's main plot: text
// annotations and date-value markers, and separating marker texts that overlap.

#include <vector>

#include "charts/canvas.h"
#include "charts/chart_scaling.h"
#include "charts/chart_text_annotation.h"
#include "charts/date_value_marker.h"

class CChartPaneList;

// Draws the annotation's lines in `colour` (the background colour erases it) in its
// own font or else the legend font, and keeps the drawn extent as its rectangle.
// With neither font nothing is drawn.
void DrawTextAnnotation(Canvas& canvas, CChartTextAnnotation& annotation, ChartColour colour,
    ChartColour background, const ChartFont* legendFont);
// The same rectangle without drawing.
void MeasureTextAnnotation(Canvas& canvas, CChartTextAnnotation& annotation, const ChartFont* legendFont);
// Index of the first annotation whose rectangle holds the point (edges included), or -1.
int HitTestTextAnnotation(const std::vector<CChartTextAnnotation*>& annotations, ChartPoint p);

// Where markers go: the main chart's scaling and the limits of overlay texts.
struct MarkerArea {
    const ChartScaling* scaling = nullptr;
    int rightLimit = 0; // client right edge less the plot's left margin
    int lowestPlotLine = 0; // moved markers stay above it
    const ChartFont* legendFont = nullptr; // marker texts need it
    ChartColour background = 0;
};
MarkerArea MarkerAreaOf(
    const ChartScaling& scaling, const ChartFont* legendFont, ChartColour background, bool hasPanes = false);

void DrawMarker(Canvas& canvas, const CDateValueMarker& marker, const MarkerArea& area);
// The cross's square grown to take in the text when it is shown.
ChartRect GetMarkerRect(Canvas& canvas, const CDateValueMarker& marker, const MarkerArea& area);
// Moves later markers up or down until no two rectangles overlap (at most 38 passes).
// True when any offset changed.
bool SeparateMarkerTexts(
    Canvas& canvas, const std::vector<CDateValueMarker*>& markers, const MarkerArea& area);

// A date range dragged from a to b, drawn over the cached chart: the line between
// them with an arrowhead at each end, and at both x a vertical line across the
// main plot and across every pane.
void DrawRangeDragMarker(Canvas& canvas, const ChartScaling& scaling, const CChartPaneList* panes,
    ChartPoint a, ChartPoint b, ChartColour colour);
