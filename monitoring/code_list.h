#pragma once
// What the detailed security list shows, apart from its window: each
// security's close on a closing date, its change against a comparison date,
// its volume and volume change and the gradients of two moving averages; the
// rows' texts, colours and orders, and the dates the list starts with.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/cdate.h"
#include "shell/colour_value.h"

class CPriceDataList;

struct CCodeListRow {
    std::string code;
    std::string name;
    double price = 0;
    double change = 0;
    double percentChange = 0;
    std::uint32_t volume = 0;
    std::int32_t volumeChange = 0;
    double ma1Gradient = 0; // 0 when it cannot be computed
    double ma2Gradient = 0;
    bool noComparison = false; // no comparison price: the change cells stay empty
};

// The two moving averages of the gradient columns, as a new chart draws them.
struct CodeListAverages {
    int ma1Type = 0;
    int ma1Period = 40;
    int ma2Type = 0;
    int ma2Period = 60;

    static CodeListAverages FromSettings();
};

namespace codelist {

constexpr int kColumns = 9;
extern const char* const kColumnTitles[kColumns];

constexpr ColourValue kFallColour = 0x2828AA;
constexpr ColourValue kRiseColour = 0xFDA429;
constexpr ColourValue kUnchangedColour = 0xFFFFFF;
constexpr ColourValue kBackgroundColour = 0;
constexpr ColourValue kNoComparisonColour = 0x565656;

// The closing date (the database's latest day, or the day before it when the
// latest has fewer than 30 prices and onlyLatest is off; then back to a day
// with data) and the comparison date (the day of data before it). Both stay
// empty without data.
void StartDates(const CPriceDataList& list, bool onlyLatest, CDate* closing, CDate* comparison);

// Every security priced on the closing date (and on the latest day, with
// onlyLatest), in database order; none when either date has no data.
std::vector<CCodeListRow> Rows(const CPriceDataList& list, const CDate& closing, const CDate& comparison,
    bool onlyLatest, const CodeListAverages& averages);

std::string CellText(const CCodeListRow& row, int column);
ColourValue RowColour(const CCodeListRow& row);

// Below 0 when a comes before b in the column's ascending order.
int Compare(const CCodeListRow& a, const CCodeListRow& b, int column);

// The columns' widths over a list's width: the code column half a ninth, the
// name two ninths, the rest share what is left; the last takes what the
// divisions leave over, so that together they are exactly the width. The code
// column is at least codeWidth (its longest code whole), taken from the name.
std::array<int, kColumns> ColumnWidths(int width, int codeWidth = 0);

// A picked date replaces the current one when it differs and is a weekday; true when it did.
bool TakePickedDate(const CDate& picked, CDate* current);

} // namespace codelist

// The order of the list: a click on the column sorted last turns the order
// round, a click on another sorts it ascending.
class CodeListOrder {
public:
    void Click(int column);
    void Sort(std::vector<CCodeListRow>& rows) const;
    int Column() const { return m_column; }
    bool Descending() const { return m_descending; }

private:
    int m_column = -1;
    bool m_descending = false;
};
