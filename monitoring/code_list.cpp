/*
 * Turns price data into the rows of a code list, comparing a closing day with an earlier one.
 * StartDates proposes the two days, TakePickedDate lets a chosen day replace one, and Rows builds
 * a row for each company with a price. CellText, Compare and ColumnWidths all rely on the column
 * order of kColumnTitles, so a change of columns has to reach each of them. CodeListOrder keeps
 * the clicked column and direction between sorts.
 */
#include "monitoring/code_list.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

#include "foundation/registry_helpers.h"
#include "pricedata/price_data_list.h"
#include "shell/settings_table.h"

namespace {

constexpr int kFewPrices = 30;

int ReadSetting(const char* name, int fallback)
{
    // Reads into the parameter itself, so the default is what returns when nothing is written to
    // it.
    GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, &fallback);
    return fallback;
}

std::string Printed(const char* format, auto value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

CDate WeekdayBefore(CDate date)
{
    date.AddDays(-1);
    return date;
}

// A magnitude after one minus sign when below 0; the format pads the magnitude, not the sign.
std::string Signed(double value, const char* format)
{
    return value < 0 ? "-" + Printed(format, -value) : Printed(format, value);
}

int Truncated(double value)
{
    return static_cast<int>(value);
}

} // namespace

CodeListAverages CodeListAverages::FromSettings()
{
    // The member defaults of a new object serve as the fallbacks for settings that are absent.
    CodeListAverages a;
    a.ma1Period = ReadSetting("MovingAverage1Range", a.ma1Period);
    a.ma1Type = ReadSetting("MovingAverage1Type", a.ma1Type);
    a.ma2Period = ReadSetting("MovingAverage2Range", a.ma2Period);
    a.ma2Type = ReadSetting("MovingAverage2Type", a.ma2Type);
    return a;
}

