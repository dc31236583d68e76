#pragma once
// One indicator pane under the main chart: its own value axis, grid, frame, labels,
// title and curves (which it owns), sharing the main chart's displayed dates.

#include <memory>
#include <vector>

#include "charts/canvas.h"
#include "charts/chart_series.h"
#include "charts/point_and_figure_painter.h"
#include "pricedata/cpdcurve.h"

// Where a pane lies and how it scales, as the pane list's last layout left it;
// its hit tests read it.
struct ChartPaneGeometry {
    int m_left = 0;
    int m_bottomOffset = 0;
    int m_width = 0;
    int m_height = 0;
    int m_firstDate = 0;
    int m_lastDate = 0;
    double m_minValue = 0.0;
    double m_maxValue = 0.0;
    int m_dateSpan = 0;
    double m_valueSpan = 0.0;
    int m_dateGridCount = 0;
    int m_valueGridCount = 0;
    ChartColour m_textColour = 0;
    ChartColour m_gridColour = 0;
    ChartColour m_backColour = 0;
    ChartColour m_frameColour = 0;
    ChartFont m_font;
    ChartRect m_clientRect;
    bool m_isTopPane = true;
    bool m_showGrid = false;
    int m_titleHeight = 0;
};

class CChartPane : private ChartPaneGeometry {
public:
    CChartPane() = default;
    CChartPane(const CChartPane&) = delete;
    CChartPane& operator=(const CChartPane&) = delete;

    // The layout, kept aside and put back around a paint of another size.
    const ChartPaneGeometry& Geometry() const { return *this; }
    void SetGeometry(const ChartPaneGeometry& geometry) { static_cast<ChartPaneGeometry&>(*this) = geometry; }

    // Takes the curve; false (the caller keeps it) for null or at most one point.
    bool AddCurve(CPDCurve* curve);
    // Stores a copy; the caller keeps its curve.
    bool AddCurveCopy(const CPDCurve* curve);
    // Frees the curve at `index` and puts `curve` there; null or a bad index is ignored.
    void ReplaceCurve(CPDCurve* curve, int index);
    CPDCurve* GetCurve(int index) const;
    CPDCurve* GetFirstCurve() const { return GetCurve(0); }
    int GetCurveCount() const { return static_cast<int>(m_curves.size()); }
    const char* GetDescription() const;
    int GetCurveType() const { return m_curveType; }

    // The area to repaint: the full client width from the title to the plot bottom.
    ChartRect GetRect() const;
    int GetPlotBottom() const { return m_clientRect.bottom - m_bottomOffset; }
    int GetPlotTop() const { return GetPlotBottom() - m_height; }
    // Within the plot, edges included, in the client rectangle of the last layout.
    bool ContainsPoint(ChartPoint p) const;
    // Index of the hit curve (the last of the pane's curves that is hit) or -1.
    int HitTestCurve(ChartPoint p, CPDCurve** hit) const;
    // Of a point-and-figure pane: the column under the point or -1, its box in `box`.
    int HitTestPointAndFigure(int curveIndex, ChartPoint p, int* box) const;
    bool IsPointAndFigure() const;
    int GetAxisLabelWidth(Canvas& canvas) const;
    // The frame in its colour, or (selected) in the complement of the background.
    void DrawFrame(Canvas& canvas, bool normal) const;
    void Draw(Canvas& canvas, bool thumbTracking);
    // Replaces every curve that `base` computes again; true when any was replaced.
    bool ReCreateFromBaseCurve(const CPDCurve* base);

    // Pixel position of a date and a value in the last layout.
    double DateToX(double date) const;
    double ValueToY(double value) const;
    int XToDate(int x) const;

    // Set by the pane list before each draw.
    void SetLeft(int left) { m_left = left; }
    void SetBottomOffset(int offset) { m_bottomOffset = offset; }
    void SetWidth(int width) { m_width = width; }
    void SetHeight(int height) { m_height = height; }
    void SetDates(int first, int last);
    void SetDateGridCount(int count) { m_dateGridCount = count == 0 ? 1 : count; }
    void SetValueGridCount(int count) { m_valueGridCount = count; }
    void SetColours(ChartColour text, ChartColour grid, ChartColour frame);
    void SetFont(const ChartFont& font) { m_font = font; }
    void SetClientRect(const ChartRect& r) { m_clientRect = r; }
    void SetTopPane(bool top) { m_isTopPane = top; }
    void SetShowGrid(bool show) { m_showGrid = show; }
    void SetTitleHeight(int height) { m_titleHeight = height; }

    int GetLeft() const { return m_left; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetBottomOffset() const { return m_bottomOffset; }
    double GetMinValue() const { return m_minValue; }
    double GetMaxValue() const { return m_maxValue; }
    double GetValueSpan() const { return m_valueSpan; }
    int GetValueGridCount() const { return m_valueGridCount; }
    bool IsTopPane() const { return m_isTopPane; }

private:
    PnfPlot PointAndFigurePlot() const;
    // Columns with their own box scale, or the note that the dates give none.
    void DrawPointAndFigure(Canvas& canvas, bool thumbTracking);
    void FitValueRange();
    void DrawGrid(Canvas& canvas) const;
    void DrawPaneFrame(Canvas& canvas, ChartColour colour) const;
    void DrawTicks(Canvas& canvas) const;
    void DrawValueLabels(Canvas& canvas) const;
    void DrawValueLabelPair(Canvas& canvas, double value, const char* text) const;
    void DrawTitle(Canvas& canvas) const;
    void DrawPaneCurve(Canvas& canvas, const CPDCurve& curve) const;
    void DrawBars(Canvas& canvas, const CPDCurve& curve, double base, bool dotAtBase) const;
    void DrawZeroLine(Canvas& canvas) const;
    // Index range of the displayed dates in a curve.
    void DisplayedRange(const CPDCurve& curve, int* i0, int* i1) const;
    int ClampX(double x) const;

    std::vector<PDCurvePtr> m_curves;
    int m_curveType = 0;
};
