#pragma once
// The indicator panes of a chart view, index 0 lowest: shares the client height
// between the main chart and the panes, draws the panes and answers hit tests.

#include <memory>
#include <vector>

#include "charts/chart_pane.h"

class CChartPaneList {
public:
    // What the view hands over before each draw.
    struct DrawSettings {
        int left = 0; // the main chart's left margin
        int rightMargin = 0;
        int firstDate = 0;
        int lastDate = 0;
        bool showGrid = false;
        int dateGridCount = 0;
        int valueGridCount = 0;
        int gap = 6;
        ChartColour textColour = 0;
        ChartColour gridColour = 0;
        ChartColour frameColour = 0;
        bool threeLineDates = true;
        bool thumbTracking = false;
    };

    // The main chart's plot starts this far below the client top.
    static constexpr int kTopMargin = 30;
    // Space under the lowest pane.
    static constexpr int kBottomOffset = 10;

    // -1 for null or at most one point (the caller keeps the curve); else the new
    // pane's index. With `copy` the pane holds a copy, otherwise it takes the curve.
    int AddPane(CPDCurve* curve, bool copy);
    // Out-of-range indexes are ignored. Removing the last pane drops the fixed main height.
    void RemovePane(int index);
    void RemoveAll();
    void ReplacePaneCurve(int index, CPDCurve* curve);

    int GetCount() const { return static_cast<int>(m_panes.size()); }
    CChartPane* GetPane(int index) const;
    bool GetPaneRect(int index, ChartRect* rect) const;
    CPDCurve* GetPaneCurve(int index, int curveIndex) const;
    int GetPaneCurveType(int index) const;
    const char* GetPaneDescription(int index) const;
    int GetPanePlotBottom(int index) const;
    int GetPanePlotTop(int index) const;

    int HitTestPane(ChartPoint p) const;
    // The pane index of the first pane with a hit, with the curve's index and the curve.
    int HitTestCurves(ChartPoint p, int* curveIndex, CPDCurve** curve) const;
    int HitTestPointAndFigure(int pane, int curveIndex, ChartPoint p, int* box) const;
    // Whether any pane shows point-and-figure columns.
    bool HasPointAndFigurePane() const;
    void DrawPaneFrame(Canvas& canvas, int index, bool normal) const;
    int GetMaxAxisLabelWidth(Canvas& canvas) const;

    void SetFont(const ChartFont& font);
    const ChartFont& GetFont() const { return m_font; }
    void SetClientRect(const ChartRect& r);
    void SetThreeLineDates(bool on) { m_threeLineDates = on; }
    void SetGap(int gap) { m_gap = gap; }
    void SetFixedMainHeight(int pixels) { m_fixedMainHeight = pixels; }
    // A fixed main height keeps its share of the client height when the window
    // is resized (half of it when the old height was 0).
    void KeepMainShareOnResize(int oldClientHeight, int newClientHeight);
    // The fixed main height a new view starts with for the "MainChartProportion"
    // setting; 0 (no fixed height) for a proportion outside 0.1 .. 0.9.
    static int InitialFixedMainHeight(int clientHeight, double proportion);
    int GetFixedMainHeight() const { return m_fixedMainHeight; }

    // Layout. Heights never go below 0, however small the window.
    int GetMainHeight(Canvas& canvas) const;
    int GetPaneHeight(Canvas& canvas) const;
    int ComputeMainBottomMargin(Canvas& canvas);
    int MeasureTitleHeight(Canvas& canvas);
    int GetMainBottomMargin() const { return m_mainBottomMargin; }

    // Lays the panes out from the bottom and draws them in index order.
    void Draw(Canvas& canvas, const DrawSettings& settings);

    // What a paint left for the hit tests, kept aside and put back around a
    // paint of another size.
    struct Layout {
        ChartRect clientRect;
        int gap = 0;
        ChartFont font;
        int mainBottomMargin = 0;
        int titleHeight = 0;
        bool threeLineDates = true;
        int fixedMainHeight = 0;
        std::vector<ChartPaneGeometry> panes;
    };
    Layout SaveLayout() const;
    // Panes added or removed since it was saved keep their own.
    void RestoreLayout(const Layout& layout);

    bool ReCreateFromBaseCurve(const CPDCurve* base);
    // Every point-and-figure pane computed again from `main` over the displayed
    // dates, with its box size, reversal and colour; a range without columns
    // leaves the pane an empty curve, which it shows as a note.
    void RebuildPointAndFigurePanes(const CPDCurve& main, int startDate, int endDate);

private:
    int TextHeight(Canvas& canvas) const;
    int DateLabelBand(Canvas& canvas) const;

    std::vector<std::unique_ptr<CChartPane>> m_panes;
    ChartRect m_clientRect;
    int m_gap = 0;
    ChartFont m_font;
    int m_mainBottomMargin = 0;
    int m_titleHeight = 6;
    bool m_threeLineDates = true;
    int m_fixedMainHeight = 0;
};
