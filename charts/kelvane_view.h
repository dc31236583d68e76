#pragma once
// The one view of a chart window: display state (dates, values, colours, fonts,
// selections), the indicator panes it holds, and the operations the chart
// commands and the document's opening steps call. It draws through its window.

#include <string>

#include <wx/docview.h>

#include "charts/kelvane_doc.h"

class ChartWindow;

class CKelvaneView : public wxView {
public:
    CKelvaneView();
    ~CKelvaneView() override;

    CKelvaneDoc* GetDocument() const;
    // Curve 0 of the document; null for an empty chart or a document without curves.
    CPDCurve* GetMainCurve() const;
    const char* GetMainCurveCode() const;
    const char* GetMainCurveName() const;
    int GetMainCurveType() const { return m_mainCurveType; }
    // Smallest index from 1 of a document curve equal to `curve`; 0 when none.
    int FindCurveIndex(const CPDCurve* curve) const;
    // The main curve's span in weekdays; 365 without one.
    int GetDisplayedDayCount() const;
    bool HasCurveOfType(int type) const;

    bool IsBusy() const { return m_busy != 0; }
    bool IsFileChart() const;
    bool IsEmptyChart() const { return m_isEmptyChart != 0; }
    void SetEmptyChart(bool empty) { m_isEmptyChart = empty ? 1 : 0; }
    bool IsPortfolioChart() const { return m_isPortfolioChart != 0; }

    // Null when the chart has no title of its own.
    const char* GetChartTitle() const { return m_chartTitle.empty() ? nullptr : m_chartTitle.c_str(); }
    void SetChartTitle(const char* text) { m_chartTitle = text ? text : ""; }
    bool GetShowKey() const { return m_showKey != 0; }
    void SetShowKey(int show) { m_showKey = show; }
    // The legend's place: the client position of its first text line.
    void SetLegendPosition(int x, int y);
    int GetLegendX() const { return m_legendX; }
    int GetLegendY() const { return m_legendY; }
    uint32_t GetBackgroundColour() const { return m_backgroundColour; }
    void SetBackgroundColour(uint32_t colour) { m_backgroundColour = colour; }
    int GetStartDate() const { return m_startDate; }
    int GetEndDate() const { return m_endDate; }
    bool GetLogScale() const { return m_logScale != 0; }
    int GetPlotLeft() const { return m_plotLeft; }
    static int GetPlotTop() { return 30; }
    // The client size of the chart window; (0, 0) without a window.
    wxSize GetClientSize() const;

    // Copies the settings into the view.
    void ApplyPreferences();
    // Once, after the document was opened: dates, display name, title.
    void OnInitialUpdate();
    void CloseChart();
    // Repaints the chart from the document.
    void Invalidate();

    bool OnCreate(wxDocument* doc, long flags) override;
    bool OnClose(bool deleteWindow) override;
    void OnDraw(wxDC* dc) override;
    void OnUpdate(wxView* sender, wxObject* hint) override;

    ChartWindow* GetChartWindow() const { return m_window; }
    // The window is going away before the view.
    void DetachWindow() { m_window = nullptr; }

private:
    // The chart's name in titles: the curve's name, with its description for an indicator.
    std::string DisplayName(const CPDCurve& curve) const;

    int m_isEmptyChart = 0;
    int m_plotLeft = 0;
    int m_startDate = 0;
    int m_endDate = 0;
    int m_logScale = 0;
    uint32_t m_priceCurveColour = 0;
    uint32_t m_backgroundColour = 0;
    uint32_t m_axisColour = 0xFF0000;
    uint32_t m_axisTextColour = 0x888888;
    uint32_t m_gridColour = 0x505050;
    uint32_t m_fillColour = 0x00FF00;
    uint32_t m_titleTextColour = 0x00FF00;
    int m_numXGridLines = 6;
    int m_numYGridLines = 6;
    int m_showGrid = 1;
    int m_showKey = 1;
    int m_gridDateFormat = 0;
    int m_mainCurveType = 0;
    int m_crossWireOn = 0;
    int m_showCurveTips = 1;
    int m_legendX = 0;
    int m_legendY = 0;
    int m_legendPlaced = 0;
    std::string m_chartTitle;
    int m_busy = 0;
    int m_isPortfolioChart = 0;
    ChartWindow* m_window = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CKelvaneView);
    wxDECLARE_NO_COPY_CLASS(CKelvaneView);
};
