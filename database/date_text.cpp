/*
 * Turns dates and values into short display text through fixed local buffers; DayAndDate puts a
 * short day name before the result of FormattedDate.
 */
#include "database/date_text.h"

#include "shell/shell_text_helpers.h"

std::string FormattedDate(const CDate& date, DateFormatSpecifier order)
{
    char text[32] = {};
    date.GetFormattedDate(text, sizeof text, order);
    return text;
}

std::string DayAndDate(const CDate& date, DateFormatSpecifier order)
{
    // Room for three letters and the terminating zero.
    char day[4] = {};
    date.DayName3(day);
    return std::string(day) + " " + FormattedDate(date, order);
}

std::string TwoDecimals(double value)
{
    char text[64] = {};
    FormatNumberTrimmed(value, "%-8.2f", text, sizeof text);
    return text;
}
