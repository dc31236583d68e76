/*
 * Ties a chart document to its window: turns keys, wheel and scroll bar into changes of the
 * displayed dates, holds the look taken from the preferences, and draws the chart. Input changes
 * m_scaling, whose dates and values decide what is shown; the scroll bar, point-and-figure panes
 * and status text then follow, and an invalidation leads to a paint through DrawChart. Curves,
 * annotations and markers stay the document's and are fetched again for each paint. OnCreate makes
 * the window, OnInitialUpdate sets the first range, and OnClose detaches the window before its
 * frame goes.
 */
#include "charts/kelvane_view.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <wx/app.h>
#include <wx/dc.h>
#include <wx/docmdi.h>
#include <wx/wupdlock.h>

#include "charts/chart_command_ids.h"
#include "charts/chart_doc_name.h"
#include "charts/chart_edit_commands.h"
#include "charts/chart_report_commands.h"
#include "charts/chart_mouse_handler.h"
#include "charts/chart_notices.h"
#include "charts/chart_overlays.h"
#include "charts/chart_status_text.h"
#include "charts/chart_window.h"
#include "charts/child_frame.h"
#include "charts/curve_painter.h"
#include "charts/dynamic_ma_sweep.h"
#include "charts/wx_canvas.h"
#include "foundation/registry_helpers.h"
#include "shell/preferences_dlg.h"
#include "shell/settings_table.h"
#include "shell/shell_text_helpers.h"
#include "shell/shell_time_helpers.h"

wxIMPLEMENT_DYNAMIC_CLASS(CKelvaneView, wxView);

namespace {
// Wheel rotation of one notch.
constexpr int kWheelDelta = 120;
// The smallest chart window, in both directions, that shows a scroll bar.
constexpr int kScrolledWindowMinimum = 100;
} // namespace

CKelvaneView::CKelvaneView()
    : m_mouse(std::make_unique<ChartMouseHandler>(*this))
    , m_edit(std::make_unique<ChartEditCommands>(*this))
    , m_reports(std::make_unique<ChartReportCommands>(*this))
{
    m_edit->BindCommands();
    m_reports->BindCommands();
    m_look.formatTime = [](long seconds) {
        char text[32] = {};
        FormatTimeOrClose(seconds, text, sizeof text);
        return std::string(text);
    };
    m_look.formatMoney = [](double value) { return FormatMoneyValue(value); };
    BindChartCommands();
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnDynamicMovingAverage(); }, chartcmd::DynamicMovingAverage);
}

CKelvaneView::~CKelvaneView()
{
    // While every member is still whole: the sweep ends and its window goes.
    m_sweep.reset();
    CloseDynamicMovingAverageDlg();
    // The window can outlive the view and must not call back into it. After OnClose with
    // deleteWindow set, m_window is already null.
    if (m_window)
        m_window->DetachView();
}

CKelvaneDoc* CKelvaneView::GetDocument() const
{
    return wxDynamicCast(wxView::GetDocument(), CKelvaneDoc);
}

// An empty chart has no main curve here even if the document holds one at index 0, so painting and
// fitting skip it.
CPDCurve* CKelvaneView::GetMainCurve() const
{
    CKelvaneDoc* doc = GetDocument();
    return m_isEmptyChart || !doc ? nullptr : doc->GetCurve(0);
}

const char* CKelvaneView::GetMainCurveCode() const
{
    const CPDCurve* main = GetMainCurve();
    return main ? main->GetCode() : nullptr;
}

const char* CKelvaneView::GetMainCurveName() const
{
    const CPDCurve* main = GetMainCurve();
    return main ? main->GetName() : nullptr;
}

// The search starts at 1 and compares with the curve's own ==, not by address, so an equal copy is
// found too. 0 stands for no match, and also comes back for the main curve.
int CKelvaneView::FindCurveIndex(const CPDCurve* curve) const
{
    CKelvaneDoc* doc = GetDocument();
    if (!curve || !doc)
        return 0;
    for (int i = 1; i < doc->GetCurveCount(); ++i)
        if (const CPDCurve* c = doc->GetCurve(i); c && *c == *curve)
            return i;
    return 0;
}

