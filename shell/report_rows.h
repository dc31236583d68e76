#pragma once
// The rows of a report list kept apart from the window: each row's cell texts
// (code page 1252) and its item data, and the sort by a comparison of item
// data. Rows the comparison cannot place (such as a list's total rows) keep
// their positions, so the sort stays a strict order.

#include <functional>
#include <string>
#include <vector>

class CReportRows {
public:
    struct Row {
        long itemData = 0;
        std::vector<std::string> texts;
    };
    // Negative, 0 or positive as the row of item data a sorts before, with or after b's.
    using Compare = std::function<int(long a, long b)>;
    // Whether a row takes part in the sort.
    using Sortable = std::function<bool(long itemData)>;

    long Add(long itemData, std::vector<std::string> texts);
    void Set(long row, long itemData, std::vector<std::string> texts);
    void Clear() { m_rows.clear(); }
    long Count() const { return static_cast<long>(m_rows.size()); }
    bool Has(long row) const { return row >= 0 && row < Count(); }
    const Row& At(long row) const { return m_rows[static_cast<size_t>(row)]; }
    // The cell's text; empty for a cell the row does not have.
    const std::string& Text(long row, long column) const;

    // Sorts the sortable rows among their own positions; equal rows keep their order.
    void Sort(const Compare& compare, bool descending, const Sortable& sortable = {});
    // A click on a column's title: descending when it is the column sorted last
    // and that sort was ascending; any other column sorts ascending.
    bool NextSortDescending(int column);

private:
    std::vector<Row> m_rows;
    int m_lastSortedColumn = -1;
    bool m_descending = false;
};
