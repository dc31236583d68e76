#pragma once
// Three read-only text reports, each in a window of its own that closes by
// itself: a curve's points day by day, a curve's statistics between two dates,
// and the price database's extent with the weekdays that have no prices. The
// lines are made by plain functions; dates are in the user's date order.

#include <functional>
#include <string>
#include <vector>

#include "foundation/cdate.h"

class CPDCurve;
class CPriceDataList;
class wxWindow;

// The curve's points, newest first (or oldest first), and those of its related
// curves; with the open, high and low of the curve's own days when all three are given.
std::vector<std::string> CurveDataListLines(const CPDCurve& curve, bool newestFirst, const CPDCurve* open,
    const CPDCurve* high, const CPDCurve* low, DateFormatSpecifier order);
// Change, annualised change, high, low, largest one-day moves, average and
// deviation of the curve between two of its dates.
std::vector<std::string> DisplayedRangeInformationLines(
    const CPDCurve& curve, const CDate& start, const CDate& end, DateFormatSpecifier order);
// The database's folder and extent, then each weekday without prices from its
// first day to the weekday before today (the program's clock), or to Friday
// itself at a weekend.
std::vector<std::string> DataReportLines(const CPriceDataList& list, DateFormatSpecifier order);

// The open, high and low of a price curve's days, aligned to it; null where not known.
struct CurvePriceColumns {
    const CPDCurve* open = nullptr;
    const CPDCurve* high = nullptr;
    const CPDCurve* low = nullptr;
};

// The windows. Nothing is shown without a curve (or a database); the curve stays the caller's.
// A price curve's list has the columns of `own` when given (a chart's, from which
// it draws the curve's bars), else those the database holds for its code.
void ShowCurveDataList(
    wxWindow* parent, const CPDCurve* curve, bool newestFirst, const CurvePriceColumns* own = nullptr);
// addToChart, when given, is what the window's "Add to Chart" does with its text.
void ShowDisplayedRangeInformation(wxWindow* parent, std::function<void(const std::string&)> addToChart,
    const CPDCurve* curve, const CDate& start, const CDate& end);
void ShowDataReport(wxWindow* parent);
bool IsDisplayListDlg(const wxWindow* window);
