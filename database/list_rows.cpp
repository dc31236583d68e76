/*
 * Finds and sets a list's selected row through its item state; a search from -1 starts at row 0.
 */
#include "database/list_rows.h"

#include <wx/listctrl.h>

int SelectedRow(const wxListCtrl* list)
{
    return static_cast<int>(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void SelectRow(wxListCtrl* list, int row)
{
    list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
        wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    list->EnsureVisible(row);
}
