#pragma once
// The chart's texts for the status bar: the date and price under the mouse, and
// the displayed range.

#include <string>

#include "foundation/cdate.h"

class CPDCurve;

// "Mon 04/01/2021, 20.00  , +0.25   (+ 1.25%)" for the curve's point on the
// weekday `date`: value, change from the point before and its percentage.
// Empty when the curve has no point on that date.
std::string DatePricePaneText(const CPDCurve& curve, int date, DateFormatSpecifier format);
// "<start> to <end>".
std::string RangePaneText(int startDate, int endDate, DateFormatSpecifier format);
