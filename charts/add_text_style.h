#pragma once
// The colour and font a new text annotation starts with: the user's last
// choice, kept in the settings, else the chart text colour in 20-pixel Arial.

#include <string>

#include "charts/canvas.h"

struct AddTextStyle {
    ChartColour colour = 0;
    int size = 20;
    int weight = 400;
    int italic = 0;
    std::string face = "Arial";

    // The settings over the defaults; a missing value keeps its default.
    static AddTextStyle FromSettings();
    void WriteSettings() const;
    // An annotation's own font, as the dialog shows it: its height by size,
    // bold only at exactly 700.
    static AddTextStyle FromFont(ChartColour colour, const ChartFont& font);
    ChartFont Font() const;
};
