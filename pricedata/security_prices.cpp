/*
 * Keeps one security's days in parallel columns, where dates and close have equal length and each
 * optional column is either empty or just as long. Merge sorts the given days, makes the columns
 * they need, then appends, overwrites or sets aside each day; MergeInsertions folds in those set
 * aside. MergeLatestPrices goes through Merge and afterwards decides whether the last day is
 * marked as a latest price. The binary searches rely on dates being ascending without repeats.
 */
#include "pricedata/security_prices.h"

#include <algorithm>

int SecurityPrices::IndexOf(int32_t date) const
{
    auto it = std::lower_bound(dates.begin(), dates.end(), date);
    return it != dates.end() && *it == date ? static_cast<int>(it - dates.begin()) : -1;
}

int SecurityPrices::IndexAtOrBefore(int32_t date) const
{
    // upper_bound finds the first later date, and the one before it is the answer. With dates 5,
    // 6, 9 a search for 8 stops at index 2 and gives 1; a search for 4 gives -1.
    auto it = std::upper_bound(dates.begin(), dates.end(), date);
    return static_cast<int>(it - dates.begin()) - 1;
}

DayPrice SecurityPrices::At(int index) const
{
    // A column that is absent leaves its field at 0, the same "none" that a present column would
    // hold.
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

uint32_t SecurityPrices::ColumnsGivenBy(const std::vector<DayPrice>& days)
{
    uint32_t columns = 0;
    for (const DayPrice& day : days)
        columns |= (day.open != 0 ? kOpen : 0) | (day.high != 0 ? kHigh : 0) | (day.low != 0 ? kLow : 0)
            | (day.volume != 0 ? kVolume : 0);
    return columns;
}

// The 0 passed to resize is needed: the columns' allocator leaves new elements uninitialised when
// no value is given. Volume is handled apart because its elements are unsigned and its pointer
// does not fit the list.
void SecurityPrices::EnsureColumns(uint32_t columns, size_t size)
{
    // A column is made when a source first gives it, filled with "none" so far.
    for (auto [flag, column] : { std::pair { kOpen, &open }, { kHigh, &high }, { kLow, &low } })
        if ((columns & flag) && column->size() != size)
            column->resize(size, 0);
    if ((columns & kVolume) && volume.size() != size)
        volume.resize(size, 0);
}

uint32_t SecurityPrices::Columns() const
{
    return (open.empty() ? 0 : kOpen) | (high.empty() ? 0 : kHigh) | (low.empty() ? 0 : kLow)
        | (volume.empty() ? 0 : kVolume);
}

void SecurityPrices::ReserveFor(size_t size)
{
    // A sixteenth to spare: a year of daily updates for a long history, where
    // the vectors' own doubling would leave up to half of every column unused.
    const size_t capacity = size + size / 16 + 16;
    // Only a column too small for `size` is reallocated. For 1600 days the capacity asked for is
    // 1600 + 100 + 16 = 1716, leaving room for 116 more.
    auto reserve = [&](auto& column, bool present) {
        if (present && column.capacity() < size)
            column.reserve(capacity);
    };
    reserve(dates, true);
    reserve(close, true);
    for (PriceColumn* column : { &open, &high, &low })
        reserve(*column, !column->empty());
    reserve(volume, !volume.empty());
}

// The date is not written here: Merge overwrites a day found by its date, and MergeInsertions sets
// the date itself.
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

bool SecurityPrices::Holds(int index, const DayPrice& day) const
{
    const DayPrice held = At(index);
    return held.close == day.close && held.open == day.open && held.high == day.high && held.low == day.low
        && held.volume == day.volume;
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

// Close is not filled in from the held day; it is taken as given, even when 0.
DayPrice SecurityPrices::WithHeldFor(int index, DayPrice day) const
{
    const DayPrice held = At(index);
    for (auto [given, kept] :
        { std::pair { &day.open, held.open }, { &day.high, held.high }, { &day.low, held.low } })
        if (*given == 0)
            *given = kept;
    if (day.volume == 0)
        day.volume = held.volume;
    return day;
}

void SecurityPrices::Merge(std::vector<DayPrice> days, std::vector<int32_t>* changed, Zeros zeros)
{
    // Sorted by date, the last of equal dates kept: readers list a file's days
    // in file order, and a later line corrects an earlier one.
    std::stable_sort(
        days.begin(), days.end(), [](const DayPrice& a, const DayPrice& b) { return a.date < b.date; });
    // After the sort the last element has the newest date, so this one test tells whether any
    // given day reaches the latest price's day.
    if (!days.empty() && days.back().date >= latest.day)
        latest = {};
    const uint32_t given = ColumnsGivenBy(days);
    EnsureColumns(given, dates.size());
    size_t added = 0;
    // Counts each new date once, at its last occurrence, so that the columns are enlarged at most
    // once before days are stored.
    for (size_t i = 0; i < days.size(); ++i)
        if ((i + 1 == days.size() || days[i + 1].date != days[i].date) && IndexOf(days[i].date) < 0)
            ++added;
    ReserveFor(dates.size() + added);
    std::vector<DayPrice> inserts;
    for (size_t i = 0; i < days.size(); ++i) {
        if (i + 1 < days.size() && days[i + 1].date == days[i].date)
            continue;
        DayPrice day = days[i];
        // An empty security has no last date to compare with, so its first days go through
        // `inserts`. Once a day waits there, later new days wait too: with 5 and 9 held, days 7,
        // 9, 10 put 7 and 10 in `inserts` and overwrite 9.
        if (!dates.empty() && day.date > dates.back() && inserts.empty()) {
            Append(day);
        } else if (int index = IndexOf(day.date); index < 0) {
            inserts.push_back(day);
        } else {
            // The held values must be filled in before the comparison; otherwise a day file
            // repeating the held close would count as a change and wipe the open, high and low.
            if (zeros == Zeros::KeepHeld)
                day = WithHeldFor(index, day);
            if (Holds(index, day))
                continue;
            Assign(index, day);
        }
        if (changed != nullptr)
            changed->push_back(day.date);
    }
    if (!inserts.empty())
        MergeInsertions(inserts, given);
}

void SecurityPrices::MergeLatestPrices(std::vector<DayPrice> days, std::vector<int32_t>* changed)
{
    if (days.empty())
        return;
    // Read before the days are moved into Merge, which leaves nothing to rely on in `days`.
    const int32_t last = std::max_element(days.begin(), days.end(), [](const DayPrice& a, const DayPrice& b) {
        return a.date < b.date;
    })->date;
    // Merge resets `latest` when the given days reach its day, so a copy is needed to restore the
    // quote's time if the price turns out to be unchanged.
    const LatestPrice before = latest;
    std::vector<int32_t> changedHere;
    Merge(std::move(days), &changedHere, Zeros::KeepHeld);
    if (last == dates.back()) {
        // A changed or added last day becomes a latest price of unknown time. An unchanged one
        // gets its earlier mark back if it had one, and otherwise remains a close.
        if (std::find(changedHere.begin(), changedHere.end(), last) != changedHere.end())
            latest = { last, 0 };
        else if (before.day == last)
            latest = before;
    }
    if (changed != nullptr)
        changed->insert(changed->end(), changedHere.begin(), changedHere.end());
}

void SecurityPrices::MergeInsertions(const std::vector<DayPrice>& inserts, uint32_t given)
{
    // Merged in place from the back, one pass over the old days: O(n + k).
    const size_t oldSize = dates.size();
    const size_t total = oldSize + inserts.size();
    // Columns already present must grow too, not just those given, since Assign writes to every
    // non-empty column up to the new size.
    EnsureColumns(given | Columns(), total);
    dates.resize(total);
    close.resize(total);
    size_t a = oldSize;
    size_t b = inserts.size();
    for (size_t w = total; w-- > 0;) {
        // The later of the two remaining tails goes to the back. Old dates 5, 9 with insert 7 are
        // written as 9, 7, 5 from the end. The write position never falls below the old days still
        // unread, so none is lost. The inserts must be sorted and hold no date already present.
        const bool fromOld = b == 0 || (a > 0 && dates[a - 1] > inserts[b - 1].date);
        const DayPrice day = fromOld ? At(static_cast<int>(--a)) : inserts[--b];
        dates[w] = day.date;
        Assign(static_cast<int>(w), day);
    }
}

// The code and name stay; only the prices and the latest-price mark go.
void SecurityPrices::Clear()
{
    dates.clear();
    close.clear();
    open.clear();
    high.clear();
    low.clear();
    volume.clear();
    latest = {};
}
