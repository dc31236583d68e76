/*
 * Builds the reports as lines of text, with tabs between columns, and leaves showing them to the
 * caller. Dates are handled as weekday numbers, so a difference between two of them counts
 * weekdays and 260 of them make a year. Values that cannot be worked out are left out, shown as
 * n/a or as zero, so that no report divides by zero.
 */
#include "database/information_reports.h"

#include <cstdio>
#include <cstdlib>

#include "database/date_text.h"
#include "pricedata/cpdcurve.h"
#include "pricedata/day_value.h"
#include "pricedata/price_data_list.h"
#include "shell/shell_text_helpers.h"
#include "shell/text_functions.h"

namespace {

// The values go to snprintf, so strings must be passed as c_str(). Text beyond 511 characters is
// cut off.
std::string Printed(const char* format, auto... values)
{
    char text[512];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::string PointLine(const CPDCurve& curve, int i, DateFormatSpecifier order)
{
    // The change is against the earlier day, also when the newest day is listed first. The first
    // point has none before it and shows +0. The sign has a column of its own, so a fall is
    // printed without a minus.
    const double diff = i > 0 ? curve.GetY(i) - curve.GetY(i - 1) : 0.0;
    const std::string date = FormattedDate(curve.GetDate(i), order);
    return diff >= 0 ? Printed("%-d \t%s \t%-8.4f \t+ \t%5.4f", i + 1, date.c_str(), curve.GetY(i), diff)
                     : Printed("%-d \t%s \t%-8.4f \t-\t%5.4f", i + 1, date.c_str(), curve.GetY(i), -diff);
}

// An open, high or low column: blank where the day has none.
std::string PriceField(const char* format, const CPDCurve& prices, int i)
{
    const double v = prices.GetY(i);
    return " \t" + (HasDayValue(v) ? Printed(format, v) : std::string());
}

} // namespace

std::vector<std::string> CurveDataListLines(const CPDCurve& curve, bool newestFirst, const CPDCurve* open,
    const CPDCurve* high, const CPDCurve* low, DateFormatSpecifier order)
{
    std::vector<std::string> lines;
    const int curves = 1 + curve.NumberOfRelatedCurves();
    if (curves > 1)
        lines.push_back(Printed("This curve consists of %-d curves", curves));
    // All three curves are needed; if one is missing, the heading and the rows both drop the three
    // columns.
    const bool prices = open && high && low;
    lines.push_back(prices ? "Num \tDate \tClose \t \tDiff \tOpen \tHigh \tLow" : "Num \tDate \tClose \t \tDiff");
    for (const CPDCurve* listed = &curve; listed; listed = listed->GetRelatedCurve()) {
        if (curves > 1 && listed->GetDescription()[0] != '\0')
            lines.push_back(listed->GetDescription());
        // The open, high and low belong to the main curve's own days.
        const bool withPrices = prices && listed == &curve;
        for (int k = 0; k < listed->Size(); ++k) {
            // The index into the curve runs backwards for newest first: with 5 points, k = 0 gives
            // point 4, printed as number 5. The same index reads open, high and low, so those
            // curves must match the main one point for point.
            const int i = newestFirst ? listed->Size() - 1 - k : k;
            std::string line = PointLine(*listed, i, order);
            if (withPrices)
                line += PriceField("%-8.4f", *open, i) + PriceField("%5.4f", *high, i) + PriceField("%5.4f", *low, i);
            lines.push_back(line);
        }
    }
    return lines;
}

std::vector<std::string> DisplayedRangeInformationLines(
    const CPDCurve& curve, const CDate& start, const CDate& end, DateFormatSpecifier order)
{
    std::vector<std::string> lines;
    lines.push_back("Start date: \t" + FormattedDate(start, order));
    lines.push_back("End date: \t" + FormattedDate(end, order));
    // Monday to the Monday after is 5, not 7. A range of 520 gives 2.00 years.
    const int days = end.ToIntValue() - start.ToIntValue();
    const double years = days / 260.0;
    char yearsText[32];
    FormatNumberTrimmed(years, "%-8.2f", yearsText, sizeof yearsText);
    lines.push_back(Printed("Number of days: \t%d (%s years)", days, yearsText));
    const double first = curve.GetY(start);
    const double last = curve.GetY(end);
    lines.push_back(Printed("Start value: \t%-8.2f", first));
    lines.push_back(Printed("End value: \t%-8.2f", last));
    // A start value of zero has no percentage, so the change is shown as 0.
    const double change = first != 0.0 ? (last - first) * 100.0 / first : 0.0;
    lines.push_back(Printed("%% change: \t%-8.2f%%", change));
    // No time has passed over a range of one day: there is no yearly rate.
    lines.push_back(days == 0
            ? std::string("Annualized change: \tn/a")
            : Printed("Annualized change: \t%-8.2f%%", (NthRoot(1.0 + change / 100.0, years) - 1.0) * 100.0));

    const int i0 = curve.GetDateIndex(start);
    const int i1 = curve.GetDateIndex(end);
    double low = 0, high = 0;
    int lowAt = -1, highAt = -1;
    // The low, high and change lines appear only if the section yields a low and a high.
    if (curve.CurveSectionHiLo(i0, i1, &low, &high, &lowAt, &highAt)) {
        CDate lowDate, highDate;
        const bool lowDated = curve.GetElement(lowAt, &lowDate, nullptr);
        const bool highDated = curve.GetElement(highAt, &highDate, nullptr);
        if (lowDated)
            lines.push_back(Printed("Low value: \t%-7.2f at %s", low, FormattedDate(lowDate, order).c_str()));
        if (highDated)
            lines.push_back(Printed("High value: \t%-7.2f at %s", high, FormattedDate(highDate, order).c_str()));
        // The change runs from the earlier extreme to the later one and is a percentage of the
        // earlier. A low of 80 before a high of 100 gives 20.00 (25.00%); with the high first it
        // is -20.00 (-20.00%).
        if (lowDated && highDated) {
            if (lowAt < highAt && low != 0.0)
                lines.push_back(
                    Printed("Low to high change: \t%-7.2f (%-6.2f%%)", high - low, (high - low) * 100.0 / low));
            else if (lowAt >= highAt && high != 0.0)
                lines.push_back(
                    Printed("High to low change: \t%-7.2f (%-6.2f%%)", low - high, (low - high) * 100.0 / high));
        }
    }
    double fall = 0, rise = 0;
    int fallAt = -1, riseAt = -1;
    if (curve.CurveSectionLargestSingleDayChanges(i0, i1, &fall, &rise, &fallAt, &riseAt)) {
        // The percentage is of the value one point before the move, so a change of 3 from 60
        // prints 5.00%. A previous value of zero leaves the line out.
        const auto move = [&](const char* label, double size, int at) {
            CDate date;
            const double before = curve.GetY(at - 1);
            if (curve.GetElement(at, &date, nullptr) && before != 0.0)
                lines.push_back(Printed("%s: \t%-7.2f(%-6.2f%%) at %s", label, size, size * 100.0 / before,
                    FormattedDate(date, order).c_str()));
        };
        move("Largest 1 day fall", fall, fallAt);
        move("Largest 1 day rise", rise, riseAt);
    }
    lines.push_back(Printed("Average value: \t%-7.2f", curve.AveragePrice(start.ToIntValue(), end.ToIntValue())));
    lines.push_back(
        Printed("Standard deviation: \t%-7.2f", curve.StandardDeviation(start.ToIntValue(), end.ToIntValue())));
    return lines;
}

std::vector<std::string> DataReportLines(const CPriceDataList& list, DateFormatSpecifier order)
{
    CDate today;
    today.SetToday();
    std::vector<std::string> lines;
    const char* folder = list.GetPathToFiles();
    lines.push_back(Printed("Data directory: %s", folder ? folder : ""));
    lines.push_back("Start date: " + FormattedDate(list.DataStartDate(), order));
    const CDate* last = list.LatestDataDay();
    lines.push_back("End date: " + (last ? FormattedDate(*last, order) : std::string()));
    // Whole years by integer division: 519 days of data print as 1 year, 520 as 2.
    lines.push_back(Printed("Number of days of data: %d (%d years)", list.Size(), list.Size() / 260));
    lines.push_back("Today's date: " + FormattedDate(today, order));
    lines.push_back(" ");
    // Without data there is no first or last day to look for gaps between.
    if (list.Size() == 0)
        return lines;
    // Weekday numbers count weekdays only: each number between two days of data
    // is a missing weekday. Today's prices may be still to come; at a weekend,
    // whose number is Friday's, Friday's have had their time.
    const int until = today.WeekEnd() ? today.ToIntValue() : today.ToIntValue() - 1;
    // Lists the weekday numbers from the first up to, but not including, the second, and none
    // beyond the last day that is due. Data on days 100 and 103 report 101 and 102; neighbouring
    // days report nothing.
    const auto missing = [&](int from, int to) {
        for (int d = from; d < to && d <= until; ++d) {
            CDate day;
            day.FromIntValue(d);
            lines.push_back(Printed("Missing day %s (%s)", FormattedDate(day, order).c_str(), day.DayOfWeekChar()));
        }
    };
    for (int k = 1; k < list.Size(); ++k)
        missing(list.DayDateInt(k - 1) + 1, list.DayDateInt(k));
    // The gap after the newest data, up to and including the last day due. If today's prices are
    // already in, the range is empty.
    missing(list.LatestDataDayInt() + 1, until + 1);
    return lines;
}
