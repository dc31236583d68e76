#pragma once
// A cross with an optional text marking a (date, value) point of a chart's main
// plot; stored in chart files.

#include <cstdio>
#include <string>

#include "charts/canvas.h"
#include "foundation/cdate.h"

class CDateValueMarker {
public:
    // Longest text written or read.
    static constexpr int kMaxTextLength = 10000;

    void SetDateAndValue(const CDate& date, double value)
    {
        m_date = date;
        m_value = value;
    }
    const CDate& GetDate() const { return m_date; }
    double GetValue() const { return m_value; }
    // A null or empty text is ignored; a longer one is cut to kMaxTextLength.
    void SetText(const char* text);
    // Null when the marker has no text.
    const char* GetText() const { return m_text.empty() ? nullptr : m_text.c_str(); }
    bool GetShowText() const { return m_showText; }
    void SetShowText(bool show) { m_showText = show; }
    ChartColour GetColour() const { return m_colour; }
    void SetColour(ChartColour c) { m_colour = c; }
    int GetTextOffset() const { return m_textOffset; }
    void SetTextOffset(int offset) { m_textOffset = offset; }

    // One record of a chart file. Write returns false when a write fails; Read
    // returns the number of elements read.
    bool Write(FILE* fp) const;
    long Read(FILE* fp);

private:
    CDate m_date;
    double m_value = 0.0;
    std::string m_text; // empty: none
    bool m_showText = true;
    ChartColour m_colour = 0x0000FF;
    int m_textOffset = 0;
};
