#pragma once
// The one chosen row of the database dialogs' single-choice report lists.

class wxListCtrl;

// The selected row, -1 when none.
int SelectedRow(const wxListCtrl* list);
// Selects the row, puts the caret on it and scrolls it into view.
void SelectRow(wxListCtrl* list, int row);
