#pragma once
// The one view of a chart window: display state (dates, values, colours, fonts,
// layout), the indicator panes and the legend it holds, and the operations the
// chart commands and the document's opening steps call. It draws through its window.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/docview.h>
#include <wx/weakref.h>

#include "charts/chart_legend.h"
#include "charts/chart_menus.h"
#include "charts/chart_painter.h"
#include "charts/chart_pane_list.h"
#include "charts/chart_scaling.h"
#include "charts/default_indicators.h"
#include "charts/dynamic_moving_average_dlg.h"
#include "charts/kelvane_doc.h"

class ChartEditCommands;
class ChartReportCommands;
class ChartMouseHandler;
class ChartWindow;
class DynamicMaSweep;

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
    // While busy the chart refuses to close and holds back outside repaints,
    // which it makes once it is free again.
    void SetBusy(bool busy);

    // The dynamic moving average: the command opens the control window (only
    // one), whose Start runs a sweep over this chart until it is kept or dropped.
    void OnDynamicMovingAverage();
    CDynamicMovingAverageDlg* GetDynamicAverageDlg() const { return m_dynamicAverageDlg.get(); }
    // Closes the control window without a word to this view.
    void CloseDynamicMovingAverageDlg();
    // False when another sweep runs or the chart gives no average.
    bool StartDynamicAverage(int delayMs);
    void StopDynamicAverage(bool keep);
    bool IsFileChart() const;
    bool IsEmptyChart() const { return m_isEmptyChart != 0; }
    void SetEmptyChart(bool empty) { m_isEmptyChart = empty ? 1 : 0; }
    bool IsPortfolioChart() const { return m_look.m_portfolioChart; }
    // A chart the portfolio manager drew: no averages, bands or indicators of its
    // own; its window's menus follow at once.
    void SetPortfolioChart(bool portfolio);
    // At its next paint on screen the chart is laid out as a portfolio value
    // chart: marker texts apart, the key at the bottom right, the summary above it.
    void LayOutAsPortfolioValueChart() { m_portfolioLayoutPending = true; }
    // The price database has volumes above zero for the main curve's security.
    bool HasVolumeData() const;
    // The price curve is drawn as bars or candlesticks (it has its open, high and low).
    bool IsBarChart() const;

    // Null when the chart has no title of its own; null or empty clears it.
    const char* GetChartTitle() const;
    void SetChartTitle(const char* text) { m_look.m_chartTitle = text ? text : ""; }
    bool GetShowKey() const { return m_look.m_showKey; }
    void SetShowKey(int show) { m_look.m_showKey = show != 0; }
    // The legend's place: the client position of its first text line.
    void SetLegendPosition(int x, int y);
    ChartPoint GetLegendPosition() const { return m_legend.GetPosition(); }
    bool IsLegendPlaced() const { return m_legendPlaced; }
    uint32_t GetBackgroundColour() const { return m_look.m_backgroundColour; }
    void SetBackgroundColour(uint32_t colour) { m_look.m_backgroundColour = colour; }
    int GetStartDate() const { return m_scaling.m_startDate; }
    int GetEndDate() const { return m_scaling.m_endDate; }
    bool GetLogScale() const { return m_scaling.m_logScale; }
    // Values at or below 0 never go on a logarithmic axis.
    void SetLogScale(bool on) { m_scaling.m_logScale = on && m_scaling.m_valueMin >= 0; }
    bool GetShowCurveTips() const { return m_showCurveTips != 0; }
    int GetPlotLeft() const { return m_scaling.m_plotLeft; }
    static int GetPlotTop() { return ChartScaling::kTopMargin; }
    // The client size of the chart window; without one, that of the last paint.
    wxSize GetClientSize() const;
    // The main chart's height as a percentage of the client height, as a chart
    // file keeps it; applied once the client height is known (0: no fixed height).
    void SetMainChartPercentage(int percent);
    // The lowest plot line: 10 pixels above the client bottom with panes, else the main plot's bottom.
    int GetChartsBottom() const;
    // Within the main plot, edges included.
    bool IsPointInMainPlot(ChartPoint p) const;
    std::vector<CChartTextAnnotation*> GetAnnotations() const;
    // The window's client height changed: a fixed main height keeps its share.
    void OnClientResized(int oldHeight, int newHeight);

    // Indicator panes. AddPaneCurve takes the curve (-1, and the caller keeps it,
    // for a curve no pane can show).
    int AddPaneCurve(CPDCurve* curve);
    CPDCurve* GetPaneCurve(int pane, int curve) const { return m_paneList.GetPaneCurve(pane, curve); }
    CChartPaneList& GetPaneList() { return m_paneList; }
    const CChartPaneList& GetPaneList() const { return m_paneList; }
    CChartLegend& GetLegend() { return m_legend; }
    ChartScaling& GetScaling() { return m_scaling; }
    const ChartScaling& GetScaling() const { return m_scaling; }
    ChartMouseHandler& GetMouse() { return *m_mouse; }
    ChartEditCommands& GetEditCommands() { return *m_edit; }
    ChartReportCommands& GetReportCommands() { return *m_reports; }
    const ChartAppearance& GetAppearance() const { return m_look; }

    // Indicator curves (kelvane_view_indicators.cpp). A pane indicator goes into a
    // new pane (its index, -1 when none was made) or, `separate`, into a chart
    // window of its own (-1).
    int CreatePaneIndicator(IndicatorId id, const IndicatorValues& values, bool separate);
    // The same for a curve made by the caller, which the view then owns (null
    // makes nothing); a replacement puts it in a pane's place.
    int AddPaneIndicatorCurve(CPDCurve* curve, bool separate);
    int ReplacePaneIndicatorCurve(int pane, CPDCurve* curve);
    // A curve over the price curve: replaces an equal one, else is appended
    // (its index; -1 when refused, and the caller keeps the curve).
    int AddCurveToMainChart(CPDCurve* curve);
    // Moving, centred and band averages and the best fit line over the whole curve.
    void AddMainChartIndicator(IndicatorId id, const IndicatorValues& values, bool separate);
    // The best fit line between two weekday numbers (0, 0: the whole curve).
    void AddBestFitLine(int startDate, int endDate, uint32_t colour);
    // Another security's price curve; its chart curve index or -1.
    int AddOtherSecurityCurve(const char* code, uint32_t colour, bool rebase);
    // Opens the curve as a new chart titled `title`; the new chart owns it, else it is freed.
    CKelvaneDoc* OpenCurveInSeparateChart(CPDCurve* curve, const char* title);
    int GetChartCurveCount() const;
    // Removes a curve over the price curve (never the main curve).
    void DeleteCurve(int index);
    // Point-and-figure columns of the main curve with a box size and reversal: a
    // new pane over the displayed dates (its index), or a new chart over all the
    // dates (-1); -1 too when they give no columns.
    int AddPointAndFigure(double boxSize, int reversal, bool separateChart, ChartColour colour);
    // The pane's columns made again over the displayed dates; returns the index.
    int ReplacePointAndFigurePane(int pane, double boxSize, int reversal, ChartColour colour);
    // After the displayed dates moved.
    void RebuildPointAndFigurePanes();
    // The main chart's column under the point in the last paint (or -1), its box in `box`.
    int HitTestPointAndFigure(ChartPoint p, int* box) const;
    // The tip of the point-and-figure box under the point, in a pane or the main
    // chart; empty off every box.
    std::vector<std::string> PointAndFigureTipAt(ChartPoint p) const;

    // Status-bar texts: the date and price of the main curve at client x (kept
    // within the plot), empty where it has no point; the displayed range.
    std::string DatePricePaneText(int x) const;
    std::string RangePaneText() const;

    // Copies the settings into the view.
    void ApplyPreferences();
    // Once, after the document was opened: dates, display name, title.
    void OnInitialUpdate();
    // The displayed dates become the main curve's whole range, and the scroll
    // bar and the range pane follow.
    void SetFullRange();
    void FitValueRangeToDisplayedDates();

    // Moving the displayed dates. Arrow keys: left and right scroll a day, up
    // narrows and down widens the dates by a day at each end. The wheel scrolls a
    // day per notch, or zooms with the left button down (towards the user widens);
    // it does nothing while a zoom band is dragged.
    void OnKeyDown(int keyCode);
    void OnMouseWheel(int rotation, bool leftButtonDown);
    // A request of the horizontal scroll bar (ChartScaling::ScrollCode).
    void OnHScroll(int code, int position);
    // After the displayed dates moved: the scroll bar, the range pane and the chart follow.
    void OnDisplayedDatesChanged();
    // Whether the displayed dates are the main curve's whole history (both ends
    // within 9 days of the curve's).
    bool IsShowingWholeRange() const;
    // After the price database changed: a chart of the database takes the new
    // prices and computes its indicators again; one that showed its whole
    // history shows the new whole history, a zoomed one keeps its dates. The
    // all-database average is made again from the whole database. File charts
    // stay as they are.
    void RefreshAfterDataUpdate();
    // After a market-breadth run: its curves on this chart are made again.
    void ReCreateHiLowsMarketCurves();
    void ReCreateAdvanceDeclineMarketCurves();
    // Widens (n > 0) or narrows the displayed dates at both ends.
    void ZoomBy(int n);
    void ZoomExtents();
    // The scroll bar stands for the main curve and its thumb for the displayed dates.
    void UpdateHorizontalScrollBar();

    void CloseChart();
    // Repaints the chart from the document.
    void Invalidate();
    // Repaints the overlays (selection, bands, wire) over the chart as it is.
    void RefreshOverlays();
    void DrawOverlays(Canvas& canvas);
    // Opens the add-text dialog for a new annotation at the point, once the
    // mouse event that asked for it is over.
    void RequestAddText(ChartPoint p);
    // A new annotation being typed, drawn over the chart until the document takes it.
    void SetLiveAnnotation(CChartTextAnnotation* annotation);

    bool OnCreate(wxDocument* doc, long flags) override;
    bool OnClose(bool deleteWindow) override;
    void OnDraw(wxDC* dc) override;
    // The whole chart on any canvas (a window, a bitmap, a recording in tests).
    void Paint(Canvas& canvas, const ChartRect& client);
    // The chart laid out on a page of its own size (a printed page); the view
    // keeps the layout of its last paint, which its clicks are measured against.
    void PaintPage(Canvas& canvas, const ChartRect& page);
    void OnUpdate(wxView* sender, wxObject* hint) override;
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;

    // Chart commands (kelvane_view_commands.cpp): the indicator range with the
    // display switches, the quick commands, the per-pane deletes, and their enabling.
    void OnIndicatorCommand(wxCommandEvent& event);
    void OnQuickIndicatorCommand(wxCommandEvent& event);
    void OnUpdateChartCommand(wxUpdateUIEvent& event);
    void OnDeletePaneIndicator(wxCommandEvent& event);
    // The right-click menu at a screen point, chosen by what is selected.
    void OnContextMenu(const wxPoint& screenPoint);
    // The right-click menu with each command's state as the chart answers it.
    wxMenu* MakeContextMenu(ChartContextMenu which) const;

    ChartWindow* GetChartWindow() const { return m_window; }
    // The window is going away before the view.
    void DetachWindow() { m_window = nullptr; }

