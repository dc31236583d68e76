/*
 * Works from the bottom right corner upwards: the key is measured and placed first, and the
 * summary is then stacked on the key's top edge, so the key's position must be set before the
 * summary's is worked out.
 */
#include "charts/portfolio_chart_layout.h"

#include "charts/chart_text_annotation.h"

void LayOutPortfolioChart(Canvas& canvas, const MarkerArea& area, const std::vector<CDateValueMarker*>& markers,
    CChartLegend& legend, const CChartLegend::Source& source, CChartTextAnnotation* summary)
{
    SeparateMarkerTexts(canvas, markers, area);
    int width = 0, height = 0;
    legend.Measure(canvas, source, &width, &height);
    // The box reaches kMargin beyond the text on every side.
    const int boxRight = area.rightLimit - kPortfolioKeyRightGap;
    const int boxBottom = area.lowestPlotLine - kPortfolioKeyBottomGap;
    legend.SetPosition(boxRight - CChartLegend::kMargin - width, boxBottom - CChartLegend::kMargin - height);
    if (summary == nullptr)
        return;
    const int keyTop = legend.GetPosition().y - CChartLegend::kMargin;
    MeasureTextAnnotation(canvas, *summary, area.legendFont);
    // With the key's top at 200 and a summary 30 high, the summary goes to y 160.
    const int summaryHeight = summary->GetRect().Height();
    summary->SetPosition({ legend.GetPosition().x, keyTop - kPortfolioSummaryGap - summaryHeight });
    // Measured again because the first measurement was taken at the old position.
    MeasureTextAnnotation(canvas, *summary, area.legendFont);
}
