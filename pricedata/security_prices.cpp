#include "pricedata/security_prices.h"

#include <algorithm>

int SecurityPrices::IndexOf(int32_t date) const
{
    auto it = std::lower_bound(dates.begin(), dates.end(), date);
    return it != dates.end() && *it == date ? static_cast<int>(it - dates.begin()) : -1;
}

int SecurityPrices::IndexAtOrBefore(int32_t date) const
{
    auto it = std::upper_bound(dates.begin(), dates.end(), date);
    return static_cast<int>(it - dates.begin()) - 1;
}

DayPrice SecurityPrices::At(int index) const
{
    DayPrice day;
    day.date = dates[index];
    day.close = close[index];
    if (!open.empty())
        day.open = open[index];
    if (!high.empty())
        day.high = high[index];
    if (!low.empty())
        day.low = low[index];
    if (!volume.empty())
        day.volume = volume[index];
    return day;
}

void SecurityPrices::EnsureColumnsFor(const DayPrice& day)
{
    // A column is made when a source first gives it, filled with "none" so far.
    if (day.open != 0 && open.empty())
        open.assign(dates.size(), 0);
    if (day.high != 0 && high.empty())
        high.assign(dates.size(), 0);
    if (day.low != 0 && low.empty())
        low.assign(dates.size(), 0);
    if (day.volume != 0 && volume.empty())
        volume.assign(dates.size(), 0);
}

void SecurityPrices::Assign(int index, const DayPrice& day)
{
    close[index] = day.close;
    if (!open.empty())
        open[index] = day.open;
    if (!high.empty())
        high[index] = day.high;
    if (!low.empty())
        low[index] = day.low;
    if (!volume.empty())
        volume[index] = day.volume;
}

void SecurityPrices::Append(const DayPrice& day)
{
    dates.push_back(day.date);
    close.push_back(day.close);
    if (!open.empty())
        open.push_back(day.open);
    if (!high.empty())
        high.push_back(day.high);
    if (!low.empty())
        low.push_back(day.low);
    if (!volume.empty())
        volume.push_back(day.volume);
}

void SecurityPrices::Merge(std::vector<DayPrice> days)
{
    // Sorted by date, the last of equal dates kept: readers list a file's days
    // in file order, and a later line corrects an earlier one.
    std::stable_sort(
        days.begin(), days.end(), [](const DayPrice& a, const DayPrice& b) { return a.date < b.date; });
    std::vector<DayPrice> inserts;
    for (size_t i = 0; i < days.size(); ++i) {
        if (i + 1 < days.size() && days[i + 1].date == days[i].date)
            continue;
        const DayPrice& day = days[i];
        EnsureColumnsFor(day);
        if (!dates.empty() && day.date > dates.back() && inserts.empty()) {
            Append(day);
            continue;
        }
        int index = IndexOf(day.date);
        if (index >= 0)
            Assign(index, day);
        else
            inserts.push_back(day);
    }
    if (!inserts.empty())
        MergeInsertions(inserts);
}

void SecurityPrices::MergeInsertions(const std::vector<DayPrice>& inserts)
{
    // Merged in place from the back, one pass over the old days: O(n + k).
    const size_t oldSize = dates.size();
    const size_t total = oldSize + inserts.size();
    dates.resize(total);
    close.resize(total);
    for (auto* column : { &open, &high, &low })
        if (!column->empty())
            column->resize(total);
    if (!volume.empty())
        volume.resize(total);
    size_t a = oldSize;
    size_t b = inserts.size();
    for (size_t w = total; w-- > 0;) {
        const bool fromOld = b == 0 || (a > 0 && dates[a - 1] > inserts[b - 1].date);
        const DayPrice day = fromOld ? At(static_cast<int>(--a)) : inserts[--b];
        dates[w] = day.date;
        Assign(static_cast<int>(w), day);
    }
}

void SecurityPrices::Clear()
{
    dates.clear();
    close.clear();
    open.clear();
    high.clear();
    low.clear();
    volume.clear();
}
