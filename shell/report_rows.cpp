/*
 * Holds the rows of a list as plain data and puts them in order without knowing the window. Add
 * and Set store rows, and Text reads a cell with its bounds checked. NextSortDescending picks the
 * direction for a clicked column, which the caller then passes to Sort together with its own
 * comparison of item data.
 */
#include "shell/report_rows.h"

#include <algorithm>

long CReportRows::Add(long itemData, std::vector<std::string> texts)
{
    m_rows.push_back({ itemData, std::move(texts) });
    return Count() - 1;
}

void CReportRows::Set(long row, long itemData, std::vector<std::string> texts)
{
    if (Has(row))
        m_rows[static_cast<size_t>(row)] = { itemData, std::move(texts) };
}

const std::string& CReportRows::Text(long row, long column) const
{
    // The result is a reference, so the empty text must outlive the call. A reference to a real
    // cell lasts only until the rows are changed.
    static const std::string kNone;
    if (!Has(row) || column < 0 || column >= static_cast<long>(At(row).texts.size()))
        return kNone;
    return At(row).texts[static_cast<size_t>(column)];
}

void CReportRows::Sort(const Compare& compare, bool descending, const Sortable& sortable)
{
    // The sortable rows are moved out with their indexes remembered, sorted, and put back into
    // those same indexes in rising order. With item data 5, 2, T, 9 and T not sortable, places is
    // 0, 1, 3, and the ascending result is 2, 5, T, 9. An empty sortable lets every row take part.
    std::vector<size_t> places;
    std::vector<Row> sorted;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (!sortable || sortable(m_rows[i].itemData)) {
            places.push_back(i);
            sorted.push_back(std::move(m_rows[i]));
        }
    }
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Row& x, const Row& y) {
        // Descending swaps the arguments instead of reversing the result, so equal rows still
        // compare as equal and the stable sort keeps their order in both directions.
        return descending ? compare(y.itemData, x.itemData) < 0 : compare(x.itemData, y.itemData) < 0;
    });
    for (size_t i = 0; i < places.size(); ++i)
        m_rows[places[i]] = std::move(sorted[i]);
}

bool CReportRows::NextSortDescending(int column)
{
    // Clicks on columns 3, 3, 3, 4 give ascending, descending, ascending, ascending. The old
    // column must be compared before the next line overwrites it.
    m_descending = column == m_lastSortedColumn && !m_descending;
    m_lastSortedColumn = column;
    return m_descending;
}
