/*
 * Paints a whole chart: title, grid, frame, axes, curves, panes, annotations, legend and markers.
 * Paint runs the steps in a fixed order: the layout first measures labels and panes to size the
 * plot, the grid counts are then fitted to that size, and the drawing steps read both. The scaling
 * object turns dates and values into pixels throughout, so grid, ticks and labels meet at the same
 * places. The canvas keeps its font, colours and pen between calls, so a step sets what it needs
 * before it measures or draws. While the scroll thumb is tracked, the title, grid, frame, value
 * axis and legend are skipped to leave less to draw.
 */
#include "charts/chart_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "charts/axis_labels.h"
#include "charts/chart_legend.h"
#include "charts/chart_overlays.h"
#include "charts/chart_pane_list.h"
#include "charts/column_extremes.h"
#include "charts/curve_painter.h"
#include "charts/date_axis_texts.h"
#include "charts/point_and_figure_painter.h"
#include "charts/portfolio_chart_layout.h"
#include "foundation/round_to_int.h"
#include "shell/preferences_dlg.h"

namespace {
constexpr int kLegendInset = 20;
constexpr int kLegendTop = 50;
constexpr int kPainterDescriptionSize = 512;
constexpr int kDateTextSize = 16;

bool IsPointAndFigure(int type)
{
    return type == PDCT_POINT_AND_FIGURE;
}

// Box size of a point-and-figure chart without one of its own.
constexpr double kDefaultBoxSize = 3.0;
} // namespace

// Takes over colours, fonts, grid settings and formats from the preferences. The title text,
// window width and the choice to fill under the curve are not touched here, so they survive a
// change of preferences.
void ChartAppearance::ApplySettings(const CPreferencesDlg& p)
{
    m_backgroundColour = static_cast<ChartColour>(p.GetBackGroundColour());
    m_axisTextColour = static_cast<ChartColour>(p.GetAxisTextColour());
    m_titleTextColour = static_cast<ChartColour>(p.GetTitleTextColour());
    m_gridColour = static_cast<ChartColour>(p.GetGridColour());
    m_axisColour = static_cast<ChartColour>(p.GetAxisColour());
    m_fillColour = static_cast<ChartColour>(p.GetFillColour());
    m_axisFont = { p.GetFontSize(), p.GetFontName(), p.GetFontWeight(), p.GetFontItalic() != 0 };
    m_titleFont
        = { p.GetTitleFontSize(), p.GetTitleFontName(), p.GetTitleFontWeight(), p.GetTitleFontItalic() != 0 };
    m_legendFont
        = { p.GetKeyFontSize(), p.GetKeyFontName(), p.GetKeyFontWeight(), p.GetKeyFontItalic() != 0 };
    m_showGrid = p.GetShowGridLines() != 0;
    m_showKey = p.GetShowKey() != 0;
    m_numXGridLines = p.GetNumXGridLines();
    m_numYGridLines = p.GetNumYGridLines();
    m_xGridEveryNDays = p.GetXGridEveryNDays() != 0;
    m_gridDateFormat = p.GetGridDateFormat();
    m_priceCurveDrawType = p.GetPriceCurveDrawType();
    m_userDateFormat = p.GetUserDateOrder();
}

