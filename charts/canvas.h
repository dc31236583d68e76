#pragma once
// What chart drawing needs from a device: pens, brushes, lines, rectangles, polygons
// and text. One implementation draws on a wxDC, another records for tests.

#include <cstdint>
#include <string>
#include <vector>

// Colours are 0x00BBGGRR, as stored in settings and chart files.
using ChartColour = uint32_t;

inline ChartColour InvertedColour(ChartColour c)
{
    return 0xFFFFFF - (c & 0xFFFFFF);
}

struct ChartPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ChartPoint&) const = default;
};

struct ChartSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const ChartSize&) const = default;
};

// A line from one point to another, of a set drawn in one call.
struct ChartSegment {
    ChartPoint from;
    ChartPoint to;
};

// Edges as device pixels; right and bottom are one past the last pixel.
struct ChartRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    // Edges included.
    bool Contains(ChartPoint p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
    bool StrictlyContains(ChartPoint p) const
    {
        return p.x > left && p.x < right && p.y > top && p.y < bottom;
    }
    ChartRect Inflated(int by) const { return { left - by, top - by, right + by, bottom + by }; }
    bool operator==(const ChartRect&) const = default;
};

// A font as chart files store it: pixel height, face, weight (400 normal, 700 bold), italic.
struct ChartFont {
    static constexpr int kFaceSize = 32;
    int height = 14;
    std::string face = "Arial";
    int weight = 400;
    bool italic = false;
    bool operator==(const ChartFont&) const = default;
};

// Pen styles keep the values chart files and curve styles store.
enum ChartPenStyle : int {
    kPenSolid = 0,
    kPenDash = 1,
    kPenDot = 2,
    kPenDashDot = 3,
    kPenDashDotDot = 4,
    kPenNull = 5,
};

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void SetPen(ChartColour colour, int style = kPenSolid, int width = 1) = 0;
    // A solid fill for the following rectangles and polygons.
    virtual void SetBrush(ChartColour colour) = 0;
    virtual void SetHollowBrush() = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    // Joined segments through the points, in the current pen.
    virtual void DrawPolyline(const std::vector<ChartPoint>& points) = 0;
    virtual void DrawPixel(int x, int y, ChartColour colour) = 0;
    // Many lines in the current pen, or many pixels of one colour, drawn as
    // DrawLine or DrawPixel draws each; a device may draw them at one go.
    virtual void DrawSegments(const std::vector<ChartSegment>& segments)
    {
        for (const ChartSegment& s : segments)
            DrawLine(s.from.x, s.from.y, s.to.x, s.to.y);
    }
    virtual void DrawPixels(const std::vector<ChartPoint>& points, ChartColour colour)
    {
        for (const ChartPoint& p : points)
            DrawPixel(p.x, p.y, colour);
    }
    // Filled with the brush, outlined with the pen; right and bottom exclusive.
    virtual void DrawRectangle(const ChartRect& r) = 0;
    virtual void DrawPolygon(const std::vector<ChartPoint>& points) = 0;

    virtual void SetFont(const ChartFont& font) = 0;
    virtual void SetTextColour(ChartColour colour) = 0;
    virtual void SetTextBackground(ChartColour colour) = 0;
    virtual void SetTransparentText(bool transparent) = 0;
    // Top-left of the text at (x, y).
    virtual void DrawText(const std::string& text, int x, int y) = 0;
    virtual ChartSize GetTextExtent(const std::string& text) = 0;

    // A printer page: overlays are not filled and backgrounds stay transparent.
    virtual bool IsPrinting() const { return false; }
};
