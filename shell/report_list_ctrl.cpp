/*
 * Feeds a virtual list control from the rows in m_rows: the control holds no texts itself and asks
 * OnGetItemText for a cell's text when it draws it. Methods that change the number of rows alter
 * m_rows first and then call Reshow, which gives the control the new count and repaints. A row
 * index ties together m_rows, the base class's row colours and the control's selection. Sorting
 * moves only the rows, so the selection is dropped and the shading stays at its indexes.
 */
#include "shell/report_list_ctrl.h"

#include "foundation/ui/cp1252_text.h"

CReportListCtrl::CReportListCtrl(wxWindow* parent, int id)
    : CRowColourListCtrl(parent, id, wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxBORDER_SUNKEN)
{
}

void CReportListCtrl::AddColumns(const std::vector<std::string>& titles)
{
    for (const std::string& title : titles) {
        // The count is read again for each title, so a column that could not be inserted leaves no
        // gap: the next title takes the same index.
        const int column = GetColumnCount();
        const wxString text = FromCp1252(title);
        if (InsertColumn(column, text, wxLIST_FORMAT_LEFT) < 0)
            continue;
        // Multiplying before dividing keeps the extra quarter in integer arithmetic: a title 80
        // pixels wide gives 800 / 8 = 100, whereas 10 / 8 on its own would be 1.
        SetColumnWidth(column, GetTextExtent(text).x * 10 / 8);
    }
}

long CReportListCtrl::AddRow(long itemData, std::vector<std::string> texts)
{
    const long row = m_rows.Add(itemData, std::move(texts));
    // Indexes 0, 2, 4 and so on are shaded. The control's item count does not include the new row
    // yet, so this call just stores the colour, and Reshow below makes the row appear with it.
    if (row % 2 == 0)
        SetRowBackgroundColour(row, kAlternateRowColour);
    Reshow();
    return row;
}

void CReportListCtrl::SetRowTexts(long row, long itemData, std::vector<std::string> texts)
{
    m_rows.Set(row, itemData, std::move(texts));
    // Set ignores a row that does not exist, and the repaint follows the same rule. The row count
    // cannot change here, so repainting the one item is enough.
    if (m_rows.Has(row))
        RefreshItem(row);
}

void CReportListCtrl::DeleteAllRows()
{
    m_rows.Clear();
    // Colours are kept by row index, apart from the rows, so any left here would show up on the
    // new rows that take those indexes.
    ClearRowColours();
    Reshow();
}

long CReportListCtrl::GetSelectedRow() const
{
    // Starting from -1 makes the search include row 0.
    return GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void CReportListCtrl::SelectRow(long row)
{
    SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

void CReportListCtrl::DeselectRow(long row)
{
    if (m_rows.Has(row))
        SetItemState(row, 0, wxLIST_STATE_SELECTED);
}

std::string CReportListCtrl::GetColumnTitle(int column) const
{
    wxListItem item;
    // The mask tells GetColumn which fields to fill in; without it the item's text would not be
    // asked for.
    item.SetMask(wxLIST_MASK_TEXT);
    if (column < 0 || column >= GetColumnCount() || !GetColumn(column, item))
        return "";
    // The title is cut before its blanks are trimmed, so a cut that falls just after a blank
    // leaves no blank at the end.
    std::string title = ToCp1252(item.GetText()).substr(0, kMaxTitleLength);
    // For a title of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole text is erased.
    title.erase(title.find_last_not_of(' ') + 1);
    return title;
}

std::vector<std::string> CReportListCtrl::ColumnTitles() const
{
    std::vector<std::string> titles;
    for (int column = 0; column < GetColumnCount(); ++column)
        titles.push_back(GetColumnTitle(column));
    return titles;
}

void CReportListCtrl::SetColumnWidthInChars(int column, int characters)
{
    // A width of 6 pixels stands in when the font reports none, so the column does not collapse to
    // nothing: 10 characters then give 60 pixels.
    const int average = GetCharWidth();
    SetColumnWidth(column, characters * (average > 0 ? average : 6));
}

wxString CReportListCtrl::OnGetItemText(long row, long column) const
{
    // A cell that the row lacks comes back from Text as empty, so rows may have fewer texts than
    // the list has columns.
    return FromCp1252(m_rows.Text(row, column));
}

void CReportListCtrl::SortByColumn(
    int column, const CReportRows::Compare& compare, const CReportRows::Sortable& sortable)
{
    // This call also records the column and direction for the next click, so it must run exactly
    // once for each sort.
    const bool descending = m_rows.NextSortDescending(column);
    const long selected = GetSelectedRow();
    // The selection belongs to an index, not to a row's data. Left in place, it would mark
    // whichever row the sort moved there.
    if (selected >= 0)
        DeselectRow(selected);
    m_rows.Sort(compare, descending, sortable);
    Refresh();
}

void CReportListCtrl::Reshow()
{
    // The control asks for texts only below its item count, so the count has to follow m_rows
    // before the repaint.
    SetItemCount(m_rows.Count());
    Refresh();
}
