/*
 * Builds the text cells of a watch-list row and decides the order of rows after a click on a
 * column title. Cells and Compare both look up the latest price and change by the entry's code on
 * each call and store nothing, so sorting works on the values and not on the cell texts. Click
 * records the column and direction, and CompareInOrder applies them to the ascending result of
 * Compare.
 */
#include "monitoring/watch_list_rows.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "database/price_access.h"
#include "monitoring/watch_record.h"

namespace {

std::string Padded(const char* title, size_t length)
{
    std::string text(title);
    if (text.size() < length)
        text.resize(length, ' ');
    return text;
}

std::string Formatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    std::string trimmed(text);
    // For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so
    // everything is erased. Otherwise just the padding goes: 12.5 through "%-8.2f" ends as
    // "12.50".
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    return trimmed;
}

std::string DateText(const CDate& date, DateFormatSpecifier order)
{
    if (!date.Valid())
        return {};
    char text[32] = {};
    date.GetFormattedDate(text, sizeof text, order);
    return text;
}

int Sign(long long difference)
{
    return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

} // namespace

const std::array<std::string, WatchListRows::kColumnCount>& WatchListRows::ColumnTitles()
{
    static const std::array<std::string, kColumnCount> titles { Padded("Security Name", 35),
        Padded("Code", 12), Padded("Current Price", 16), Padded("Change", 10), Padded("Date", 18),
        Padded("Date Added", 15), Padded("Alert", 46) };
    return titles;
}

std::array<std::string, WatchListRows::kColumnCount> WatchListRows::Cells(
    const CWatchRecord& entry, DateFormatSpecifier dateOrder)
{
    CDate priceDate;
    const double price = GetLatestPriceForCode(entry.GetCode(), &priceDate);
    const double change = GetLatestPriceChange(entry.GetCode());
    std::string added = DateText(entry.GetDateAdded(), dateOrder);
    if (added.size() < 8)
        added = "unknown";
    // A price of 0 or less shows as "0.00" with an empty date. Only a rise needs its sign added:
    // 0.3 gives "+0.30", while -0.3 gives "-0.30" by itself.
    return { entry.GetName(), entry.GetCode(), Formatted("%-8.2f", price > 0 ? price : 0),
        Formatted(change > 0 ? "+%-5.2f" : "%-5.2f", change), price > 0 ? DateText(priceDate, dateOrder) : "",
        added, entry.GetAlertName() };
}

bool WatchListSort::Click(int column)
{
    if (column < WatchListRows::Name || column > WatchListRows::Alert || column == WatchListRows::PriceDate
        || column == WatchListRows::DateAdded)
        return false;
    // Must run before m_column is replaced: the same column again flips the direction, another
    // column starts ascending.
    m_ascending = !(column == m_column && m_ascending);
    m_column = column;
    return true;
}

int WatchListSort::Compare(const CWatchRecord* a, const CWatchRecord* b, int column)
{
    if (!a || !b)
        return 0;
    switch (column) {
    case WatchListRows::Name:
        return Sign(std::strcmp(a->GetName(), b->GetName()));
    case WatchListRows::Code:
        return Sign(std::strcmp(a->GetCode(), b->GetCode()));
    case WatchListRows::Price: {
        const auto whole = [](const CWatchRecord* entry) {
            return static_cast<long long>(std::trunc(GetLatestPriceForCode(entry->GetCode(), nullptr)));
        };
        return Sign(whole(a) - whole(b));
    }
    case WatchListRows::Change: {
        const auto hundredths = [](const CWatchRecord* entry) {
            return static_cast<long long>(std::trunc(GetLatestPriceChange(entry->GetCode()) * 100));
        };
        return Sign(hundredths(a) - hundredths(b));
    }
    case WatchListRows::Alert:
        return Sign(std::strcmp(a->GetAlertName(), b->GetAlertName()));
    default:
        return 0;
    }
}

int WatchListSort::CompareInOrder(const CWatchRecord* a, const CWatchRecord* b) const
{
    // Before the first sortable click m_column is -1, for which Compare returns 0. Ties stay ties
    // in either direction.
    const int order = Compare(a, b, m_column);
    return m_ascending ? order : -order;
}
