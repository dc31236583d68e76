#pragma once
// The chart's key: a framed box listing the main chart's curves, each in its colour,
// and the texts of the date-value markers. The view shows, places and drags it.

#include <string>
#include <vector>

#include "charts/canvas.h"

class CPDCurve;
class CDateValueMarker;

class CChartLegend {
public:
    // What the box lists and how, taken from the view and its document.
    struct Source {
        std::vector<const CPDCurve*> curves; // the main chart's curves, in order
        std::vector<const CDateValueMarker*> markers;
        ChartColour background = 0;
        const ChartFont* font = nullptr; // the legend font; null: the canvas's current font
        int viewWidth = 0; // width of the view window's normal placement
    };
    struct Line {
        std::string text;
        ChartColour colour;
        int y;
    };

    static constexpr ChartColour kFrameColour = 0x646464;
    static constexpr int kMargin = 3;

    // Does nothing while dragged.
    void Draw(Canvas& canvas, const Source& source);
    // The widest line and the total height, as Draw would lay them out.
    void Measure(Canvas& canvas, const Source& source, int* width, int* height) const;
    // The lines Draw writes, with their tops; `hiddenMark` adds " (hidden)".
    std::vector<Line> LayoutLines(
        Canvas& canvas, const Source& source, bool hiddenMark, int* width, int* height) const;
    void DrawFrame(Canvas& canvas) const;
    // The frame of a selected legend: the complement of the background.
    void DrawFrameSelected(Canvas& canvas, ChartColour background) const;

    // Strictly inside the box.
    bool HitTest(int x, int y) const { return m_rect.StrictlyContains({ x, y }); }
    // The area a repaint must cover: the box grown by one pixel.
    ChartRect InvalidRect() const { return m_rect.Inflated(1); }

    void SetPosition(int x, int y)
    {
        m_x = x;
        m_y = y;
    }
    ChartPoint GetPosition() const { return { m_x, m_y }; }
    int GetWidth() const { return m_rect.Width(); }
    int GetHeight() const { return m_rect.Height(); }
    ChartRect GetRect() const { return m_rect; }
    // The box of the current size with its text at (m_x, m_y).
    void MoveRectToPosition();
    void SetDragOffset(int x, int y) { m_dragOffset = { x, y }; }
    ChartPoint GetDragOffset() const { return m_dragOffset; }
    void BeginDrag() { m_hideWhileDragging = true; }
    void EndDrag() { m_hideWhileDragging = false; }
    bool IsDragging() const { return m_hideWhileDragging; }
    // Moves the box to the mouse point less the drag offset, keeping it inside the client area.
    void DragTo(ChartPoint mouse, const ChartRect& client);

private:
    int m_x = 0;
    int m_y = 0;
    ChartRect m_rect;
    ChartPoint m_dragOffset;
    ChartColour m_frameColour = kFrameColour;
    bool m_hideWhileDragging = false;
};
