#include "charts/wx_canvas.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <wx/graphics.h>

#include "foundation/ui/cp1252_text.h"

namespace {
wxPenStyle ToWxPenStyle(int style)
{
    switch (style) {
    case kPenDash:
        return wxPENSTYLE_SHORT_DASH;
    case kPenDot:
        return wxPENSTYLE_DOT;
    case kPenDashDot:
    case kPenDashDotDot:
        return wxPENSTYLE_DOT_DASH;
    case kPenNull:
        return wxPENSTYLE_TRANSPARENT;
    default:
        return wxPENSTYLE_SOLID;
    }
}

std::vector<wxPoint> ToWxPoints(const std::vector<ChartPoint>& points)
{
    std::vector<wxPoint> out;
    out.reserve(points.size());
    for (const ChartPoint& p : points)
        out.emplace_back(p.x, p.y);
    return out;
}

// The logical units one device pixel spans, at least 1. A printout drawn
// smaller than the chart's pixels (a preview zoomed out) maps a one-unit line
// or point to less than a pixel, which unsmoothed drawing leaves out or breaks.
int UnitsPerDevicePixel(const wxDC& dc)
{
    constexpr int kSpan = 1024;
    const int device = std::min(std::abs(dc.LogicalToDeviceXRel(kSpan)), std::abs(dc.LogicalToDeviceYRel(kSpan)));
    return device > 0 && device < kSpan ? (kSpan + device - 1) / device : 1;
}

// Fills whole-pixel rectangles (x, y, width, height) as one path in a colour,
// leaving the context's brush as the device context has it. The rectangles
// all turn one way, and the winding rule fills where any of them lies: under
// the odd-even rule two that overlap (the shared edge of two boxes of a
// point-and-figure column) would leave their common pixels out.
void FillPixelRectangles(
    wxDC& dc, wxGraphicsContext& gc, const std::vector<wxRect>& rectangles, const wxColour& colour)
{
    wxGraphicsPath path = gc.CreatePath();
    for (const wxRect& r : rectangles)
        path.AddRectangle(r.x, r.y, r.width, r.height);
    gc.SetBrush(wxBrush(colour));
    gc.FillPath(path, wxWINDING_RULE);
    gc.SetBrush(dc.GetBrush());
}
} // namespace

WxCanvas::WxCanvas(wxDC& dc, bool printing)
    : m_dc(dc)
    , m_printing(printing)
    , m_oldPen(dc.GetPen())
    , m_oldBrush(dc.GetBrush())
    , m_oldFont(dc.GetFont())
    , m_oldMode(dc.GetBackgroundMode())
    , m_pixel(UnitsPerDevicePixel(dc))
{
    // Chart rules are pixel rules (one-pixel ticks, inverted pixels): no smoothing.
    if (wxGraphicsContext* gc = dc.GetGraphicsContext())
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
}

WxCanvas::~WxCanvas()
{
    m_dc.SetPen(m_oldPen);
    m_dc.SetBrush(m_oldBrush);
    m_dc.SetFont(m_oldFont);
    m_dc.SetBackgroundMode(m_oldMode);
}

