#pragma once
// The report list of the watch-list window: one row per entry, keyed by the
// entry's id, red where the entry's alert is met, every other row shaded, and
// sorted by a click on a column title.

#include <array>
#include <string>

#include "monitoring/watch_list_rows.h"
#include "shell/row_colour_list_ctrl.h"

class CWatchList;

class CCustomListCtrlWatchList : public CRowColourListCtrl {
public:
    using Cells = std::array<std::string, WatchListRows::kColumnCount>;

    CCustomListCtrlWatchList(wxWindow* parent, int id, const CWatchList& list);

    // Each column as wide as its title and a quarter more.
    void SetColumns(const std::array<std::string, WatchListRows::kColumnCount>& titles);
    // The last column as wide as the characters need, at least minCharacters
    // wide, and no wider than the list has room for beside the other columns
    // and a vertical scroll bar: a longer text ends in an ellipsis.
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
    // Shading by position and the alert colours, after rows moved.
    void RefreshRowColours();
    void ColourRow(long row);

    const CWatchList& m_list;
    WatchListSort m_sort;
};