int CKelvaneView::GetDisplayedDayCount() const
{
    const CPDCurve* main = GetMainCurve();
    return main ? main->GetXRange() : 365;
}

bool CKelvaneView::HasCurveOfType(int type) const
{
    CKelvaneDoc* doc = GetDocument();
    for (int i = 0; doc && i < doc->GetCurveCount(); ++i)
        if (const CPDCurve* c = doc->GetCurve(i); c && c->GetCurveType() == type)
            return true;
    return false;
}

// The setting alone is not enough: bars and candles need the aligned open, high and low, and with
// one of them missing the chart is not a bar chart.
bool CKelvaneView::IsBarChart() const
{
    const CKelvaneDoc* doc = GetDocument();
    const int type = m_look.m_priceCurveDrawType;
    return doc && (type == kPriceBars || type == kPriceCandles) && doc->GetOpenCurve() && doc->GetHighCurve()
        && doc->GetLowCurve();
}

int CKelvaneView::GetChartsBottom() const
{
    const int height = GetClientSize().y;
    return m_paneList.GetCount() > 0 ? height - CChartPaneList::kBottomOffset : height - m_scaling.m_plotBottomMargin;
}

// The left margin is used on the right side as well: with m_plotLeft 50 and a width of 800 the
// plot runs from 50 to 750.
bool CKelvaneView::IsPointInMainPlot(ChartPoint p) const
{
    const ChartRect plot { m_scaling.m_plotLeft, GetPlotTop(), GetClientSize().x - m_scaling.m_plotLeft,
        GetPlotTop() + m_scaling.m_plotHeight };
    return plot.Contains(p);
}

std::vector<CChartTextAnnotation*> CKelvaneView::GetAnnotations() const
{
    std::vector<CChartTextAnnotation*> annotations;
    CKelvaneDoc* doc = GetDocument();
    for (int i = 0; doc && i < doc->GetTextAnnotationCount(); ++i)
        annotations.push_back(doc->GetTextAnnotation(i));
    return annotations;
}

bool CKelvaneView::IsFileChart() const
{
    CKelvaneDoc* doc = GetDocument();
    return doc && doc->IsFileChart();
}

void CKelvaneView::SetLegendPosition(int x, int y)
{
    m_legend.SetPosition(x, y);
    m_legendPlaced = true;
}

// Points into m_look, so it holds only until the title changes. WriteChartFile turns the null for
// an empty title into a length of 0.
const char* CKelvaneView::GetChartTitle() const
{
    return m_look.m_chartTitle.empty() ? nullptr : m_look.m_chartTitle.c_str();
}

wxSize CKelvaneView::GetClientSize() const
{
    if (m_window)
        return m_window->GetClientSize();
    return { m_scaling.m_clientRect.Width(), m_scaling.m_clientRect.Height() };
}

// Only stores how to work out the height, since a chart being read may have no real window size
// yet; ApplyPendingMainHeight uses it at a window paint. 60 percent of a height of 500 gives 300,
// and the long long keeps the product from overflowing.
void CKelvaneView::SetMainChartPercentage(int percent)
{
    m_pendingMainHeight
        = [percent](int height) { return static_cast<int>(static_cast<long long>(percent) * height / 100); };
    Invalidate();
}

void CKelvaneView::OnClientResized(int oldHeight, int newHeight)
{
    m_paneList.KeepMainShareOnResize(oldHeight, newHeight);
    UpdateHorizontalScrollBar();
    Invalidate();
}

// A height too small leaves the function waiting for a later paint. Once used it is cleared, so
// later paints do not undo a height set since.
void CKelvaneView::ApplyPendingMainHeight(int clientHeight)
{
    // Below the top margin a share of the height would be negative.
    if (!m_pendingMainHeight || clientHeight <= GetPlotTop())
        return;
    m_paneList.SetFixedMainHeight(m_pendingMainHeight(clientHeight));
    m_pendingMainHeight = nullptr;
}