wxColour WxCanvas::ToWxColour(ChartColour c)
{
    return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

void WxCanvas::SetPen(ChartColour colour, int style, int width)
{
    m_dc.SetPen(wxPen(ToWxColour(colour), std::max(width, m_pixel), ToWxPenStyle(style)));
}

void WxCanvas::SetBrush(ChartColour colour)
{
    m_dc.SetBrush(wxBrush(ToWxColour(colour)));
}

void WxCanvas::SetHollowBrush()
{
    m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
}

void WxCanvas::DrawLine(int x1, int y1, int x2, int y2)
{
    m_dc.DrawLine(x1, y1, x2, y2);
}

void WxCanvas::DrawPolyline(const std::vector<ChartPoint>& points)
{
    if (points.size() < 2)
        return;
    const std::vector<wxPoint> wx = ToWxPoints(points);
    m_dc.DrawLines(static_cast<int>(wx.size()), wx.data());
}

void WxCanvas::DrawPixel(int x, int y, ChartColour colour)
{
    const wxPen pen = m_dc.GetPen();
    m_dc.SetPen(wxPen(ToWxColour(colour), m_pixel));
    m_dc.DrawPoint(x, y);
    m_dc.SetPen(pen);
}

// A line along an axis in a plain one-pixel pen covers the pixels from one end
// to the other, both included: a graphics context fills them all as one path,
// where a stroke per line costs more than the line. (Stroking them as one path
// would not do: it fills the gap between lines one pixel apart.)
void WxCanvas::DrawSegments(const std::vector<ChartSegment>& segments)
{
    wxGraphicsContext* gc = m_dc.GetGraphicsContext();
    const wxPen& pen = m_dc.GetPen();
    const bool plain = gc && pen.GetWidth() <= m_pixel && pen.GetStyle() == wxPENSTYLE_SOLID
        && std::all_of(segments.begin(), segments.end(),
            [](const ChartSegment& s) { return s.from.x == s.to.x || s.from.y == s.to.y; });
    if (!plain) {
        Canvas::DrawSegments(segments);
        return;
    }
    std::vector<wxRect> rectangles;
    rectangles.reserve(segments.size());
    for (const ChartSegment& s : segments) {
        const int left = std::min(s.from.x, s.to.x), top = std::min(s.from.y, s.to.y);
        rectangles.emplace_back(left, top, std::max(std::max(s.from.x, s.to.x) - left + 1, m_pixel),
            std::max(std::max(s.from.y, s.to.y) - top + 1, m_pixel));
    }
    FillPixelRectangles(m_dc, *gc, rectangles, pen.GetColour());
}

// A pixel is a filled square, as the device context draws a point; a graphics
// context fills them all as one path.
void WxCanvas::DrawPixels(const std::vector<ChartPoint>& points, ChartColour colour)
{
    wxGraphicsContext* gc = m_dc.GetGraphicsContext();
    if (!gc) {
        Canvas::DrawPixels(points, colour);
        return;
    }
    std::vector<wxRect> rectangles;
    rectangles.reserve(points.size());
    for (const ChartPoint& p : points)
        rectangles.emplace_back(p.x, p.y, m_pixel, m_pixel);
    FillPixelRectangles(m_dc, *gc, rectangles, ToWxColour(colour));
}

void WxCanvas::DrawRectangle(const ChartRect& r)
{
    m_dc.DrawRectangle(r.left, r.top, r.Width(), r.Height());
}

void WxCanvas::DrawPolygon(const std::vector<ChartPoint>& points)
{
    if (points.size() < 3)
        return;
    const std::vector<wxPoint> wx = ToWxPoints(points);
    m_dc.DrawPolygon(static_cast<int>(wx.size()), wx.data());
}

wxFont ToWxFont(const ChartFont& font)
{
    const int height = font.height == 0 ? ChartFont().height : std::abs(font.height);
    wxFontInfo info(wxSize(0, height));
    info.Family(wxFONTFAMILY_SWISS).FaceName(font.face).Italic(font.italic);
    info.Weight(font.weight);
    return wxFont(info);
}

void WxCanvas::SetFont(const ChartFont& font)
{
    if (m_font >= 0 && m_fonts[static_cast<size_t>(m_font)].first == font)
        return;
    auto made = std::find_if(m_fonts.begin(), m_fonts.end(), [&](const auto& f) { return f.first == font; });
    if (made == m_fonts.end())
        made = m_fonts.emplace(m_fonts.end(), font, ToWxFont(font));
    m_font = static_cast<int>(made - m_fonts.begin());
    m_dc.SetFont(made->second);
}

void WxCanvas::SetTextColour(ChartColour colour)
{
    m_dc.SetTextForeground(ToWxColour(colour));
}

void WxCanvas::SetTextBackground(ChartColour colour)
{
    m_dc.SetTextBackground(ToWxColour(colour));
}

void WxCanvas::SetTransparentText(bool transparent)
{
    m_dc.SetBackgroundMode(transparent ? wxBRUSHSTYLE_TRANSPARENT : wxBRUSHSTYLE_SOLID);
}

void WxCanvas::DrawText(const std::string& text, int x, int y)
{
    m_dc.DrawText(FromCp1252(text), x, y);
}

ChartSize WxCanvas::GetTextExtent(const std::string& text)
{
    auto [known, added] = m_extents.try_emplace({ m_font, text });
    if (added) {
        wxCoord w = 0, h = 0;
        m_dc.GetTextExtent(FromCp1252(text), &w, &h);
        known->second = { w, h };
    }
    return known->second;
}
