#include "charts/chart_status_text.h"

#include <cstdio>

#include "pricedata/cpdcurve.h"

namespace {

std::string FormattedDate(int weekday, DateFormatSpecifier format)
{
    CDate date;
    date.FromIntValue(weekday);
    char text[16] = "";
    date.GetFormattedDate(text, 12, format);
    return text;
}

} // namespace

std::string DatePricePaneText(const CPDCurve& curve, int weekday, DateFormatSpecifier format)
{
    CDate date;
    date.FromIntValue(weekday);
    int index = curve.GetDateIndex(date);
    if (index < 0)
        return "";
    double value = curve.GetY(index);
    double previous = index > 0 ? curve.GetY(index - 1) : 0.0;
    double change = index > 0 ? value - previous : 0.0;
    double percent = previous != 0.0 ? change * 100.0 / previous : 0.0;
    char day[8] = "";
    date.DayName3(day);
    std::string when = FormattedDate(weekday, format);
    char text[160];
    std::snprintf(text, sizeof text,
        change > 0 ? "%s %s, %-7.2f, +%-7.2f (+%5.2f%%)" : "%s %s, %-7.2f, %-7.2f (%-5.2f%%)", day,
        when.c_str(), value, change, percent);
    return text;
}

std::string RangePaneText(int startDate, int endDate, DateFormatSpecifier format)
{
    return FormattedDate(startDate, format) + " to " + FormattedDate(endDate, format);
}