namespace codelist {

const char* const kColumnTitles[kColumns] = { "Code", "Name", "Price", "Change", "% Change", "Volume",
    "Volume Change", "MA1 Grad", "MA2 Grad" };

void StartDates(const CPriceDataList& list, bool onlyLatest, CDate* closing, CDate* comparison)
{
    *closing = CDate();
    *comparison = CDate();
    const CDate* latest = list.LatestDataDay();
    // Both dates have been reset by now, so a list without data leaves them at their default.
    if (!latest)
        return;
    *closing = *latest;
    if (!onlyLatest) {
        const CDate before = WeekdayBefore(*closing);
        const int onLatest = list.NumberWithValidPriceOnDate(*closing);
        // Passes over a latest day that is barely filled: with 12 prices on it and 900 on the day
        // before, the day before becomes the closing day. With 30 or more, or no more on the day
        // before, the latest stays.
        if (onLatest < kFewPrices && list.NumberWithValidPriceOnDate(before) > onLatest)
            *closing = before;
    }
    // The start of the data bounds the walk back, which would otherwise have no end in a list
    // without a match.
    while (!list.DataExistsOnDate(*closing) && *closing > list.DataStartDate())
        closing->AddDays(-1);
    *comparison = WeekdayBefore(*closing);
    // Takes at most Size() steps. If no day with data turns up, Rows finds no comparison day and
    // returns no rows.
    for (int step = 0; step < list.Size() && !list.GetDayDataByDate(*comparison); ++step)
        comparison->AddDays(-1);
}

std::vector<CCodeListRow> Rows(const CPriceDataList& list, const CDate& closing, const CDate& comparison,
    bool onlyLatest, const CodeListAverages& averages)
{
    std::vector<CCodeListRow> rows;
    if (list.Size() == 0)
        return rows;
    const CPriceDataOnDay* latestDay = list.GetDayData(list.Size() - 1);
    const CPriceDataOnDay* closingDay = list.GetDayDataByDate(closing);
    const CPriceDataOnDay* comparisonDay = list.GetDayDataByDate(comparison);
    const CPriceDataOnDay* dayBefore = list.GetDayDataByDate(WeekdayBefore(comparison));
    // dayBefore may be missing, since it merely fills gaps in the comparison day.
    if (!latestDay || !closingDay || !comparisonDay)
        return rows;
    rows.reserve(static_cast<size_t>(list.NumberOfCompanies()));
    // The position i has to mean the same company on all the days, because prices are fetched by
    // position and not by code.
    for (int i = 0; i < list.NumberOfCompanies(); ++i) {
        const char* code = nullptr;
        const char* name = nullptr;
        float unused = 0;
        unsigned volume = 0, comparisonVolume = 0, ignored = 0;
        if (!closingDay->CodeAndNameAndPrice(i, &code, &name, &unused, &volume)
            || !comparisonDay->CodeAndNameAndPrice(i, nullptr, nullptr, &unused, &comparisonVolume)
            || !latestDay->CodeAndNameAndPrice(i, nullptr, nullptr, &unused, &ignored))
            continue;
        const double price = closingDay->Price(i);
        if (price <= 0 || (onlyLatest && latestDay->Price(i) <= 0))
            continue;
        double comparisonPrice = comparisonDay->Price(i);
        // A company without a price on the comparison day is compared with the day before it, and
        // the volume is taken from there too, so that both figures belong to one day.
        if (comparisonPrice <= 0 && dayBefore) {
            comparisonPrice = dayBefore->Price(i);
            dayBefore->CodeAndNameAndPrice(i, nullptr, nullptr, &unused, &comparisonVolume);
        }
        CCodeListRow row;
        row.code = code ? code : "";
        row.name = name ? name : "";
        row.price = price;
        if (comparisonPrice > 0) {
            row.change = price - comparisonPrice;
            // From 200 to 210 the change is 10, which is 5 %.
            row.percentChange = row.change * 100.0 / comparisonPrice;
        } else {
            // Keeps "nothing to compare with" apart from a change of 0: the two change cells stay
            // blank and the row gets its own colour.
            row.noComparison = true;
        }
        row.volume = volume;
        // The unsigned difference wraps below 0 and the cast brings the sign back: 100 after 150
        // gives -50.
        row.volumeChange = static_cast<std::int32_t>(volume - comparisonVolume);
        if (!list.GetMACurveGradientAtDate(code, closing, averages.ma1Type, averages.ma1Period, &row.ma1Gradient))
            row.ma1Gradient = 0;
        if (!list.GetMACurveGradientAtDate(code, closing, averages.ma2Type, averages.ma2Period, &row.ma2Gradient))
            row.ma2Gradient = 0;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string CellText(const CCodeListRow& row, int column)
{
    switch (column) {
    case 0:
        return row.code;
    case 1:
        return row.name;
    case 2:
        return Printed("%-8.2f", row.price);
    case 3:
        return row.noComparison ? std::string() : Signed(row.change, "%-7.2f");
    case 4:
        return row.noComparison ? std::string() : Signed(row.percentChange, "%-6.2f%%");
    case 5:
        return row.volume == 0 ? std::string() : Printed("%-u", row.volume);
    case 6:
        return Printed("%-d", row.volumeChange);
    case 7:
        return Printed("%-8.4f", row.ma1Gradient);
    case 8:
        return Printed("%-8.4f", row.ma2Gradient);
    default:
        return std::string();
    }
}

ColourValue RowColour(const CCodeListRow& row)
{
    if (row.noComparison)
        return kNoComparisonColour;
    // Goes by the unrounded change, so a rise of 0.001 has the rise colour although its cell reads
    // 0.00.
    return row.change > 0 ? kRiseColour : row.change < 0 ? kFallColour : kUnchangedColour;
}

int Compare(const CCodeListRow& a, const CCodeListRow& b, int column)
{
    const auto difference = [](auto x, auto y) { return x < y ? -1 : x > y ? 1 : 0; };
    switch (column) {
    case 0:
        return strcasecmp(a.code.c_str(), b.code.c_str());
    case 1:
        return strcasecmp(a.name.c_str(), b.name.c_str());
    case 2:
        // Compares whole hundredths: 1.239 and 1.231 both become 123 and tie.
        return difference(Truncated(a.price * 100), Truncated(b.price * 100));
    case 3:
        return difference(Truncated(a.change * 100), Truncated(b.change * 100));
    case 4:
        return difference(Truncated(a.percentChange), Truncated(b.percentChange));
    case 5:
        return difference(a.volume, b.volume);
    case 6:
        return difference(a.volumeChange, b.volumeChange);
    case 7:
        // Four decimals count, as many as the cell shows.
        return difference(Truncated(a.ma1Gradient * 10000), Truncated(b.ma1Gradient * 10000));
    case 8:
        return difference(Truncated(a.ma2Gradient * 10000), Truncated(b.ma2Gradient * 10000));
    default:
        return 0;
    }
}

// Shares out the width in ninths, the code column taking what it needs from the name column. For
// 900 with a code width of 70, w is 100 and h 50: the code gets 70, the name 180 and the others 93
// each, 901 in all, so the last is corrected to 92.
std::array<int, kColumns> ColumnWidths(int width, int codeWidth)
{
    const int w = std::max(width, 0) / kColumns;
    const int h = w / 2;
    std::array<int, kColumns> widths {};
    // The upper bound keeps the name column from going below 0 however wide the codes are.
    widths[0] = std::min(std::max(h, codeWidth), h + 2 * w);
    widths[1] = 2 * w - (widths[0] - h);
    int used = widths[0] + widths[1];
    for (int c = 2; c < kColumns; ++c) {
        widths[static_cast<size_t>(c)] = w + (h - w) / 7;
        used += widths[static_cast<size_t>(c)];
    }
    widths[kColumns - 1] += std::max(width, 0) - used;
    return widths;
}

bool TakePickedDate(const CDate& picked, CDate* current)
{
    // A weekend, an invalid date or the date already set leaves *current untouched, and false
    // tells the caller that nothing changed.
    if (!picked.Valid() || picked.WeekEnd() || picked == *current)
        return false;
    *current = picked;
    return true;
}

} // namespace codelist

void CodeListOrder::Click(int column)
{
    // Needs the previous column, so m_column is set afterwards. A second click on a column
    // reverses it; another column starts ascending.
    m_descending = column == m_column ? !m_descending : false;
    m_column = column;
}

void CodeListOrder::Sort(std::vector<CCodeListRow>& rows) const
{
    // A negative column means no order was chosen, and the rows stay as Rows made them.
    if (m_column < 0)
        return;
    std::stable_sort(rows.begin(), rows.end(), [this](const CCodeListRow& a, const CCodeListRow& b) {
        // Descending swaps the arguments instead of negating the result: equal rows must compare
        // as false both ways, and they keep their earlier order in either direction.
        return m_descending ? codelist::Compare(b, a, m_column) < 0 : codelist::Compare(a, b, m_column) < 0;
    });
}
