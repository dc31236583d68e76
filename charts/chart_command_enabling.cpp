/*
 * Answers whether a chart command may be used, from the main curve's type and values, the dates in
 * view and whether the chart shows a portfolio. The id list is built once and shared by later
 * callers, while the rule is worked out afresh on each call and keeps no state. The list and the
 * rule are separate: an id without a case of its own falls to the default branch.
 */
#include "charts/chart_command_enabling.h"

#include <algorithm>

#include "charts/chart_command_ids.h"
#include "charts/indicator_commands.h"
#include "charts/kelvane_view.h"
#include "charts/market_breadth_commands.h"
#include "pricedata/pd_curve_type.h"

namespace {

// The quick commands that draw "using the current settings".
bool IsQuickIndicator(int id)
{
    using namespace chartcmd;
    // The two spans also take in numbers with no name, such as 33008, so a new id placed inside
    // them gets the quick rule at once. The quick market indicators, 32928 to 32937, lie just
    // below QuickCoppock at 32938 and stay outside.
    return id == QuickMovingAverage || id == QuickMovingAverage1 || id == QuickMovingAverage2
        || (id >= QuickCoppock && id <= QuickOBOS) || (id >= QuickPointAndFigure && id <= QuickWilliamsPercentR);
}

// The main curve has a value at or below zero, which a log scale cannot place.
bool MainCurveNotPositive(const CKelvaneView& view)
{
    const CPDCurve* main = view.GetMainCurve();
    // Without a main curve this is false, so LogScale stays available.
    return main && (main->HasNegativeY() || main->HasZeroY());
}

bool ShowingWholeCurve(const CKelvaneView& view)
{
    const CPDCurve* main = view.GetMainCurve();
    return main && view.GetStartDate() == main->StartDateInt() && view.GetEndDate() == main->EndDateInt();
}

} // namespace

const std::vector<int>& ChartCommandIds()
{
    static const std::vector<int> ids = [] {
        using namespace chartcmd;
        std::vector<int> all { Font, Grid, BackgroundColour, FillUnderCurve, LogScale, DrawLine, DrawCurve, AddText,
            DeleteAllIndicators, DeletePane, HideKey, ShowKey, ShowCurveTips, CrossWire, ZoomExtents,
            DisplayedDateRange, CloseChart, DynamicMovingAverage, GoldenCrosses, QuickGoldenCrosses,
            CurveProperties, CopyCurve, PasteCurve, CurveInSeparateChart, DisplayCurveData, ListCurveData,
            CurveRangeInformation, PaneInSeparateChart, DeleteText, ModifyText };
        all.insert(all.end(), IndicatorCommandIds().begin(), IndicatorCommandIds().end());
        all.insert(all.end(), MarketBreadthCommandIds().begin(), MarketBreadthCommandIds().end());
        // unique drops only neighbours that are equal, so the sort must come first.
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        return all;
    }();
    return ids;
}

bool IsChartCommandEnabled(const CKelvaneView& view, int commandId)
{
    using namespace chartcmd;
    const int type = view.GetMainCurveType();
    const bool pointAndFigure = type == PDCT_POINT_AND_FIGURE;
    const bool portfolio = view.IsPortfolioChart();
    switch (commandId) {
    case MovingAverage:
    case DynamicMovingAverage:
        return !portfolio;
    case DisplayedDateRange:
    case DrawLine:
    case OtherEquity:
        return !pointAndFigure;
    case BollingerBands:
    case PriceEnvelopeBands:
    case BestFitLine:
    case CentredAverage:
        return !pointAndFigure && !portfolio;
    case FillUnderCurve:
        return !pointAndFigure && type != PDCT_VOLUME && !portfolio;
    case LogScale:
        return !MainCurveNotPositive(view);
    case ZoomExtents:
        return !ShowingWholeCurve(view);
    case Volume:
        return view.HasVolumeData();
    default:
        // Stricter than some dialog commands: MovingAverage stays available on a point-and-figure
        // chart, QuickMovingAverage does not.
        return !IsQuickIndicator(commandId) || (!pointAndFigure && !portfolio);
    }
}
