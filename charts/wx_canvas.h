#pragma once
// The chart canvas on a wxDC: a window, a memory bitmap or a printer page.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <wx/dc.h>
#include <wx/font.h>

#include "charts/canvas.h"

// The wx font of a chart font: its height in pixels (0 gives 14), a Swiss face.
wxFont ToWxFont(const ChartFont& font);

class WxCanvas : public Canvas {
public:
    explicit WxCanvas(wxDC& dc, bool printing = false);
    ~WxCanvas() override;
    WxCanvas(const WxCanvas&) = delete;
    WxCanvas& operator=(const WxCanvas&) = delete;

    static wxColour ToWxColour(ChartColour c);

    void SetPen(ChartColour colour, int style, int width) override;
    void SetBrush(ChartColour colour) override;
    void SetHollowBrush() override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawPolyline(const std::vector<ChartPoint>& points) override;
    void DrawPixel(int x, int y, ChartColour colour) override;
    void DrawSegments(const std::vector<ChartSegment>& segments) override;
    void DrawPixels(const std::vector<ChartPoint>& points, ChartColour colour) override;
    void DrawRectangle(const ChartRect& r) override;
    void DrawPolygon(const std::vector<ChartPoint>& points) override;
    void SetFont(const ChartFont& font) override;
    void SetTextColour(ChartColour colour) override;
    void SetTextBackground(ChartColour colour) override;
    void SetTransparentText(bool transparent) override;
    void DrawText(const std::string& text, int x, int y) override;
    ChartSize GetTextExtent(const std::string& text) override;
    bool IsPrinting() const override { return m_printing; }

private:
    wxDC& m_dc;
    bool m_printing;
    // The fonts made and the texts measured so far: a paint sets the same few
    // fonts and measures the same texts many times, and each costs a trip to
    // the font system. m_font indexes m_fonts (-1: the device's own font).
    std::vector<std::pair<ChartFont, wxFont>> m_fonts;
    int m_font = -1;
    std::map<std::pair<int, std::string>, ChartSize> m_extents;
    // Restored when the canvas goes, so the DC's owner gets it back as it was.
    wxPen m_oldPen;
    wxBrush m_oldBrush;
    wxFont m_oldFont;
    int m_oldMode;
    // Lines, points and pixels are at least this many units wide, so that each
    // covers a device pixel however small the drawing is scaled.
    int m_pixel;
};
