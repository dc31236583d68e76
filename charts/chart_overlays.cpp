/*
 * Places, draws and measures the texts and markers that lie over a chart, and moves marker texts
 * apart. Drawing and measuring share the same placement helpers, so a rectangle used for hit tests
 * or separation follows what is drawn. Annotations keep their rectangle from the last layout,
 * while marker rectangles are worked out anew from date, value and text offset on each request.
 * Separation works by changing those offsets, so it has to run before the markers are drawn.
 */
#include "charts/chart_overlays.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "charts/chart_pane_list.h"
#include "charts/multi_line_text.h"

namespace {
constexpr int kCrossHalf = 10;
constexpr int kCrossLowestCentre = 40;
constexpr int kSeparationPasses = 38;
constexpr int kJump = 101;
constexpr int kPaneBottomOffset = 10;
constexpr double kArrowArm = 10.0;
constexpr double kArrowSpread = 30.0 * 3.14159265358979323846 / 180.0;

// Two arms at `tip`, pointing away from `from`.
void DrawArrowhead(Canvas& canvas, ChartPoint from, ChartPoint tip)
{
    // A range of no length has no direction for the arms to follow.
    if (from == tip)
        return;
    // The angle runs from the tip back towards `from`, and the arms open 30 degrees to either side
    // of it. From (0,0) to a tip at (100,0) it is 180 degrees, so the arms end at (91,5) and
    // (91,-5).
    const double back = std::atan2(from.y - tip.y, from.x - tip.x);
    for (double side : { -kArrowSpread, kArrowSpread }) {
        const double angle = back + side;
        canvas.DrawLine(tip.x, tip.y, tip.x + static_cast<int>(std::lround(kArrowArm * std::cos(angle))),
            tip.y + static_cast<int>(std::lround(kArrowArm * std::sin(angle))));
    }
}

void DrawRangeEdge(Canvas& canvas, const ChartScaling& s, const CChartPaneList* panes, int x)
{
    canvas.DrawLine(x, ChartScaling::kTopMargin, x, s.PlotBottom());
    for (int i = 0; panes && i < panes->GetCount(); ++i)
        canvas.DrawLine(x, panes->GetPanePlotTop(i), x, panes->GetPanePlotBottom(i));
}

// Lays the lines out from the annotation's position, drawing them when asked.
void LayOutAnnotation(Canvas& canvas, CChartTextAnnotation& a, const ChartFont* legendFont, bool draw)
{
    // Without a font the function leaves before SetRect, so the annotation keeps its former
    // rectangle.
    const ChartFont* font = a.GetFont() ? a.GetFont() : legendFont;
    if (!font)
        return;
    canvas.SetFont(*font);
    const ChartPoint pos = a.GetPosition();
    int lineHeight = canvas.GetTextExtent("8").cy;
    int y = pos.y;
    int widest = 0;
    CMultiLineText lines(a.GetText());
    for (int i = 0; i < lines.GetLineCount(); ++i) {
        int length = 0;
        const char* start = lines.GetLine(i, &length);
        const std::string line(start, static_cast<size_t>(length));
        if (draw && !line.empty())
            canvas.DrawText(line, pos.x, y);
        // The step down uses the height known before this line is measured: that of "8" after the
        // first line, then that of the latest line with text. An empty line therefore still takes
        // up room.
        y += lineHeight;
        if (!line.empty()) {
            const ChartSize size = canvas.GetTextExtent(line);
            lineHeight = size.cy;
            widest = std::max(widest, size.cx);
        }
    }
    a.SetRect({ pos.x, pos.y, pos.x + widest, y });
}

// The marker's point with its offset, kept under the plot's top margin.
ChartPoint MarkerPoint(const CDateValueMarker& m, const MarkerArea& area)
{
    ChartPoint p;
    area.scaling->DateValueToPoint(m.GetDate().ToIntValue(), m.GetValue(), &p);
    p.y += m.GetTextOffset();
    // The check comes after the offset is added, so no offset can lift the cross into the top
    // margin. A cross caught here is centred at y 40 and spans 30 to 50.
    if (p.y - kCrossHalf <= ChartScaling::kTopMargin)
        p.y = kCrossLowestCentre;
    return p;
}

struct MarkerText {
    std::string text;
    ChartPoint at; // where its bottom-left sits
    ChartSize size;
};

// Where the marker's text goes: left of the cross when it would pass the right
// limit, and never above the plot's top margin.
bool PlaceMarkerText(
    Canvas& canvas, const CDateValueMarker& m, const MarkerArea& area, ChartPoint p, MarkerText* out)
{
    if (!m.GetShowText() || !m.GetText() || !area.legendFont)
        return false;
    canvas.SetFont(*area.legendFont);
    const ChartSize eight = canvas.GetTextExtent("8");
    out->text = m.GetText();
    const int length = static_cast<int>(out->text.size());
    // The width is estimated as characters times the width of "8". Ten characters of 7 pixels at x
    // 450 would reach 520; with a limit of 500 the text starts at 380 instead. The point is a
    // copy, so the cross stays where it is.
    if (p.x + length * eight.cx > area.rightLimit)
        p.x -= length * eight.cx;
    // The y is the text's bottom, so the top is found by taking off one text height.
    if (p.y - eight.cy < ChartScaling::kTopMargin)
        p.y = ChartScaling::kTopMargin + eight.cy;
    out->at = p;
    out->size = canvas.GetTextExtent(out->text);
    return true;
}

bool Overlap(const ChartRect& a, const ChartRect& b)
{
    // Rectangles that merely share an edge count as overlapping, which is why separation moves a
    // marker at least one pixel further.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}
} // namespace

void DrawTextAnnotation(Canvas& canvas, CChartTextAnnotation& annotation, ChartColour colour,
    ChartColour background, const ChartFont* legendFont)
{
    canvas.SetTextColour(colour);
    canvas.SetTextBackground(background);
    canvas.SetTransparentText(true);
    LayOutAnnotation(canvas, annotation, legendFont, true);
}

void MeasureTextAnnotation(Canvas& canvas, CChartTextAnnotation& annotation, const ChartFont* legendFont)
{
    LayOutAnnotation(canvas, annotation, legendFont, false);
}

int HitTestTextAnnotation(const std::vector<CChartTextAnnotation*>& annotations, ChartPoint p)
{
    for (size_t i = 0; i < annotations.size(); ++i)
        if (annotations[i] && annotations[i]->GetRect().Contains(p))
            return static_cast<int>(i);
    return -1;
}

MarkerArea MarkerAreaOf(
    const ChartScaling& scaling, const ChartFont* legendFont, ChartColour background, bool hasPanes)
{
    MarkerArea area;
    area.scaling = &scaling;
    area.rightLimit = scaling.m_clientRect.right - scaling.m_plotLeft;
    // With panes below, markers may move down over them to 10 pixels above the client bottom;
    // otherwise the main plot's bottom is the limit.
    area.lowestPlotLine = hasPanes ? scaling.m_clientRect.bottom - kPaneBottomOffset : scaling.PlotBottom();
    area.legendFont = legendFont;
    area.background = background;
    return area;
}

void DrawMarker(Canvas& canvas, const CDateValueMarker& marker, const MarkerArea& area)
{
    const ChartPoint p = MarkerPoint(marker, area);
    canvas.SetPen(marker.GetColour(), kPenSolid, 1);
    // Outside the plot's width the cross is left out, but the text below is still placed and
    // drawn.
    if (p.x >= area.scaling->m_plotLeft && p.x <= area.rightLimit) {
        canvas.DrawLine(p.x - kCrossHalf, p.y, p.x + kCrossHalf, p.y);
        canvas.DrawLine(p.x, p.y + kCrossHalf, p.x, p.y - kCrossHalf);
    }
    MarkerText text;
    if (!PlaceMarkerText(canvas, marker, area, p, &text))
        return;
    canvas.SetTextColour(marker.GetColour());
    canvas.SetTextBackground(area.background);
    // On screen the text is opaque and covers the chart behind it; in print it is transparent.
    canvas.SetTransparentText(canvas.IsPrinting());
    canvas.DrawText(text.text, text.at.x, text.at.y - canvas.GetTextExtent("8").cy);
}

ChartRect GetMarkerRect(Canvas& canvas, const CDateValueMarker& marker, const MarkerArea& area)
{
    const ChartPoint p = MarkerPoint(marker, area);
    ChartRect r { p.x - kCrossHalf, p.y - kCrossHalf, p.x + kCrossHalf, p.y + kCrossHalf };
    MarkerText text;
    if (PlaceMarkerText(canvas, marker, area, p, &text)) {
        r.left = std::min(r.left, text.at.x);
        r.top = std::min(r.top, text.at.y - text.size.cy);
        r.right = std::max(r.right, text.at.x + text.size.cx);
        // The rectangle takes in a further text height below the text's bottom line, so separated
        // markers keep some room there.
        r.bottom = std::max(r.bottom, text.at.y + text.size.cy);
    }
    return r;
}

// In an overlapping pair the later marker moves and the earlier one stays. A move can cause a new
// overlap with a marker already compared, so passes repeat until one changes nothing. True means
// that offsets were changed, not that the overlaps are gone, since the passes may run out first.
// The pointers must not be null.
bool SeparateMarkerTexts(
    Canvas& canvas, const std::vector<CDateValueMarker*>& markers, const MarkerArea& area)
{
    bool changedAny = false;
    for (int pass = 0; pass < kSeparationPasses; ++pass) {
        bool changed = false;
        for (size_t j = 0; j < markers.size(); ++j) {
            for (size_t k = j + 1; k < markers.size(); ++k) {
                // Both rectangles are measured again for each pair, because an earlier pair in the
                // same pass may have moved either marker.
                const ChartRect rj = GetMarkerRect(canvas, *markers[j], area);
                const ChartRect rk = GetMarkerRect(canvas, *markers[k], area);
                if (!Overlap(rj, rk))
                    continue;
                CDateValueMarker& mk = *markers[k];
                const int old = mk.GetTextOffset();
                if (rj.bottom <= rk.bottom) {
                    // With rj from 100 to 120 and rk from 110 to 130, pass 0 adds 120 - 110 + 1 =
                    // 11, so rk starts at 121. The extra gap grows by a pixel with each pass.
                    mk.SetTextOffset(old + rj.bottom - rk.top + pass + 1);
                    // Where the move goes past the lowest line, the marker jumps up from its old
                    // offset instead, by 101 pixels on pass 0 and 138 on the last. The upward case
                    // mirrors this.
                    if (GetMarkerRect(canvas, mk, area).bottom > area.lowestPlotLine)
                        mk.SetTextOffset(old - (pass + kJump));
                } else {
                    mk.SetTextOffset(old + rj.top - rk.bottom - pass - 1);
                    if (GetMarkerRect(canvas, mk, area).top < ChartScaling::kTopMargin)
                        mk.SetTextOffset(old + pass + kJump);
                }
                changed = true;
            }
        }
        changedAny = changedAny || changed;
        if (!changed)
            break;
    }
    return changedAny;
}

void DrawRangeDragMarker(Canvas& canvas, const ChartScaling& scaling, const CChartPaneList* panes,
    ChartPoint a, ChartPoint b, ChartColour colour)
{
    canvas.SetPen(colour, kPenSolid, 1);
    // The second point is the tip, so this head sits at b and the later call puts one at a. The
    // pen set above serves the heads, the edges and the line alike.
    DrawArrowhead(canvas, a, b);
    DrawRangeEdge(canvas, scaling, panes, a.x);
    canvas.DrawLine(a.x, a.y, b.x, b.y);
    DrawArrowhead(canvas, b, a);
    DrawRangeEdge(canvas, scaling, panes, b.x);
}
