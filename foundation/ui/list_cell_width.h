#pragma once
// What a report list's column needs so that none of its cells is cut short
// with "..." ("FL..." for "FLAT").

class wxListCtrl;
class wxString;

// Room beside a cell's text, so that it is drawn whole.
constexpr int kListCellMargin = 12;

// The width that shows the text whole in the list's font.
int ListCellWidth(const wxListCtrl& list, const wxString& text);

// Sets the column as wide as its widest text needs, and at least atLeast.
void FitListColumn(wxListCtrl& list, int column, int atLeast);
