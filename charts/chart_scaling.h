#pragma once
// The main chart's mapping of (date, value) onto the plot rectangle: the layout in
// pixels, the value axis (linear or logarithmic), the transforms both ways, fitting
// the values to the curves and moving the displayed dates (zoom, scroll, snap).
// Dates are weekday numbers, so weekends take no room.

#include "charts/canvas.h"
#include "charts/chart_series.h"

// Price drawing styles of the "PriceCurveDrawType" setting.
enum PriceCurveDrawType { kPriceBars = 0, kPriceCandles = 1 };

class ChartScaling {
public:
    // The plot's top edge.
    static constexpr int kTopMargin = 30;
    static constexpr double kNoMinimum = 10000000.0;
    static constexpr double kNoMaximum = -10000000.0;

    // Scroll-bar request codes.
    enum ScrollCode {
        kLineUp = 0,
        kLineDown = 1,
        kPageUp = 2,
        kPageDown = 3,
        kThumbTrack = 5,
        kEndScroll = 8
    };
    struct ScrollBarState {
        int totalWidth = 0; // the whole main curve, in pixels
        int position = 0; // the displayed start
    };

    // Margins and plot size for a client rectangle, the widest value label of the
    // main chart and of the panes, and the space under the plot.
    void Layout(const ChartRect& client, int valueLabelWidth, int paneLabelWidth, int bottomMargin);
    // Pixels left of the plot for the value labels with that many decimals, in the
    // canvas's current font.
    int GetValueLabelWidth(Canvas& canvas, int decimals) const;
    // The same for labels running from min to max.
    static int ValueLabelWidth(Canvas& canvas, double max, double min, int decimals);

    double ValueToAxis(double v) const;
    // Unrounded pixel coordinates; drawing truncates them.
    double DateToX(double date) const;
    double ValueToY(double value) const;
    // The point rounded half away from zero; returns its y.
    int DateValueToPoint(double date, double value, ChartPoint* point) const;
    int XToDate(int x) const;
    double YToValue(int y) const;
    int PlotRight() const { return m_plotLeft + m_plotWidth; }
    int PlotBottom() const { return m_clientRect.Height() - m_plotBottomMargin; }
    // Date and value both within the displayed rectangle, edges included.
    bool IsInside(double date, double value) const;

    void SetValueMin(double v);
    void ComputeValueRange(const ChartSeries& series, int priceDrawType, double* min, double* max) const;
    void FitValueRangeToDisplayedDates(const ChartSeries& series, int priceDrawType);
    // The main curve's whole dates and every curve's whole value range, with the
    // open, high and low of its days where prices are drawn as bars or candles.
    void SetFullRange(const ChartSeries& series, int priceDrawType);
    // Moves a date without data by `step` to the nearest date with data (at most 8 steps).
    void SnapToDataDate(const CPDCurve* main, int* date, int step) const;
    // Widens (n > 0) or narrows the displayed dates at both ends; false when nothing changed.
    bool ZoomBy(const ChartSeries& series, int priceDrawType, int n);
    void ZoomExtents(const ChartSeries& series, int priceDrawType);
    // After an update moved the main curve's last day from `oldLast`: a view
    // that ended on the old last day ends on the new one, as wide as before;
    // one that ended earlier keeps its dates.
    void FollowLastDay(const CPDCurve& main, int oldLast);
    ScrollBarState ComputeScrollBar(const CPDCurve& main) const;
    // One scroll-bar request; false when it changed nothing.
    bool Scroll(const ChartSeries& series, int priceDrawType, int code, int position, int totalWidth);
    static bool IsValidMainChartProportion(double p) { return p > 0.1 && p < 0.9; }

    // The segment's ends moved to where it crosses the displayed rectangle's edges;
    // 1 when it crosses any edge.
    int ClipSegmentToPlot(double x1, double y1, double x2, double y2, double out[4]) const;
    static void IntersectWithHorizontal(
        double x1, double y1, double x2, double y2, double level, double* x, double* y);

    int m_startDate = 0;
    int m_endDate = 0;
    int m_dayCount = 1;
    double m_valueMin = 0.0;
    double m_valueMax = 1.0;
    double m_valueSpan = 1.0;
    bool m_logScale = false;
    ChartRect m_clientRect;
    int m_plotLeft = 0;
    int m_plotRightMargin = 0;
    int m_plotWidth = 0;
    int m_plotHeight = 0;
    int m_plotBottomMargin = 0;
    bool m_thumbTracking = false;

private:
    // Takes the opens, highs and lows dated from..to into lo and hi when prices are
    // drawn as bars or candles; false when none was taken.
    static bool TakeInPriceBars(
        const ChartSeries& series, int priceDrawType, int from, int to, double* lo, double* hi);
    void UpdateSpans();
    void ClampAndSnapScrolledDates(const CPDCurve& main, int span, int step);
};
