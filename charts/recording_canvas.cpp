/*
 * Each drawing call appends a record holding a copy of the settings it was drawn with, so a later
 * change of pen, brush or font leaves earlier records alone. Polylines are broken into single
 * lines and have no record of their own, while rectangles and polygons share one shape record.
 */
#include "charts/recording_canvas.h"

void RecordingCanvas::SetPen(ChartColour colour, int style, int width)
{
    m_penColour = colour;
    m_penStyle = style;
    m_penWidth = width;
}

void RecordingCanvas::SetBrush(ChartColour colour)
{
    m_filled = true;
    m_brush = colour;
}

void RecordingCanvas::SetHollowBrush()
{
    m_filled = false;
}

void RecordingCanvas::DrawLine(int x1, int y1, int x2, int y2)
{
    lines.push_back({ x1, y1, x2, y2, m_penColour, m_penStyle, m_penWidth });
}

void RecordingCanvas::DrawPolyline(const std::vector<ChartPoint>& points)
{
    // Three points give two lines; an empty list or a single point gives none.
    for (size_t i = 1; i < points.size(); ++i)
        DrawLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

void RecordingCanvas::DrawPixel(int x, int y, ChartColour colour)
{
    pixels.push_back({ x, y, colour });
}

RecordingCanvas::Shape RecordingCanvas::MakeShape(std::vector<ChartPoint> points) const
{
    return { std::move(points), m_penColour, m_filled, m_brush };
}

void RecordingCanvas::DrawRectangle(const ChartRect& r)
{
    // Only two corners are kept, so a rectangle has two points where a polygon has all of its own.
    rectangles.push_back(MakeShape({ { r.left, r.top }, { r.right, r.bottom } }));
}

void RecordingCanvas::DrawPolygon(const std::vector<ChartPoint>& points)
{
    polygons.push_back(MakeShape(points));
}

void RecordingCanvas::DrawText(const std::string& text, int x, int y)
{
    texts.push_back({ text, x, y, m_textColour, m_textBackground, m_transparent, m_font });
}

ChartSize RecordingCanvas::GetTextExtent(const std::string& text)
{
    // Counts bytes, whatever the font: with the default metrics "12.50" measures 40 by 14.
    return { static_cast<int>(text.size()) * m_charWidth, m_lineHeight };
}

void RecordingCanvas::Clear()
{
    // Only the records go; the pen, brush, font and text settings stay in force for what is drawn
    // next.
    lines.clear();
    rectangles.clear();
    polygons.clear();
    texts.clear();
    pixels.clear();
}

std::vector<RecordingCanvas::Line> RecordingCanvas::LinesInColour(ChartColour colour) const
{
    std::vector<Line> found;
    for (const Line& l : lines)
        if (l.colour == colour)
            found.push_back(l);
    return found;
}

const RecordingCanvas::Text* RecordingCanvas::FindText(const std::string& text) const
{
    for (const Text& t : texts)
        if (t.text == text)
            return &t;
    return nullptr;
}
