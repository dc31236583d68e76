#pragma once
// Value-axis label texts shared by the main chart and the panes.

#include <string>

// "%-8.2f" of the value with its trailing blanks removed.
std::string FormatAxisValue(double value);
// "%-u" of the value truncated toward zero (volume labels).
std::string FormatVolumeValue(double value);
// The value rounded to a quarter: fractions above .875 round up, above .625 to .75,
// above .375 to .5, above .125 to .25, else down (toward zero for negative values).
double RoundToQuarter(double value);