int CKelvaneView::AddPaneCurve(CPDCurve* curve)
{
    int index = m_paneList.AddPane(curve, false);
    if (index >= 0)
        Invalidate();
    return index;
}

namespace {

ChartFont FontSetting(int height, const char* face, int italic, int weight)
{
    ChartFont font;
    font.height = height;
    font.face = face;
    font.italic = italic != 0;
    font.weight = weight;
    return font;
}

} // namespace

void CKelvaneView::SetPortfolioChart(bool portfolio)
{
    m_look.m_portfolioChart = portfolio;
    if (auto* frame = wxDynamicCast(GetFrame(), CChildFrame))
        frame->UpdateChartMenuStates();
}

// Copies the settings into the look and the scaling, then fits the values and repaints. The draw
// type has to be set before the fit, which is handed it. The background colour and the legend's
// visibility are overwritten, so ReadChartFile calls this before it reads the file's own.
void CKelvaneView::ApplyPreferences()
{
    const CPreferencesDlg& s = thePreferences;
    m_look.m_backgroundColour = static_cast<uint32_t>(s.GetBackGroundColour());
    m_look.m_axisTextColour = static_cast<uint32_t>(s.GetAxisTextColour());
    m_look.m_titleTextColour = static_cast<uint32_t>(s.GetTitleTextColour());
    m_priceCurveColour = static_cast<uint32_t>(s.GetPriceCrvColour());
    m_look.m_gridColour = static_cast<uint32_t>(s.GetGridColour());
    m_look.m_axisColour = static_cast<uint32_t>(s.GetAxisColour());
    m_look.m_fillColour = static_cast<uint32_t>(s.GetFillColour());
    m_look.m_numXGridLines = s.GetNumXGridLines();
    m_look.m_xGridEveryNDays = s.GetXGridEveryNDays() != 0;
    m_look.m_numYGridLines = s.GetNumYGridLines();
    m_look.m_showGrid = s.GetShowGridLines() != 0;
    m_look.m_priceCurveDrawType = s.GetPriceCurveDrawType();
    m_look.m_userDateFormat = s.GetUserDateOrder();
    CPDCurve* main = GetMainCurve();
    if (main && !IsPortfolioChart() && main->GetCurveType() == PDCT_PRICE)
        main->SetColour(m_priceCurveColour, false);
    // The portfolio manager's charts sum values of many kinds, cash too: they keep a linear axis.
    m_scaling.m_logScale = s.GetLogScalePrice() && !IsPortfolioChart()
        && !(main && (main->HasNegativeY() || main->HasZeroY())) && !(main && m_scaling.m_valueMin < 0);
    m_look.m_axisFont = FontSetting(s.GetFontSize(), s.GetFontName(), s.GetFontItalic(), s.GetFontWeight());
    m_look.m_titleFont = FontSetting(
        s.GetTitleFontSize(), s.GetTitleFontName(), s.GetTitleFontItalic(), s.GetTitleFontWeight());
    m_look.m_legendFont
        = FontSetting(s.GetKeyFontSize(), s.GetKeyFontName(), s.GetKeyFontItalic(), s.GetKeyFontWeight());
    m_mouse->SetCrossWire(s.GetCursorType() != 0 && !m_isEmptyChart);
    m_look.m_gridDateFormat = s.GetGridDateFormat();
    m_paneList.SetThreeLineDates(m_look.m_gridDateFormat != 0);
    m_showCurveTips = s.GetShowCurveTips();
    m_look.m_showKey = s.GetShowKey() != 0;
    FitValueRangeToDisplayedDates();
    // The displayed dates in the status bar follow the date order too.
    ShowRangeInStatus();
    Invalidate();
}

std::string CKelvaneView::DatePricePaneText(int x) const
{
    const CPDCurve* main = GetMainCurve();
    if (!main)
        return "";
    int width = GetClientSize().x;
    // x is held inside the plot: with m_plotLeft 50 and a width of 800, 10 becomes 50 and 790
    // becomes 750. In a window narrower than both margins the left one wins.
    x = std::max(m_scaling.m_plotLeft, std::min(x, width - m_scaling.m_plotLeft));
    return ::DatePricePaneText(*main, m_scaling.XToDate(x), m_look.m_userDateFormat);
}

