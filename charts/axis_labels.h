#pragma once
// Value-axis label texts shared by the main chart and the panes.

#include <string>
#include <vector>

// The value labels of the main chart and the panes: "%-8.2f" of the value (or as
// many decimals as asked) with its trailing blanks removed, and no minus sign
// before a text of zeros.
std::string FormatAxisValue(double value, int decimals = 2);
// Decimals enough to tell apart labels `divisions` steps apart from min to max:
// 2, or more (at most kMostAxisDecimals) while a step is below one unit of the last.
constexpr int kMostAxisDecimals = 6;
int AxisDecimals(double min, double max, int divisions);
// "%-u" of the value truncated toward zero (volume labels).
std::string FormatVolumeValue(double value);
// The value rounded to a quarter: fractions above .875 round up, above .625 to .75,
// above .375 to .5, above .125 to .25, else down; a value below zero rounds its
// size and keeps its sign (-5.14 gives -5.25).
double RoundToQuarter(double value);

// One label of a value axis: the value it stands at and its text.
struct AxisLabel {
    double value;
    std::string text;
};
// The labels of an axis from min to max in `divisions` equal steps, min first.
// The ends read their values; a label between them above 1 in size is rounded,
// to a quarter with `quarters` and to hundredths otherwise, or to as many
// decimals as tell its neighbours apart where a quarter is coarser than a step,
// so that it reads a value within the range. A label that would read as the one
// before it or as the top is left out, and so is a top that reads as the bottom.
// `whole` writes whole numbers (volumes) in place of AxisDecimals' decimals.
std::vector<AxisLabel> ValueAxisLabels(double min, double max, int divisions, bool quarters, bool whole);