void ChartPainter::Paint(const ChartOverlays& o)
{
    const CPDCurve* main = m_series.MainCurve();
    // The helpers for value labels and point-and-figure levels use the main curve without checking
    // it, so they rely on this exit.
    if (!main)
        return;
    // Layout has to come before the grid counts, which are limited by the plot's height and width.
    Layout(o.panes);
    m_canvas.SetTextBackground(m_look.m_backgroundColour);
    // Needed during thumb tracking too, since the date axis and the panes are still drawn from
    // these counts.
    ComputeGridCounts();
    const bool tracking = m_s.m_thumbTracking;
    if (!tracking) {
        DrawTitleLine();
        if (m_look.m_showGrid)
            DrawGrid();
        DrawPlotFrame();
        DrawValueAxis();
        DrawValueLabels();
    }
    // The fill goes down before the curves so that their lines stay visible on top of it.
    if (m_look.m_fillUnderCurve && !tracking && !IsPointAndFigure(main->GetCurveType())
        && !m_look.m_portfolioChart)
        FillUnderCurve(*main, m_look.m_fillColour);
    CurvePainter(m_canvas, m_s, m_series, m_look.m_priceCurveDrawType).DrawCurves();
    if (main->GetCurveType() != PDCT_POINT_AND_FIGURE && main->GetCurveType() != PDCT_PF_MOVING_AVERAGE)
        DrawDateAxis();
    if (o.panes && o.panes->GetCount() > 0) {
        // The panes get the main plot's margins, date range and division count, so their dates
        // line up with those above.
        CChartPaneList::DrawSettings ps;
        ps.left = m_s.m_plotLeft;
        ps.rightMargin = m_s.m_plotRightMargin;
        ps.firstDate = m_s.m_startDate;
        ps.lastDate = m_s.m_endDate;
        ps.showGrid = m_look.m_showGrid;
        ps.dateGridCount = m_numXGridLines;
        ps.valueGridCount = m_numYGridLines;
        ps.gap = kPaneGap;
        ps.textColour = m_look.m_axisTextColour;
        ps.gridColour = m_look.m_gridColour;
        ps.frameColour = m_look.m_axisColour;
        ps.threeLineDates = m_look.m_gridDateFormat != 0;
        ps.thumbTracking = tracking;
        o.panes->Draw(m_canvas, ps);
    }
    // The source points at the legend font instead of copying it, so it must not outlive this
    // painter's appearance settings.
    CChartLegend::Source source;
    source.curves.assign(m_series.curves.begin(), m_series.curves.end());
    source.markers.assign(o.markers.begin(), o.markers.end());
    source.background = m_look.m_backgroundColour;
    source.font = &m_look.m_legendFont;
    source.viewWidth = m_look.m_windowWidth;
    const MarkerArea area = MarkerAreaOf(
        m_s, &m_look.m_legendFont, m_look.m_backgroundColour, o.panes && o.panes->GetCount() > 0);
    // Laid out once the window has its size: a chart opens tiny and is sized afterwards.
    const bool sized = area.lowestPlotLine > ChartScaling::kTopMargin && area.rightLimit > m_s.m_plotLeft;
    // The request stays pending while the window is too small, during tracking and in print, and
    // is cleared once the layout has run. This comes before the annotations, markers and legend
    // are drawn, so they appear at their new places in the same paint.
    if (o.portfolioLayoutPending && *o.portfolioLayoutPending && o.legend && sized && !tracking
        && !m_canvas.IsPrinting()) {
        LayOutPortfolioChart(
            m_canvas, area, o.markers, *o.legend, source, o.annotations.empty() ? nullptr : o.annotations.front());
        *o.portfolioLayoutPending = false;
        // Marks the legend as placed, or the default position further down would replace the one
        // just laid out.
        if (o.legendPlaced)
            *o.legendPlaced = true;
    }
    for (CChartTextAnnotation* a : o.annotations)
        DrawTextAnnotation(m_canvas, *a, a->GetColour(), m_look.m_backgroundColour, &m_look.m_legendFont);
    if (o.legend && m_look.m_showKey && !tracking) {
        // The default position is given once; after that the legend stays where it was put.
        // Without a flag to consult, its position is left alone.
        if (o.legendPlaced && !*o.legendPlaced) {
            o.legend->SetPosition(m_s.m_plotLeft + kLegendInset, kLegendTop);
            *o.legendPlaced = true;
        }
        // The left margin depends on label widths measured on the canvas in use, so a position
        // chosen on screen can fall left of the printed plot. The legend then moves to 20 units
        // inside the plot and keeps its y.
        if (m_canvas.IsPrinting() && o.legend->GetPosition().x < m_s.m_plotLeft)
            o.legend->SetPosition(m_s.m_plotLeft + kLegendInset, o.legend->GetPosition().y);
        o.legend->Draw(m_canvas, source);
    }
    for (const CDateValueMarker* m : o.markers)
        DrawMarker(m_canvas, *m, area);
}

