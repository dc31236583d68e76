/*
 * Lays out the legend's lines, draws them in a framed box and moves that box. LayoutLines serves
 * both measuring and drawing, so the two follow the same rules. The text starts at (m_x, m_y), and
 * m_rect is that area widened by kMargin on each side. Draw gives m_rect its size, which the
 * dragging code then reuses, so a drag relies on an earlier Draw.
 */
#include "charts/chart_legend.h"

#include <algorithm>

#include "charts/date_value_marker.h"
#include "pricedata/cpdcurve.h"

namespace {
constexpr int kLegendDescriptionSize = 101;

std::string CurveLine(const char* name, const char* description, bool hidden)
{
    std::string line = name;
    if (*description) {
        line += " - ";
        line += description;
    }
    if (hidden)
        line += " (hidden)";
    return line;
}

// For these two kinds the chain's first such curve gets a line and the related curves after it get
// none.
bool EndsChainInLegend(const CPDCurve& c)
{
    return c.GetCurveType() == PDCT_BOLLINGER_BANDS || c.GetCurveType() == PDCT_ENVELOPE_BANDS;
}
} // namespace

std::vector<CChartLegend::Line> CChartLegend::LayoutLines(
    Canvas& canvas, const Source& source, bool hiddenMark, int* width, int* height) const
{
    if (source.font)
        canvas.SetFont(*source.font);
    std::vector<Line> lines;
    int widest = 0;
    // A starting height is needed in case the first curve has no name; after that, the height of
    // the last text added is used.
    int lineHeight = canvas.GetTextExtent("A").cy;
    int y = m_y;
    auto add = [&](const std::string& text, ChartColour colour) {
        const ChartSize size = canvas.GetTextExtent(text);
        lines.push_back({ text, colour, y });
        widest = std::max(widest, size.cx);
        lineHeight = size.cy;
    };
    for (const CPDCurve* head : source.curves) {
        for (const CPDCurve* c = head; c; c = c->GetRelatedCurve()) {
            if (*c->GetName()) {
                const bool hidden = hiddenMark && c->Hidden();
                std::string text = CurveLine(c->GetName(), c->GetDescription(), hidden);
                // In a view 800 wide, a line over 600 switches to the short description. The
                // shorter line is not measured against the limit again.
                if (canvas.GetTextExtent(text).cx > source.viewWidth * 3 / 4) {
                    char shortDescription[kLegendDescriptionSize] = {};
                    c->GetShortDescription(shortDescription, sizeof shortDescription);
                    text = CurveLine(c->GetName(), shortDescription, hidden);
                }
                add(text, c->GetColour());
            }
            // The row is used up even when the curve has no name, which leaves a blank line.
            // Markers without text do the same below.
            y += lineHeight;
            if (EndsChainInLegend(*c))
                break;
        }
    }
    for (const CDateValueMarker* m : source.markers) {
        if (const char* text = m->GetText())
            add(std::string("+ - ") + text, m->GetColour());
        y += lineHeight;
    }
    *width = widest;
    *height = y - m_y;
    return lines;
}

void CChartLegend::Measure(Canvas& canvas, const Source& source, int* width, int* height) const
{
    LayoutLines(canvas, source, false, width, height);
}

void CChartLegend::Draw(Canvas& canvas, const Source& source)
{
    if (m_hideWhileDragging)
        return;
    int width = 0, height = 0;
    Measure(canvas, source, &width, &height);
    m_rect = { m_x - kMargin, m_y - kMargin, m_x + width + kMargin, m_y + height + kMargin };
    // On paper the background is not filled; only the text and the frame are drawn.
    if (!canvas.IsPrinting()) {
        canvas.SetPen(source.background, kPenSolid, 1);
        canvas.SetBrush(source.background);
        canvas.DrawRectangle(m_rect);
    }
    canvas.SetTransparentText(true);
    canvas.SetTextBackground(source.background);
    const std::vector<Line> lines = LayoutLines(canvas, source, true, &width, &height);
    for (const Line& line : lines) {
        canvas.SetTextColour(line.colour);
        canvas.DrawText(line.text, m_x, line.y);
    }
    // This second layout includes the " (hidden)" marks, which can widen the box, so the edges are
    // set again before the frame is drawn.
    m_rect.right = m_x + width + kMargin;
    m_rect.bottom = m_y + height + kMargin;
    DrawFrame(canvas);
}

void CChartLegend::DrawFrame(Canvas& canvas) const
{
    canvas.SetPen(m_frameColour, kPenSolid, 1);
    canvas.SetHollowBrush();
    canvas.DrawRectangle(m_rect);
}

void CChartLegend::DrawFrameSelected(Canvas& canvas, ChartColour background) const
{
    canvas.SetPen(InvertedColour(background), kPenSolid, 1);
    canvas.SetHollowBrush();
    canvas.DrawRectangle(m_rect);
}

void CChartLegend::MoveRectToPosition()
{
    // The size is read before m_rect is overwritten, so the box moves without changing size.
    const int w = m_rect.Width(), h = m_rect.Height();
    m_rect = { m_x - kMargin, m_y - kMargin, m_x - kMargin + w, m_y - kMargin + h };
}

void CChartLegend::DragTo(ChartPoint mouse, const ChartRect& client)
{
    const int w = m_rect.Width(), h = m_rect.Height();
    // The drag offset is measured from the text origin, so the margin is taken off to get the
    // box's edge and added back for SetPosition.
    int left = mouse.x - m_dragOffset.x - kMargin;
    int top = mouse.y - m_dragOffset.y - kMargin;
    // With a client right edge of 800 and a box 200 wide, left is held to 600 at most. The lower
    // limit is applied last, so a box larger than the window stays at the left and top.
    left = std::max(client.left, std::min(left, client.right - w));
    top = std::max(0, std::min(top, client.bottom - h));
    SetPosition(left + kMargin, top + kMargin);
    MoveRectToPosition();
}