std::string CKelvaneView::RangePaneText() const
{
    return ::RangePaneText(m_scaling.m_startDate, m_scaling.m_endDate, m_look.m_userDateFormat);
}

void CKelvaneView::SetFullRange()
{
    CKelvaneDoc* doc = GetDocument();
    if (!doc)
        return;
    m_scaling.SetFullRange(doc->GetSeries(), m_look.m_priceCurveDrawType);
    OnDisplayedDatesChanged();
}

void CKelvaneView::FitValueRangeToDisplayedDates()
{
    CKelvaneDoc* doc = GetDocument();
    if (doc && GetMainCurve())
        m_scaling.FitValueRangeToDisplayedDates(doc->GetSeries(), m_look.m_priceCurveDrawType);
}

void CKelvaneView::OnKeyDown(int keyCode)
{
    m_mouse->HideCurveTip();
    switch (keyCode) {
    case WXK_BACK:
    case WXK_DELETE:
        m_edit->DeleteSelection(false);
        break;
    case WXK_LEFT:
        OnHScroll(ChartScaling::kLineUp, 0);
        break;
    case WXK_RIGHT:
        OnHScroll(ChartScaling::kLineDown, 0);
        break;
    case WXK_UP:
        ZoomBy(-1);
        break;
    case WXK_DOWN:
        ZoomBy(+1);
        break;
    case WXK_SPACE:
        // The space bar keeps the moving average a sweep shows.
        StopDynamicAverage(true);
        break;
    default:
        break;
    }
}

// Without the button each notch is one line of the scroll bar: a rotation of 240 is two. With the
// left button down a turn is one zoom step whatever its size, forward matching the Up key and
// backward the Down key.
void CKelvaneView::OnMouseWheel(int rotation, bool leftButtonDown)
{
    // A zoom of the band's dates, not of the wheel's, is under way.
    if (m_mouse->IsZoomDragging())
        return;
    m_mouse->HideCurveTip();
    if (leftButtonDown) {
        m_mouse->OnWheelWhileDragging();
        if (rotation != 0)
            ZoomBy(rotation < 0 ? +1 : -1);
        return;
    }
    const int code = rotation < 0 ? ChartScaling::kLineDown : ChartScaling::kLineUp;
    for (int notches = std::abs(rotation) / kWheelDelta; notches > 0; --notches)
        OnHScroll(code, 0);
}

void CKelvaneView::OnHScroll(int code, int position)
{
    CKelvaneDoc* doc = GetDocument();
    if (!doc)
        return;
    const int totalWidth = m_window ? m_window->GetScrollRange(wxHORIZONTAL) : 0;
    if (!m_scaling.Scroll(doc->GetSeries(), m_look.m_priceCurveDrawType, code, position, totalWidth))
        return;
    // The user still holds the thumb while it is tracked; setting the bar now would pull against
    // the drag.
    if (code != ChartScaling::kThumbTrack && code != ChartScaling::kEndScroll)
        UpdateHorizontalScrollBar();
    RebuildPointAndFigurePanes();
    ShowRangeInStatus();
    Invalidate();
}

void CKelvaneView::OnDisplayedDatesChanged()
{
    UpdateHorizontalScrollBar();
    RebuildPointAndFigurePanes();
    ShowRangeInStatus();
    Invalidate();
}

void CKelvaneView::ZoomBy(int n)
{
    CKelvaneDoc* doc = GetDocument();
    if (!doc || !m_scaling.ZoomBy(doc->GetSeries(), m_look.m_priceCurveDrawType, n))
        return;
    OnDisplayedDatesChanged();
}

void CKelvaneView::ShowRangeInStatus() const
{
    // The pane speaks of the chart in front: a chart behind it keeps quiet.
    const wxDocManager* manager = GetDocumentManager();
    const wxView* current = manager ? manager->GetCurrentView() : nullptr;
    if (!current || current == this)
        GetChartNotices().PaneText(ChartPane::Range, RangePaneText());
}

