/*
 * Code under test draws through the Canvas interface, and the test then reads the public vectors
 * or searches them by colour or text. The setters record nothing themselves: they change private
 * state that the next drawing calls copy. Order is kept within each vector but not between them,
 * so the records cannot tell whether a line came before a rectangle.
 */
#pragma once
// A canvas that keeps what was drawn, with fixed text metrics, so that tests check
// drawing rules without a display.

#include <string>
#include <vector>

#include "charts/canvas.h"

class RecordingCanvas : public Canvas {
public:
    struct Line {
        int x1, y1, x2, y2;
        ChartColour colour;
        int style;
        int width;
        // Compares the ends in order, so the same line drawn from its other end is not equal.
        bool operator==(const Line&) const = default;
    };
    struct Shape {
        std::vector<ChartPoint> points; // a rectangle keeps its top-left and bottom-right
        ChartColour pen;
        // When false, brush still holds the last colour set and was not used for the shape.
        bool filled;
        ChartColour brush;
    };
    struct Text {
        std::string text;
        int x, y;
        ChartColour colour;
        ChartColour background;
        // When true, background is still recorded although it would not show.
        bool transparent;
        ChartFont font;
    };
    struct Pixel {
        int x, y;
        ChartColour colour;
        bool operator==(const Pixel&) const = default;
    };

    // Every character is charWidth wide and every text lineHeight high.
    explicit RecordingCanvas(int charWidth = 8, int lineHeight = 14, bool printing = false)
        : m_charWidth(charWidth)
        , m_lineHeight(lineHeight)
        , m_printing(printing)
    {
    }

    void SetPen(ChartColour colour, int style, int width) override;
    void SetBrush(ChartColour colour) override;
    void SetHollowBrush() override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawPolyline(const std::vector<ChartPoint>& points) override;
    void DrawPixel(int x, int y, ChartColour colour) override;
    void DrawRectangle(const ChartRect& r) override;
    void DrawPolygon(const std::vector<ChartPoint>& points) override;
    void SetFont(const ChartFont& font) override { m_font = font; }
    void SetTextColour(ChartColour colour) override { m_textColour = colour; }
    void SetTextBackground(ChartColour colour) override { m_textBackground = colour; }
    void SetTransparentText(bool transparent) override { m_transparent = transparent; }
    void DrawText(const std::string& text, int x, int y) override;
    ChartSize GetTextExtent(const std::string& text) override;
    // Fixed at construction, so testing both screen and print rules takes two canvases.
    bool IsPrinting() const override { return m_printing; }

    void Clear();
    // Lines drawn in a colour, in drawing order.
    std::vector<Line> LinesInColour(ChartColour colour) const;
    // The first text in drawing order that matches exactly, or null. The pointer leads into texts,
    // so drawing another text or calling Clear can leave it dangling.
    const Text* FindText(const std::string& text) const;

    std::vector<Line> lines;
    std::vector<Shape> rectangles;
    std::vector<Shape> polygons;
    std::vector<Text> texts;
    std::vector<Pixel> pixels;

private:
    // Takes the points by value so that they can be moved into the record; pen and brush come from
    // the current state.
    Shape MakeShape(std::vector<ChartPoint> points) const;

    int m_charWidth;
    int m_lineHeight;
    bool m_printing;
    ChartColour m_penColour = 0;
    int m_penStyle = kPenSolid;
    int m_penWidth = 1;
    // Shapes are hollow until SetBrush is called.
    bool m_filled = false;
    ChartColour m_brush = 0;
    ChartFont m_font;
    ChartColour m_textColour = 0;
    ChartColour m_textBackground = 0xFFFFFF;
    bool m_transparent = false;
};