// Works out the margins around the plot from the widths and heights of the labels in the axis
// font, then hands them to the scaling. It must run again when the font, the client rectangle, the
// value range or the panes change.
void ChartPainter::Layout(CChartPaneList* panes)
{
    m_canvas.SetFont(m_look.m_axisFont);
    // Measured for the most divisions the labels can have, so for the most decimals.
    int valueWidth = m_s.GetValueLabelWidth(
        m_canvas, AxisDecimals(m_s.m_valueMin, m_s.m_valueMax, m_look.m_numYGridLines));
    // Replaces the width measured above. Levels are whole numbers of boxes, so level 40 with a box
    // size of 2 is measured as the value 80.
    if (const CPDCurve* main = m_series.MainCurve(); main && IsPointAndFigure(main->GetCurveType())) {
        // The labels run over the columns' levels, whatever the plot.
        const PointAndFigureLayout levels(*main, {});
        const double box = PointAndFigureBoxSize(*main, 1.0);
        valueWidth = ChartScaling::ValueLabelWidth(m_canvas, static_cast<double>(levels.HighestLevel()) * box,
            static_cast<double>(levels.LowestLevel()) * box, 2);
    }
    int paneWidth = 0;
    int bottomMargin;
    if (panes) {
        // The panes need font, date form, gap and client rectangle before they are asked for label
        // width and bottom margin.
        panes->SetFont(m_look.m_axisFont);
        panes->SetThreeLineDates(m_look.m_gridDateFormat != 0);
        panes->SetGap(kPaneGap);
        panes->SetClientRect(m_s.m_clientRect);
        if (panes->GetCount() > 0)
            paneWidth = panes->GetMaxAxisLabelWidth(m_canvas);
        bottomMargin = panes->ComputeMainBottomMargin(m_canvas);
    } else {
        m_canvas.SetFont(m_look.m_axisFont);
        const int t = m_canvas.GetTextExtent("89").cy;
        // Stacked dates take three lines: with a text height of 12 the margin is 36 plus the gap,
        // against 12 plus the gap for dates on one line.
        bottomMargin = (m_look.m_gridDateFormat != 0 ? 3 * t : t) + kPaneGap;
    }
    m_s.Layout(m_s.m_clientRect, valueWidth, paneWidth, bottomMargin);
}

// The upper limit for value divisions: a plot 200 high with text 12 high gives 200 / 12 + 2 = 18.
// A font that measures zero gives 10, which avoids the division.
int ChartPainter::GetValueLabelCount()
{
    m_canvas.SetFont(m_look.m_axisFont);
    const int t = m_canvas.GetTextExtent("8").cy;
    return t == 0 ? 10 : m_s.m_plotHeight / t + 2;
}

// The upper limit for date divisions. A stacked date needs two digits and 2 pixels of space: with
// digits 7 wide that is 16, so a plot 400 wide takes 25. A narrow plot can give 0, which
// DateDivisions turns into one division.
int ChartPainter::GetDateLabelCount()
{
    m_canvas.SetFont(m_look.m_axisFont);
    const bool stacked = m_look.m_gridDateFormat != 0;
    const int w = m_canvas.GetTextExtent(stacked ? "8" : "SEP00").cx;
    const int a = stacked ? 2 * w + 2 : w + 2;
    return a == 0 ? 10 : m_s.m_plotWidth / a;
}

// Fits the wanted numbers of divisions to the plot. The results go into the painter's own counts,
// so the settings keep the user's numbers for the next, perhaps larger, plot.
void ChartPainter::ComputeGridCounts()
{
    m_numXGridLines = m_look.m_numXGridLines;
    m_numYGridLines = m_look.m_numYGridLines;
    // Days per division: 0 or less would divide by zero, so it counts as one day.
    if (m_look.m_xGridEveryNDays)
        m_numXGridLines = m_s.m_dayCount / std::max(1, m_numXGridLines);
    m_numYGridLines = std::min(m_numYGridLines, GetValueLabelCount());
    m_numXGridLines = std::min(m_numXGridLines, GetDateLabelCount());
}

