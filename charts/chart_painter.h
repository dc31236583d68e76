#pragma once
// Paints a chart in a fixed order of passes: layout, title, grid, plot frame,
// value-axis ticks and labels, fill, curves, date labels, panes, text annotations,
// legend and markers. It draws what it is given; the view owns it all.

#include <functional>
#include <string>
#include <vector>

#include "charts/canvas.h"
#include "charts/chart_scaling.h"
#include "charts/chart_series.h"
#include "foundation/cdate.h"

struct AxisLabel;

class CChartPaneList;
class CPreferencesDlg;
class CChartLegend;
class CChartTextAnnotation;
class CDateValueMarker;
struct PnfAxisLevel;

// The view's drawing settings, as the settings page and the chart file leave them.
struct ChartAppearance {
    ChartColour m_backgroundColour = 0x0A0A0A;
    ChartColour m_axisTextColour = 0x888888;
    ChartColour m_titleTextColour = 0x00B400;
    ChartColour m_gridColour = 0x323232;
    ChartColour m_axisColour = 0x1E1E1E;
    ChartColour m_fillColour = 0xC08000;
    ChartFont m_axisFont;
    ChartFont m_titleFont;
    ChartFont m_legendFont;
    bool m_showGrid = true;
    bool m_fillUnderCurve = false;
    bool m_showKey = true;
    bool m_portfolioChart = false;
    // "NumXGridLines", or the days per division with "XGridEveryNDays".
    int m_numXGridLines = 10;
    int m_numYGridLines = 6;
    bool m_xGridEveryNDays = false;
    int m_gridDateFormat = 0; // non-zero: dates stacked on three lines of digits
    int m_priceCurveDrawType = kPriceBars;
    DateFormatSpecifier m_userDateFormat = DayFirstDateFormat;
    std::string m_chartTitle;
    int m_windowWidth = 0; // the view window's width, for the title's short form
    // The title's time of the latest data; null gives none.
    std::function<std::string(long)> formatTime;
    // Value labels of a portfolio value chart; null gives the plain number.
    std::function<std::string(double)> formatMoney;

    // Colours, fonts, grid and key settings from the program's settings.
    void ApplySettings(const CPreferencesDlg& settings);
};

// What a paint draws besides the curves; null members are left out.
struct ChartOverlays {
    CChartPaneList* panes = nullptr;
    CChartLegend* legend = nullptr;
    bool* legendPlaced = nullptr;
    std::vector<CChartTextAnnotation*> annotations;
    std::vector<CDateValueMarker*> markers;
    // Set: the next paint on screen lays the chart out as a portfolio value
    // chart (portfolio_chart_layout.h), places the key and clears it.
    bool* portfolioLayoutPending = nullptr;
};

class ChartPainter {
public:
    static constexpr int kTick = 6;
    static constexpr int kPaneGap = 6;

    ChartPainter(
        Canvas& canvas, ChartScaling& scaling, const ChartAppearance& look, const ChartSeries& series)
        : m_canvas(canvas)
        , m_s(scaling)
        , m_look(look)
        , m_series(series)
    {
    }

    // The whole chart; without a main curve nothing is drawn.
    void Paint(const ChartOverlays& overlays);

    void Layout(CChartPaneList* panes);
    // The grid counts of this paint, capped to what fits.
    void ComputeGridCounts();
    int GetValueLabelCount();
    int GetDateLabelCount();
    void DrawTitleLine();
    void DrawGrid();
    void DrawPlotFrame();
    void DrawValueAxis();
    void DrawValueLabels();
    void DrawDateAxis();
    void FillUnderCurve(const CPDCurve& curve, ChartColour colour);
    std::string TitleText();

    // The division dates of the grid, ticks and date labels.
    std::vector<double> DateDivisions() const;
    int m_numXGridLines = 0;
    int m_numYGridLines = 0;

private:
    bool IsPointAndFigureChart() const;
    // The labelled box levels of a point-and-figure main chart.
    std::vector<PnfAxisLevel> PointAndFigureLabelLevels();
    // A label's text left and right of the plot at its value's height.
    void DrawValueLabelPair(const AxisLabel& label);
    std::string FormattedDate(int weekday) const;

    Canvas& m_canvas;
    ChartScaling& m_s;
    const ChartAppearance& m_look;
    const ChartSeries& m_series;
};
