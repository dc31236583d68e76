/*
 * Turns the text of a price history into four curves by way of a map keyed by date, adding each
 * day to all four in one step so that their points stay aligned. The curves are built aside and
 * moved to the caller at the end, so a failed read leaves the caller's curves alone.
 */
#include "pricedata/history_curves.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "pricedata/price_file_reader.h"

namespace {

HistoryCurves::Ptr NewCurve(int capacity)
{
    return HistoryCurves::Ptr(NewPDCurve(capacity, 0, PDCT_PRICE), CPDCurve::DeletePDCurve);
}

} // namespace

bool ReadHistoryCurves(std::string_view text, HistoryCurves* curves, std::string* error)
{
    std::vector<DayPrice> days;
    price_files::ReadReport report;
    if (!price_files::ReadHistory(text, &days, &report)) {
        // The first line it could not read says more than "no prices" after it.
        if (error)
            *error = report.skipped.empty() ? report.error : report.skipped.front();
        return false;
    }
    std::map<int32_t, DayPrice> byDate;
    for (const DayPrice& day : days)
        byDate[day.date] = day;
    const int size = static_cast<int>(byDate.size());
    HistoryCurves read { NewCurve(size), NewCurve(size), NewCurve(size), NewCurve(size) };
    for (const auto& [date, day] : byDate) {
        // Dividing by 100.0 turns a stored 1234 into 12.34.
        read.close->AddPoint(date, day.close / 100.0);
        read.open->AddPoint(date, day.open / 100.0);
        read.high->AddPoint(date, day.high / 100.0);
        read.low->AddPoint(date, day.low / 100.0);
    }
    *curves = std::move(read);
    return true;
}
