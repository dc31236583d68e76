#pragma once
// The chart canvas on a wxDC: a window, a memory bitmap or a printer page.

#include <wx/dc.h>
#include <wx/font.h>

#include "charts/canvas.h"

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
    ChartFont m_chartFont;
    wxFont m_font;
    bool m_hasFont = false;
    // Restored when the canvas goes, so the DC's owner gets it back as it was.
    wxPen m_oldPen;
    wxBrush m_oldBrush;
    wxFont m_oldFont;
    int m_oldMode;
};
