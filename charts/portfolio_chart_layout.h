#pragma once
// The layout a portfolio value chart gets when it first shows: its transaction
// markers' texts moved apart, the key at the bottom right of the plot, and the
// chart's summary text just above the key.

#include <vector>

#include "charts/canvas.h"
#include "charts/chart_legend.h"
#include "charts/chart_overlays.h"

class CChartTextAnnotation;
class CDateValueMarker;

// The key's box ends this far left of the markers' right limit and above the
// lowest plot line; the summary ends this far above the key.
constexpr int kPortfolioKeyRightGap = 5;
constexpr int kPortfolioKeyBottomGap = 10;
constexpr int kPortfolioSummaryGap = 10;

// Places the key (its position) and the summary (null: none) and moves the
// markers' texts apart, all on the canvas's text measures.
void LayOutPortfolioChart(Canvas& canvas, const MarkerArea& area, const std::vector<CDateValueMarker*>& markers,
    CChartLegend& legend, const CChartLegend::Source& source, CChartTextAnnotation* summary);
