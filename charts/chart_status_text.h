#pragma once
// The chart's texts for the status bar (the date and price under the mouse, and
// the displayed range) and for a curve's tip.

#include <string>
#include <vector>

#include "foundation/cdate.h"

class CPDCurve;
struct ChartSeries;

// "Mon 04/01/2021, 20.00  , +0.25   (+ 1.25%)" for the curve's point on the
// weekday `date`: value, change from the point before and its percentage.
// Empty when the curve has no point on that date.
std::string DatePricePaneText(const CPDCurve& curve, int date, DateFormatSpecifier format);
// "<start> to <end>".
std::string RangePaneText(int startDate, int endDate, DateFormatSpecifier format);

// The lines of a curve's tip at a weekday: name, code, description, date, the
// value there (open, close, high and low for a price curve with them), and the
// change over the displayed dates for a price or portfolio curve.
std::vector<std::string> CurveTipLines(const CPDCurve& curve, int weekday, const ChartSeries& series,
    int startDate, int endDate, DateFormatSpecifier format);