private:
    void BindChartCommands();
    void MarkPanesChanged();
    // "Font...": the axis labels' font and colour from the font dialog; true when chosen.
    bool ChooseAxisFont();
    // "Specify Displayed Date Range": the dialog, then the dates it gives.
    void ChooseDisplayedDateRange();
    // Offers every curve, the main one included, the fresh base curve; true when any was replaced.
    bool ReCreateCurvesFromBase(const CPDCurve* base, int firstIndex);
    // Replaces each curve of the chart and its panes for which recreate gives a new
    // one; true when any was replaced.
    template <typename Recreate> bool ReplaceDatabaseCurves(Recreate recreate);
    template <typename Recreate> void ReCreateMarketCurves(Recreate recreate);
    // The chart's name in titles: the curve's name, with its description for an indicator.
    std::string DisplayName(const CPDCurve& curve) const;
    // The main chart's share of the height from the "MainChartProportion" setting,
    // unless a chart file gave one.
    void ApplyMainChartProportion();
    // The displayed dates go to their status pane.
    void ShowRangeInStatus() const;
    // Sets a pending main height from the client height of a paint.
    void ApplyPendingMainHeight(int clientHeight);
    // Lays the chart out for the client rectangle and draws it.
    void DrawChart(Canvas& canvas, const ChartRect& client, bool windowPaint);

    int m_isEmptyChart = 0;
    ChartScaling m_scaling;
    ChartAppearance m_look;
    uint32_t m_priceCurveColour = 0;
    CChartPaneList m_paneList;
    CChartLegend m_legend;
    bool m_legendPlaced = false;
    bool m_portfolioLayoutPending = false;
    // The main height to fix once the window has its real height (a window is
    // opened tiny and sized afterwards); null when none is waiting.
    std::function<int(int clientHeight)> m_pendingMainHeight;
    int m_mainCurveType = 0;
    std::unique_ptr<ChartMouseHandler> m_mouse;
    std::unique_ptr<ChartEditCommands> m_edit;
    std::unique_ptr<ChartReportCommands> m_reports;
    CChartTextAnnotation* m_liveAnnotation = nullptr;
    int m_showCurveTips = 1;
    int m_busy = 0;
    bool m_redrawPending = false;
    std::unique_ptr<DynamicMaSweep> m_sweep;
    wxWeakRef<CDynamicMovingAverageDlg> m_dynamicAverageDlg;
    ChartWindow* m_window = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CKelvaneView);
    wxDECLARE_NO_COPY_CLASS(CKelvaneView);
};