void CKelvaneView::OnActivateView(bool activate, wxView* activeView, wxView* deactiveView)
{
    m_mouse->OnActivate();
    // The panes speak of the chart in front: another chart's date and price go.
    // The manager makes this view the current one only after this call.
    if (activate) {
        // Called while the main window's tabs switch, before GTK has given the
        // new tab its size: a status text is painted at once, and would draw
        // the tabs unsized. The panes are painted with the window's next paint.
        wxWindowUpdateLocker paintLater;
        if (wxWindow* top = GetFrame() ? wxGetTopLevelParent(GetFrame()) : nullptr)
            paintLater.Lock(top);
        GetChartNotices().PaneText(ChartPane::DatePrice, "");
        // Sent straight to the pane: ShowRangeInStatus would still find the former chart current
        // and keep quiet.
        GetChartNotices().PaneText(ChartPane::Range, RangePaneText());
    }
    wxView::OnActivateView(activate, activeView, deactiveView);
}

void CKelvaneView::ZoomExtents()
{
    if (CKelvaneDoc* doc = GetDocument())
        m_scaling.ZoomExtents(doc->GetSeries(), m_look.m_priceCurveDrawType);
    OnDisplayedDatesChanged();
}

void CKelvaneView::UpdateHorizontalScrollBar()
{
    const CPDCurve* main = GetMainCurve();
    if (!m_window || !main)
        return;
    const wxSize size = GetClientSize();
    // ComputeScrollBar is given no size, so the scaling must hold the window's present one; it is
    // stored even when the window is too small for a bar.
    m_scaling.m_clientRect = ChartRect { 0, 0, size.x, size.y };
    // A window still at its first stand-in size (20 by 20) has no plot to
    // scroll, and GTK cannot lay a scroll bar out in it: the bar comes with
    // the window's real size.
    if (size.x < kScrolledWindowMinimum || size.y < kScrolledWindowMinimum)
        return;
    const ChartScaling::ScrollBarState bar = m_scaling.ComputeScrollBar(*main);
    // The thumb stands for the window's width: 800 of a total width of 3200 fills a quarter of the
    // bar.
    m_window->SetScrollbar(wxHORIZONTAL, bar.position, size.x, bar.totalWidth);
}

