#pragma once
// The report list of the watch-list window: one row per entry, keyed by the
// entry's id, red where the entry's alert is met, every other row shaded until
// a click on a column title sorts it.

#include <array>
#include <string>

#include "foundation/ui/list_cell_width.h"
#include "monitoring/watch_list_rows.h"
#include "shell/row_colour_list_ctrl.h"

class CWatchList;

class CCustomListCtrlWatchList : public CRowColourListCtrl {
public:
    using Cells = std::array<std::string, WatchListRows::kColumnCount>;

    CCustomListCtrlWatchList(wxWindow* parent, int id, const CWatchList& list);

    // Each column as wide as its title and a quarter more.
    void SetColumns(const std::array<std::string, WatchListRows::kColumnCount>& titles);
    // Room a cell's text needs beside it, so that it is drawn whole.
    static constexpr int kCellMargin = kListCellMargin;
    // The last column as wide as `characters` characters of the list's font,
    // at least minCharacters, and at least as wide as each of its texts needs:
    // the list scrolls sideways rather than cut a text short. It also reaches
    // the list's right edge, so that its title is not left narrow beside an
    // empty stretch of header.
    void FitLastColumnChars(int characters, int minCharacters);

    // Each returns the row's index.
    long AddRow(int id, const Cells& cells);
    void UpdateRow(long row, int id, const Cells& cells);
    void DeleteRow(long row);
    // Red text when the row's entry has an alert that is met.
    void UpdateRowAlertColour(long row);

    // -1 when no row is selected.
    long GetSelectedRow() const;
    int GetRowId(long row) const { return static_cast<int>(GetItemData(row)); }
    // As a click on the column's title does.
    void SortByColumn(int column);
    const WatchListSort& GetSort() const { return m_sort; }

private:
    void SetCells(long row, int id, const Cells& cells);
    // Shading by position (until a sort) and the alert colours, after rows moved.
    void RefreshRowColours();
    void ColourRow(long row);

    const CWatchList& m_list;
    WatchListSort m_sort;
    // Rows are shaded alternately until the first sort, which drops the shading.
    bool m_shaded = true;
};
