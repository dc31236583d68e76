#include "foundation/ui/list_cell_width.h"

#include <algorithm>

#include <wx/listctrl.h>

int ListCellWidth(const wxListCtrl& list, const wxString& text)
{
    return list.GetTextExtent(text).x + kListCellMargin;
}

void FitListColumn(wxListCtrl& list, int column, int atLeast)
{
    // Characters of a proportional font differ in width: each text is measured.
    int width = atLeast;
    for (long row = 0; row < list.GetItemCount(); ++row)
        width = std::max(width, ListCellWidth(list, list.GetItemText(row, column)));
    list.SetColumnWidth(column, width);
}