// A share read from a chart file is already waiting in m_pendingMainHeight and wins over the
// user's setting.
void CKelvaneView::ApplyMainChartProportion()
{
    if (m_pendingMainHeight)
        return;
    float proportion = 0.6f;
    GetRegValueFloat(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MainChartProportion", &proportion);
    m_pendingMainHeight
        = [proportion](int height) { return CChartPaneList::InitialFixedMainHeight(height, proportion); };
}

std::string CKelvaneView::DisplayName(const CPDCurve& curve) const
{
    std::string name = curve.GetName();
    // A price curve goes by its name alone; another curve named RSI with the description 14 days
    // becomes "RSI - 14 days".
    if (curve.GetCurveType() != PDCT_PRICE && curve.GetDescription()[0] != '\0')
        name += std::string(" - ") + curve.GetDescription();
    return name;
}

// The main curve's dates come first, then the settings, then the log scale corrections, which
// ApplyPreferences would overwrite. The values are fitted once the start date is final.
void CKelvaneView::OnInitialUpdate()
{
    ApplyMainChartProportion();
    CKelvaneDoc* doc = GetDocument();
    const CPDCurve* main = doc ? doc->GetCurve(0) : nullptr;
    if (!main) {
        Invalidate();
        return;
    }
    m_mainCurveType = main->GetCurveType();
    m_scaling.m_startDate = main->StartDateInt();
    m_scaling.m_endDate = main->EndDateInt();
    SetFullRange();
    // ReadChartFile has already applied the settings; doing it again would wipe out the background
    // read from the file.
    if (!IsFileChart())
        ApplyPreferences();
    if (!HasExtensionNoCase(doc->GetPathName(), ".cht")) {
        const char* title = GetChartTitle();
        doc->SetPathName(title ? title : DisplayName(*main), true);
    }
    // A logarithm has no value at zero or below, so such a curve needs a linear axis whatever the
    // setting; a volume curve gets one too.
    if (main->HasNegativeY() || main->HasZeroY() || m_mainCurveType == PDCT_VOLUME)
        m_scaling.m_logScale = false;
    if (thePreferences.GetOpenChartWithDefaultStartDate() && HasCurveOfType(PDCT_PRICE)) {
        CDate start = thePreferences.GetChartDefaultStartDate();
        int d = start.Valid() ? start.ToIntValue() : 0;
        // Only a date strictly inside the range is taken: one on or after the last date would
        // leave no span to show.
        if (d > m_scaling.m_startDate && d < m_scaling.m_endDate)
            m_scaling.m_startDate = d;
    }
    FitValueRangeToDisplayedDates();
    // The main curve was tested above; the fitted range is tested as well, since it is worked out
    // from the whole series.
    if (m_scaling.m_valueMin < 0)
        m_scaling.m_logScale = false;
    UpdateHorizontalScrollBar();
    ShowRangeInStatus();
    if (auto* frame = wxDynamicCast(GetFrame(), CChildFrame))
        frame->UpdateChartMenuStates();
    Invalidate();
}

void CKelvaneView::CloseChart()
{
    if (CKelvaneDoc* doc = GetDocument())
        doc->Close();
}

void CKelvaneView::Invalidate()
{
    if (m_window)
        m_window->InvalidateChart();
}

void CKelvaneView::RefreshOverlays()
{
    if (m_window)
        m_window->Refresh(false);
}

void CKelvaneView::DrawOverlays(Canvas& canvas)
{
    if (m_liveAnnotation)
        DrawTextAnnotation(canvas, *m_liveAnnotation, m_liveAnnotation->GetColour(), m_look.m_backgroundColour,
            &m_look.m_legendFont);
    m_mouse->DrawOverlays(canvas);
}

// The pointer is read at each overlay paint, so it has to be replaced or set to null before the
// annotation is deleted.
void CKelvaneView::SetLiveAnnotation(CChartTextAnnotation* annotation)
{
    m_liveAnnotation = annotation;
    RefreshOverlays();
}

void CKelvaneView::RequestAddText(ChartPoint p)
{
    // The dialog opens once the press is over; a chart closed meanwhile gets none.
    if (m_window)
        m_window->CallAfter([window = m_window, p] {
            // The window is captured and not the view, which may be closed by then: the view is
            // asked for again, and without one no dialog opens.
            if (CKelvaneView* view = window->GetView())
                view->GetEditCommands().AddTextAt(p);
        });
}

// Without a document frame as the top window the view still counts as created but has no window,
// so m_window has to be tested before use.
bool CKelvaneView::OnCreate(wxDocument* doc, long)
{
    auto* parent = wxTheApp ? wxDynamicCast(wxTheApp->GetTopWindow(), wxDocMDIParentFrame) : nullptr;
    if (!parent)
        return true;
    auto* frame = new CChildFrame(doc, this, parent);
    m_window = new ChartWindow(frame, this);
    SetFrame(frame);
    return true;
}

bool CKelvaneView::OnClose(bool deleteWindow)
{
    // The base class closes the document, which may refuse, for example when the user cancels the
    // save question; nothing has been torn down by then.
    if (!wxView::OnClose(deleteWindow))
        return false;
    Activate(false);
    if (deleteWindow && GetFrame()) {
        // The frame may be deleted only some time after Destroy, so the window lets go of the view
        // first.
        m_window->DetachView();
        m_window = nullptr;
        GetFrame()->Destroy();
        SetFrame(nullptr);
    }
    return true;
}

void CKelvaneView::OnUpdate(wxView*, wxObject*)
{
    // The price curve's drawing is one setting for every chart.
    m_look.m_priceCurveDrawType = thePreferences.GetPriceCurveDrawType();
    if (IsBusy())
        m_redrawPending = true;
    else
        Invalidate();
}

void CKelvaneView::OnDraw(wxDC* dc)
{
    const wxSize size = dc->GetSize();
    WxCanvas canvas(*dc);
    Paint(canvas, ChartRect { 0, 0, size.x, size.y });
}

// Window painting: unlike PaintPage it lets the pending main height take effect and leaves the new
// layout in the members.
void CKelvaneView::Paint(Canvas& canvas, const ChartRect& client)
{
    DrawChart(canvas, client, true);
}

// Drawing can write the page's layout into the view's members and the annotations' rectangles, so
// these are saved and put back for the window. A main chart 300 high in a window 500 high gets
// 1800 on a page of 3000.
void CKelvaneView::PaintPage(Canvas& canvas, const ChartRect& page)
{
    // Read before DrawChart, because without a window the size comes from the client rectangle
    // that DrawChart replaces.
    const int windowHeight = GetClientSize().y;
    const ChartScaling scaling = m_scaling;
    const CChartPaneList::Layout panes = m_paneList.SaveLayout();
    const CChartLegend legend = m_legend;
    const bool legendPlaced = m_legendPlaced;
    const int windowWidth = m_look.m_windowWidth;
    const std::vector<CChartTextAnnotation*> annotations = GetAnnotations();
    std::vector<ChartRect> annotationRects;
    for (const CChartTextAnnotation* a : annotations)
        annotationRects.push_back(a->GetRect());
    // The main chart keeps its share of the height.
    if (panes.fixedMainHeight > 0 && windowHeight > 0)
        m_paneList.SetFixedMainHeight(
            static_cast<int>(static_cast<long long>(panes.fixedMainHeight) * page.Height() / windowHeight));
    // The false keeps a main height still waiting for the window from being used up by the page.
    DrawChart(canvas, page, false);
    m_scaling = scaling;
    m_paneList.RestoreLayout(panes);
    m_legend = legend;
    m_legendPlaced = legendPlaced;
    m_look.m_windowWidth = windowWidth;
    for (size_t i = 0; i < annotations.size(); ++i)
        annotations[i]->SetRect(annotationRects[i]);
}

void CKelvaneView::DrawChart(Canvas& canvas, const ChartRect& client, bool windowPaint)
{
    // Paper keeps its own colour.
    if (!canvas.IsPrinting()) {
        canvas.SetPen(m_look.m_backgroundColour);
        canvas.SetBrush(m_look.m_backgroundColour);
        canvas.DrawRectangle(client);
    }
    CKelvaneDoc* doc = GetDocument();
    if (!doc || !GetMainCurve())
        return;
    // The painter is handed the scaling and the look but no size of its own, so both must hold the
    // client area before it runs.
    m_scaling.m_clientRect = client;
    m_look.m_windowWidth = client.Width();
    if (windowPaint)
        ApplyPendingMainHeight(client.Height());
    ChartSeries series = doc->GetSeries();
    ChartOverlays overlays;
    // Handed over by address, so a layout the painter works out stays in the view for later
    // paints.
    overlays.panes = &m_paneList;
    overlays.legend = &m_legend;
    overlays.legendPlaced = &m_legendPlaced;
    overlays.portfolioLayoutPending = &m_portfolioLayoutPending;
    for (int i = 0; i < doc->GetTextAnnotationCount(); ++i)
        overlays.annotations.push_back(doc->GetTextAnnotation(i));
    for (int i = 0; i < doc->GetMarkerCount(); ++i)
        overlays.markers.push_back(doc->GetMarker(i));
    ChartPainter(canvas, m_scaling, m_look, series).Paint(overlays);
    // The average of a running sweep comes from the sweep and not from the document, so it is
    // drawn by itself, over the finished chart.
    if (const CPDCurve* sweep = m_sweep ? m_sweep->GetCurrent() : nullptr)
        CurvePainter(canvas, m_scaling, series, m_look.m_priceCurveDrawType)
            .DrawCurve(*sweep, sweep->GetColour(), sweep->GetStyle());
}
