#pragma once
// Free text of one or more lines placed on a chart at a client position, in its own
// colour and (optionally) its own font; stored in chart files.

#include <cstdio>
#include <memory>
#include <string>

#include "charts/canvas.h"

class CChartTextAnnotation {
public:
    // Texts of this length or more are neither written nor read.
    static constexpr int kMaxTextLength = 100000;

    CChartTextAnnotation() = default;
    CChartTextAnnotation(const CChartTextAnnotation& other);
    CChartTextAnnotation& operator=(const CChartTextAnnotation& other);

    void SetText(const char* text) { m_text = text ? text : ""; }
    const char* GetText() const { return m_text.c_str(); }
    int GetTextLength() const { return static_cast<int>(m_text.size()); }
    void SetPosition(ChartPoint p) { m_position = p; }
    ChartPoint GetPosition() const { return m_position; }
    void SetColour(ChartColour c) { m_colour = c; }
    ChartColour GetColour() const { return m_colour; }
    // Null when the annotation is drawn in the chart's legend font.
    const ChartFont* GetFont() const { return m_font.get(); }
    ChartRect GetRect() const { return m_rect; }
    void SetRect(const ChartRect& r) { m_rect = r; }

    void CreateFont(int height, const char* faceName, bool italic, int weight);
    // A null font is ignored.
    void SetFont(const ChartFont* font);

    // One record of a chart file. Write returns false when a write fails; Read
    // returns the number of elements read.
    bool Write(FILE* fp) const;
    long Read(FILE* fp);

private:
    std::string m_text;
    ChartPoint m_position;
    ChartColour m_colour = 0xFFFFFF;
    std::unique_ptr<ChartFont> m_font;
    ChartRect m_rect;
};