std::vector<double> ChartPainter::DateDivisions() const
{
    const int days = m_s.m_endDate - m_s.m_startDate;
    int n = std::min(days, m_numXGridLines);
    if (n <= 0)
        n = 1;
    const double step = static_cast<double>(days) / n;
    std::vector<double> dates(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        dates[static_cast<size_t>(i)] = m_s.m_startDate + i * step;
    return dates;
}

bool ChartPainter::IsPointAndFigureChart() const
{
    const CPDCurve* main = m_series.MainCurve();
    return main && IsPointAndFigure(main->GetCurveType());
}

// Ticks and label texts both come from this list, so they stand at the same heights. The axis font
// is set first because the text height is passed on for choosing the levels. The main curve must
// exist.
std::vector<PnfAxisLevel> ChartPainter::PointAndFigureLabelLevels()
{
    const CPDCurve& main = *m_series.MainCurve();
    const PnfPlot plot = MainChartPnfPlot(m_s);
    m_canvas.SetFont(m_look.m_axisFont);
    return PointAndFigureAxisLevels(PointAndFigureLayout(main, plot), plot,
        PointAndFigureBoxSize(main, kDefaultBoxSize), m_canvas.GetTextExtent("8").cy);
}

void ChartPainter::DrawGrid()
{
    m_canvas.SetPen(m_look.m_gridColour, kPenDot, 1);
    const int xl = static_cast<int>(m_s.DateToX(m_s.m_startDate));
    const int xr = static_cast<int>(m_s.DateToX(m_s.m_endDate));
    // A point-and-figure chart gets horizontal lines from its column layout and no date lines.
    if (IsPointAndFigureChart()) {
        const PnfPlot plot = MainChartPnfPlot(m_s);
        std::vector<ChartSegment> lines;
        for (int y : PointAndFigureGridLines(PointAndFigureLayout(*m_series.MainCurve(), plot), plot))
            lines.push_back({ { m_s.m_plotLeft, y }, { m_s.PlotRight(), y } });
        m_canvas.DrawSegments(lines);
        return;
    }
    // The check guards the division; the date lines below are drawn either way. A range of 0 to
    // 100 in four divisions has lines at 0, 25, 50 and 75, with none at the maximum.
    if (m_numYGridLines > 0) {
        const double step = (m_s.m_valueMax - m_s.m_valueMin) / m_numYGridLines;
        for (int i = 0; i < m_numYGridLines; ++i) {
            const int y = static_cast<int>(m_s.ValueToY(m_s.m_valueMin + i * step));
            m_canvas.DrawLine(xl, y, xr, y);
        }
    }
    const int yb = static_cast<int>(m_s.ValueToY(m_s.m_valueMin));
    const int yt = static_cast<int>(m_s.ValueToY(m_s.m_valueMax));
    for (double d : DateDivisions()) {
        const int x = static_cast<int>(m_s.DateToX(d));
        m_canvas.DrawLine(x, yb, x, yt);
    }
}

void ChartPainter::DrawPlotFrame()
{
    m_canvas.SetPen(m_look.m_axisColour, kPenSolid, 1);
    const int xl = m_s.m_plotLeft, xr = m_s.PlotRight(), b = m_s.PlotBottom(), t = ChartScaling::kTopMargin;
    m_canvas.DrawPolyline({ { xl, t }, { xl, b }, { xr, b }, { xr, t }, { xl, t } });
}

void ChartPainter::DrawValueAxis()
{
    // Without value divisions no ticks are drawn, and that includes the date ticks at the end of
    // this method.
    if (m_numYGridLines <= 0)
        return;
    m_canvas.SetPen(m_look.m_axisTextColour, kPenSolid, 1);
    const int xl = static_cast<int>(m_s.DateToX(m_s.m_startDate));
    const int xr = static_cast<int>(m_s.DateToX(m_s.m_endDate));
    if (IsPointAndFigureChart()) {
        std::vector<ChartSegment> ticks;
        for (const PnfAxisLevel& level : PointAndFigureLabelLevels()) {
            ticks.push_back({ { xl, level.y }, { xl - kTick, level.y } });
            ticks.push_back({ { xr, level.y }, { xr + kTick, level.y } });
        }
        m_canvas.DrawSegments(ticks);
        return;
    }
    const double step = (m_s.m_valueMax - m_s.m_valueMin) / m_numYGridLines;
    std::vector<int> ys;
    for (int i = 0; i < m_numYGridLines; ++i)
        ys.push_back(static_cast<int>(m_s.ValueToY(m_s.m_valueMin + i * step)));
    // Unlike the grid, the ticks include the maximum, and further down the end date, so both ends
    // of each axis are marked.
    ys.push_back(static_cast<int>(m_s.ValueToY(m_s.m_valueMax)));
    std::vector<ChartSegment> ticks;
    for (int y : ys)
        ticks.push_back({ { xl, y }, { xl - kTick, y } });
    for (int y : ys)
        ticks.push_back({ { xr, y }, { xr + kTick, y } });
    const int b = static_cast<int>(m_s.ValueToY(m_s.m_valueMin));
    std::vector<double> dates = DateDivisions();
    // DateDivisions leaves the end date out, so it is added here.
    dates.push_back(m_s.m_endDate);
    for (double d : dates) {
        const int x = static_cast<int>(m_s.DateToX(d));
        ticks.push_back({ { x, b }, { x, b + kTick } });
    }
    m_canvas.DrawSegments(ticks);
}

// Draws one value at both sides of the plot, the left text ending and the right one starting a
// tick's length away from it. The text's bottom rests on the value's height, so it sits above the
// tick.
void ChartPainter::DrawValueLabelPair(const AxisLabel& label)
{
    const int y = static_cast<int>(m_s.ValueToY(label.value));
    // The money format is given the number read back from the label text, so it shows the value as
    // rounded for the axis, not the exact one.
    const std::string text = m_series.MainCurve()->GetCurveType() == PDCT_PORTFOLIO_VALUE && m_look.formatMoney
        ? m_look.formatMoney(std::atof(label.text.c_str()))
        : label.text;
    const ChartSize size = m_canvas.GetTextExtent(text);
    m_canvas.DrawText(text, static_cast<int>(m_s.DateToX(m_s.m_startDate)) - size.cx - kTick, y - size.cy);
    m_canvas.DrawText(text, static_cast<int>(m_s.DateToX(m_s.m_endDate)) + kTick, y - size.cy);
}

void ChartPainter::DrawValueLabels()
{
    m_canvas.SetFont(m_look.m_axisFont);
    m_canvas.SetTextColour(m_look.m_axisTextColour);
    m_canvas.SetTextBackground(m_look.m_backgroundColour);
    m_canvas.SetTransparentText(true);
    if (IsPointAndFigureChart()) {
        const int xl = m_s.m_plotLeft, xr = m_s.PlotRight();
        for (const PnfAxisLevel& level : PointAndFigureLabelLevels()) {
            const std::string text = FormatAxisValue(level.value);
            const ChartSize size = m_canvas.GetTextExtent(text);
            m_canvas.DrawText(text, xl - size.cx - kTick, level.y - size.cy);
            m_canvas.DrawText(text, xr + kTick, level.y - size.cy);
        }
        return;
    }
    const bool volume = m_series.MainCurve()->GetCurveType() == PDCT_VOLUME;
    for (const AxisLabel& label : ValueAxisLabels(
             m_s.m_valueMin, m_s.m_valueMax, m_numYGridLines, volume || m_s.m_valueMax >= 10.0, volume))
        DrawValueLabelPair(label);
}

std::string ChartPainter::FormattedDate(int weekday) const
{
    CDate date;
    date.FromIntValue(weekday);
    // The buffer starts zeroed, so the result is an empty string if nothing is written to it.
    char text[kDateTextSize] = {};
    date.GetFormattedDate(text, sizeof text, m_look.m_userDateFormat);
    return text;
}

void ChartPainter::DrawDateAxis()
{
    m_canvas.SetFont(m_look.m_axisFont);
    m_canvas.SetTextColour(m_look.m_axisTextColour);
    m_canvas.SetTextBackground(m_look.m_backgroundColour);
    m_canvas.SetTransparentText(true);
    const std::vector<double> divisions = DateDivisions();
    const int n = static_cast<int>(divisions.size());
    const bool stacked = m_look.m_gridDateFormat != 0;
    std::vector<ChartPoint> points;
    std::vector<int> weekdays;
    // One more round than there are divisions: the last takes the end date, so n divisions give n
    // + 1 labels.
    for (int i = 0; i <= n; ++i) {
        const double d = i < n ? divisions[static_cast<size_t>(i)] : m_s.m_endDate;
        ChartPoint p;
        m_s.DateValueToPoint(d, m_s.m_valueMin, &p);
        p.y += kTick;
        points.push_back(p);
        // Division dates are fractional and are rounded to a day. The last label names the day
        // that the scaling reads back from its own pixel.
        weekdays.push_back(i < n ? RoundToInt(d) : m_s.XToDate(p.x));
    }
    if (stacked) {
        const int w = m_canvas.GetTextExtent("89").cx;
        for (size_t i = 0; i < points.size(); ++i) {
            const std::string text = FormattedDate(weekdays[i]);
            // The pieces are cut at fixed positions, so a shorter text is skipped. From
            // "28/05/2006" they are "28", "05" and "06", written below one another.
            if (text.size() < 10)
                continue;
            const std::string pieces[3] = { text.substr(0, 2), text.substr(3, 2), text.substr(8, 2) };
            const int lineHeight = m_canvas.GetTextExtent(pieces[0]).cy;
            for (int k = 0; k < 3; ++k)
                m_canvas.DrawText(pieces[k], points[i].x - w, points[i].y + k * lineHeight);
        }
        return;
    }
    // The day is shown where every day has a label, or where month and year
    // alone would repeat (divisions within a month), if the longer texts fit.
    const bool everyDay = n == m_s.m_endDate - m_s.m_startDate;
    const int longWidth = m_canvas.GetTextExtent("28May06").cx;
    // The longer form must fit as a whole: 12 divisions at 45 pixels need 540, which fits a client
    // width of 600 but not one of 540, as the comparison is strict.
    const bool longForm
        = (everyDay || MonthAndYearRepeat(weekdays)) && n * longWidth < m_s.m_clientRect.Width();
    const int w = longForm ? longWidth : m_canvas.GetTextExtent("May06").cx;
    const std::vector<std::string> texts = DateAxisTexts(weekdays, longForm);
    // The texts run parallel to the points, and an empty one means no label there. Centring uses
    // the width of the sample text, so labels of other widths sit slightly off centre.
    for (size_t i = 0; i < points.size(); ++i)
        if (!texts[i].empty())
            m_canvas.DrawText(texts[i], points[i].x - w / 2, points[i].y);
}

// Builds the title from the main curve unless one has been set, which is returned as it is,
// whatever its length. The caller must have selected the title font, because the width check
// measures with the canvas's current font. An unnamed curve gives an empty title.
std::string ChartPainter::TitleText()
{
    if (!m_look.m_chartTitle.empty())
        return m_look.m_chartTitle;
    const CPDCurve* main = m_series.MainCurve();
    if (!main || !*main->GetName())
        return {};
    const char* name = main->GetName();
    const char* code = main->GetCode();
    const std::string first = FormattedDate(main->StartDateInt());
    const std::string last = FormattedDate(main->EndDateInt());
    const bool price = main->GetCurveType() == PDCT_PRICE;
    char text[1024];
    if (price) {
        const double latest = main->GetLatestPrice();
        // A curve of one point has no earlier day to change from.
        const int before = main->GetIntDateIndex(main->EndDateInt()) - 1;
        // A negative index gives a change of zero.
        const double change = before >= 0 ? latest - main->GetY(before) : 0.0;
        char changeText[64];
        // The plus sign is written by hand and the number is padded to five characters: 100
        // followed by 104.5 gives "(+4.50 )", a fall of the same size "(-4.50)".
        std::snprintf(changeText, sizeof changeText, change > 0 ? "(+%-5.2f)" : "(%-5.2f)", change);
        const std::string time = m_look.formatTime ? m_look.formatTime(main->GetLatestDataTime()) : "";
        if (*code)
            std::snprintf(text, sizeof text, "%s (code:%s), data range:%s to %s, latest %7.2f%s at %s", name,
                code, first.c_str(), last.c_str(), latest, changeText, time.c_str());
        else
            std::snprintf(text, sizeof text, "%s, data range:%s to %s, latest %7.2f%s at %s", name,
                first.c_str(), last.c_str(), latest, changeText, time.c_str());
    } else if (*code && *main->GetDescription()) {
        std::snprintf(text, sizeof text, "%s (code:%s) %s, data range:%s to %s", name, code,
            main->GetDescription(), first.c_str(), last.c_str());
    } else {
        std::snprintf(text, sizeof text, "%s, data range:%s to %s", name, first.c_str(), last.c_str());
    }
    std::string title = text;
    const int charWidth = m_canvas.GetTextExtent("8").cx;
    // The width is estimated from the digit "8": 90 characters of 7 pixels need 630, too much for
    // a window 600 wide. The shorter title drops the dates and, for prices, the latest value.
    if (m_look.m_windowWidth < static_cast<int>(title.size()) * charWidth) {
        if (price) {
            // Without a code the format has a single %s, and the extra argument is ignored.
            std::snprintf(text, sizeof text, *code ? "%s (code:%s)" : "%s", name, code);
        } else if (*code) {
            char shortDescription[kPainterDescriptionSize] = {};
            main->GetShortDescription(shortDescription, sizeof shortDescription);
            std::snprintf(text, sizeof text, "%s (code:%s) %s", name, code, shortDescription);
        } else {
            std::snprintf(text, sizeof text, "%s", name);
        }
        title = text;
    }
    return title;
}

void ChartPainter::DrawTitleLine()
{
    // The font is set before TitleText, which measures with it, and is still in place for drawing
    // the text just above the plot.
    m_canvas.SetFont(m_look.m_titleFont);
    const std::string title = TitleText();
    if (title.empty())
        return;
    m_canvas.SetTransparentText(true);
    m_canvas.SetTextBackground(m_look.m_backgroundColour);
    m_canvas.SetTextColour(m_look.m_titleTextColour);
    m_canvas.DrawText(title, m_s.m_plotLeft, ChartScaling::kTopMargin - m_canvas.GetTextExtent("8").cy);
}

void ChartPainter::FillUnderCurve(const CPDCurve& curve, ChartColour colour)
{
    if (curve.Size() == 0)
        return;
    int i0 = curve.GetIntDateIndex(m_s.m_startDate);
    int i1 = curve.GetIntDateIndex(m_s.m_endDate);
    // A negative index means the range's end has no point to start from, so the fill falls back to
    // the curve's first or last point.
    if (i0 < 0)
        i0 = 0;
    if (i1 < 0)
        i1 = curve.Size() - 1;
    // Thinning is decided from the number of points against the plot's width in pixels.
    const bool thin = column_extremes::Worthwhile(i1 - i0 + 1, m_s.m_plotWidth);
    std::vector<ChartPoint> points;
    for (int i = i0; i <= i1; ++i) {
        ChartPoint p;
        m_s.DateValueToPoint(curve.GetDateInt(i), curve.GetY(i), &p);
        column_extremes::AddPoint(&points, p, thin);
    }
    // A single point encloses no area.
    if (points.size() <= 1)
        return;
    const int b = m_s.PlotBottom();
    // The outline goes straight down from the last point and along the bottom to the plot's left
    // edge; the polygon closes itself from there to the first point.
    points.push_back({ points.back().x, b });
    points.push_back({ m_s.m_plotLeft, b });
    m_canvas.SetBrush(colour);
    m_canvas.DrawPolygon(points);
}
