/*
 * Builds the status bar and tip texts from a curve's points. Dates arrive as weekday numbers and
 * are printed through FormattedDate. The pane text needs a point on the exact date, while the tip
 * goes through IndexAt and ValueAt, which settle for the nearest point and give 0.0 where there is
 * none. No state is kept between calls.
 */
#include "charts/chart_status_text.h"

#include <cmath>
#include <cstdio>

#include "charts/chart_series.h"
#include "pricedata/cpdcurve.h"
#include "shell/text_functions.h"

namespace {

std::string FormattedDate(int weekday, DateFormatSpecifier format)
{
    CDate date;
    date.FromIntValue(weekday);
    char text[16] = "";
    date.GetFormattedDate(text, 12, format);
    return text;
}

// Weekdays in a year, for the annual rate of a change.
constexpr double kWeekdaysPerYear = 260.0;

// Text beyond 199 characters is cut off, as snprintf stays within the buffer and ends it with a
// null.
std::string Printed(const char* format, auto... values)
{
    char text[200];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

int IndexAt(const CPDCurve& curve, int weekday)
{
    const int index = curve.IndexFromIntDate(weekday);
    return index >= 0 ? index : curve.NearIndexFromIntDate(weekday);
}

// A null curve or an index outside it reads as 0.0, so the open, high and low curves may be absent
// or shorter than the main one.
double ValueAt(const CPDCurve* curve, int index)
{
    return curve && index >= 0 && index < curve->Size() ? curve->GetY(index) : 0.0;
}

void AddValueLines(
    std::vector<std::string>& lines, const CPDCurve& curve, int index, const ChartSeries& series)
{
    const double v = ValueAt(&curve, index);
    const double open = ValueAt(series.open, index), high = ValueAt(series.high, index),
                 low = ValueAt(series.low, index);
    // Tested first, so a rebased curve of any type shows its unscaled value: with a factor of 2, a
    // stored 150 prints as 75.00 (150.00 re-based). A zero factor falls through to the other
    // cases, as it cannot divide.
    if (curve.IsRebased() && curve.RebaseFactor() != 0.0) {
        lines.push_back(Printed("Value at this point %-7.2f (%-7.2f re-based)", v / curve.RebaseFactor(), v));
    } else if (curve.GetCurveType() == PDCT_VOLUME) {
        lines.push_back(Printed("Value at this point %-d", static_cast<int>(v)));
    } else if (open > 0 && high > 0 && low > 0 && curve.GetCurveType() == PDCT_PRICE) {
        lines.push_back(Printed("Open at this point  %-7.2f", open));
        lines.push_back(Printed("Close at this point %-7.2f", v));
        lines.push_back(Printed("High at this point  %-7.2f", high));
        lines.push_back(Printed("Low at this point   %-7.2f", low));
    } else {
        lines.push_back(Printed("Value at this point %-7.2f", v));
    }
}

void AddRangeChangeLine(std::vector<std::string>& lines, const CPDCurve& curve, int startDate, int endDate)
{
    const double s = ValueAt(&curve, IndexAt(curve, startDate));
    // The start value is the divisor, so a zero, negative or missing one gives no line.
    if (s <= 0)
        return;
    const double e = ValueAt(&curve, IndexAt(curve, endDate));
    const double change = (e - s) * 100.0 / s;
    const int days = endDate - startDate;
    const double years = days / kWeekdaysPerYear;
    // From 100 to 121 over 520 weekdays is 21% in 2 years, and the square root of 1.21 gives 10%
    // annualized. Ranges of 260 weekdays or fewer show no annual rate.
    if (years > 1)
        lines.push_back(
            Printed("Displayed range (%-d days (%-5.2f years)) change %7.2f%%, (%-7.2f%% annualized)", days,
                years, change, (NthRoot(1 + change / 100, years) - 1) * 100));
    else
        lines.push_back(Printed("Displayed range (%-d days) change %7.2f%%", days, change));
}

} // namespace

std::vector<std::string> CurveTipLines(const CPDCurve& curve, int weekday, const ChartSeries& series,
    int startDate, int endDate, DateFormatSpecifier format)
{
    std::vector<std::string> lines { curve.GetName() };
    if (curve.GetCode()[0] != '\0')
        lines.push_back(std::string("Code:") + curve.GetCode());
    if (curve.GetDescription()[0] != '\0')
        lines.emplace_back(curve.GetDescription());
    const bool vertical = curve.GetCurveType() == PDCT_VERTICAL_LINE;
    // A vertical line shows the date of its first point, whatever weekday was asked for, and gets
    // no value lines.
    lines.push_back("Date:" + FormattedDate(vertical ? curve.GetDateInt(0) : weekday, format));
    if (!vertical)
        AddValueLines(lines, curve, IndexAt(curve, weekday), series);
    if (curve.GetCurveType() == PDCT_PRICE || curve.GetCurveType() == PDCT_PORTFOLIO_VALUE)
        AddRangeChangeLine(lines, curve, startDate, endDate);
    return lines;
}

std::string DatePricePaneText(const CPDCurve& curve, int weekday, DateFormatSpecifier format)
{
    CDate date;
    date.FromIntValue(weekday);
    int index = curve.GetDateIndex(date);
    if (index < 0)
        return "";
    double value = curve.GetY(index);
    double previous = index > 0 ? curve.GetY(index - 1) : 0.0;
    // The first point has none before it, so its change and percentage are both 0.
    double change = index > 0 ? value - previous : 0.0;
    // Against the size of the day before, so a rise below zero reads as one.
    double percent = previous != 0.0 ? change * 100.0 / std::fabs(previous) : 0.0;
    char day[8] = "";
    date.DayName3(day);
    std::string when = FormattedDate(weekday, format);
    char text[160];
    // A rise needs the plus sign from the format; a fall brings its own minus.
    std::snprintf(text, sizeof text,
        change > 0 ? "%s %s, %-7.2f, +%-7.2f (+%5.2f%%)" : "%s %s, %-7.2f, %-7.2f (%-5.2f%%)", day,
        when.c_str(), value, change, percent);
    return text;
}

std::string RangePaneText(int startDate, int endDate, DateFormatSpecifier format)
{
    return FormattedDate(startDate, format) + " to " + FormattedDate(endDate, format);
}
