#pragma once
// The rows of the watch-list window without the window: the column titles, each
// entry's cells from the latest prices, and the order a column click gives.

#include <array>
#include <string>

#include "foundation/cdate.h"

class CWatchRecord;

struct WatchListRows {
    static constexpr int kColumnCount = 7;
    enum Column { Name, Code, Price, Change, PriceDate, DateAdded, Alert };
    // The most rows the window shows; later entries stay in the list and its file.
    static constexpr int kMaxShownRows = 500;
    // The fewest characters the alert column is sized for.
    static constexpr int kMinAlertColumnChars = 8;

    // The titles, padded with blanks to the widths of their columns.
    static const std::array<std::string, kColumnCount>& ColumnTitles();
    // Name, code, latest price, its change and date, date added ("unknown" when
    // it cannot be shown) and the alert's name ("None" without one).
    static std::array<std::string, kColumnCount> Cells(
        const CWatchRecord& entry, DateFormatSpecifier dateOrder);
};

// The order of the rows after clicks on the column titles.
class WatchListSort {
public:
    // A click on a title: false, and the order as it was, for a column that does not sort.
    bool Click(int column);
    int GetColumn() const { return m_column; }
    bool IsAscending() const { return m_ascending; }
    // Below 0 when a comes first in ascending order; a missing entry compares equal.
    static int Compare(const CWatchRecord* a, const CWatchRecord* b, int column);
    // The comparison in the order the clicks chose.
    int CompareInOrder(const CWatchRecord* a, const CWatchRecord* b) const;

private:
    int m_column = -1;
    bool m_ascending = true;
};
