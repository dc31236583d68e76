#pragma once
// Draws the main chart's curves, each by its type: clipped lines, two-point lines,
// step lines, histograms, volume bars, buy and sell arrows, price bars and
// candlesticks.

#include "charts/canvas.h"
#include "charts/chart_scaling.h"
#include "charts/chart_series.h"

class CurvePainter {
public:
    CurvePainter(Canvas& canvas, const ChartScaling& scaling, const ChartSeries& series, int priceDrawType)
        : m_canvas(canvas)
        , m_s(scaling)
        , m_series(series)
        , m_priceDrawType(priceDrawType)
    {
    }

    // Every visible curve with its related chain; a related curve without a colour
    // takes its head's colour for good.
    void DrawCurves();
    void DrawCurve(const CPDCurve& curve, ChartColour colour, int style);

    void DrawClippedLine(const CPDCurve& curve, ChartColour colour, int style, bool typeRules);
    void DrawTwoPointLine(const CPDCurve& curve, ChartColour colour, int style);
    void DrawHistogram(const CPDCurve& curve);
    void DrawVolumeBars(const CPDCurve& curve);
    void DrawArrows(const CPDCurve& curve, bool up);
    // False when no day had all four prices (or the open, high or low curve is missing).
    bool DrawPriceBars(const CPDCurve& curve, ChartColour colour, bool candles);
    // Pixels per weekday.
    int DayWidth() const;

private:
    // Index of the first and last displayed point.
    void DisplayedRange(const CPDCurve& curve, int* i0, int* i1) const;
    // Whether the displayed points outnumber the plot's pixel columns.
    bool Thin(int i0, int i1) const;
    int X(double date) const { return static_cast<int>(m_s.DateToX(date)); }
    int Y(double value) const { return static_cast<int>(m_s.ValueToY(value)); }
    void Line(double d1, double v1, double d2, double v2);
    void ZeroLine();

    Canvas& m_canvas;
    const ChartScaling& m_s;
    const ChartSeries& m_series;
    int m_priceDrawType;
};
