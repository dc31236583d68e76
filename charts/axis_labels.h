#pragma once
// Value-axis label texts shared by the main chart and the panes.

#include <string>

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
