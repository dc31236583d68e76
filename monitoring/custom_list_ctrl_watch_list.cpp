/*
 * Shows watch-list entries as rows that carry the entry's id as item data; alert colours and
 * sorting look the entry up by that id, so a row's position never identifies it. Colours, by
 * contrast, are set by position, so a deletion or a sort is followed by clearing and setting them
 * all again.
 */
#include "monitoring/custom_list_ctrl_watch_list.h"

#include <algorithm>

#include "foundation/ui/cp1252_text.h"
#include "monitoring/watch_list.h"

namespace {

constexpr ColourValue kAlertTextColour = MakeColourValue(255, 0, 0);

// Carries two pointers through the single integer that SortItems passes on. It can live on the
// caller's stack because SortItems finishes before it returns.
struct SortContext {
    const CWatchList* list;
    const WatchListSort* sort;
};

// id1 and id2 are the rows' item data, that is entry ids, not row indices.
int wxCALLBACK CompareRows(wxIntPtr id1, wxIntPtr id2, wxIntPtr data)
{
    const auto* context = reinterpret_cast<const SortContext*>(data);
    return context->sort->CompareInOrder(
        context->list->FindById(static_cast<int>(id1)), context->list->FindById(static_cast<int>(id2)));
}

} // namespace

CCustomListCtrlWatchList::CCustomListCtrlWatchList(wxWindow* parent, int id, const CWatchList& list)
    : CRowColourListCtrl(parent, id, wxLC_SINGLE_SEL)
    , m_list(list)
{
    Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& event) { SortByColumn(event.GetColumn()); });
}

void CCustomListCtrlWatchList::SetColumns(const std::array<std::string, WatchListRows::kColumnCount>& titles)
{
    // Multiplies before dividing to keep the integer arithmetic exact enough: a title of 80 pixels
    // gives 100.
    for (const std::string& title : titles)
        AppendColumn(FromCp1252(title), wxLIST_FORMAT_LEFT, GetTextExtent(FromCp1252(title)).x * 10 / 8);
}

void CCustomListCtrlWatchList::FitLastColumnChars(int characters, int minCharacters)
{
    const int perChar = (GetCharWidth() > 0 ? GetCharWidth() : 6) + 1;
    const int last = GetColumnCount() - 1;
    int room = GetClientSize().x;
    for (int column = 0; column < last; ++column)
        room -= GetColumnWidth(column);
    // With 8 pixels a character, 30 characters ask for 240; if the other columns leave 300 of the
    // client width, the column gets 300.
    FitListColumn(*this, last, std::max(std::max(minCharacters, characters) * perChar, room));
}

long CCustomListCtrlWatchList::AddRow(int id, const Cells& cells)
{
    const long row = InsertItem(GetItemCount(), wxString());
    SetCells(row, id, cells);
    // Must follow SetCells, which stores the id that the alert colour is looked up by.
    ColourRow(row);
    return row;
}

void CCustomListCtrlWatchList::UpdateRow(long row, int id, const Cells& cells)
{
    if (row < 0 || row >= GetItemCount())
        return;
    SetCells(row, id, cells);
    UpdateRowAlertColour(row);
}

void CCustomListCtrlWatchList::DeleteRow(long row)
{
    if (row < 0 || row >= GetItemCount())
        return;
    DeleteItem(row);
    // The rows below have moved up by one, so their shading no longer fits their positions.
    RefreshRowColours();
}

void CCustomListCtrlWatchList::UpdateRowAlertColour(long row)
{
    const CWatchRecord* entry = m_list.FindById(GetRowId(row));
    if (entry && entry->IsAlertTriggered())
        SetRowTextColour(row, kAlertTextColour);
    else
        ClearRowTextColour(row);
}

long CCustomListCtrlWatchList::GetSelectedRow() const
{
    return GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void CCustomListCtrlWatchList::SortByColumn(int column)
{
    if (!m_sort.Click(column))
        return;
    SortContext context { &m_list, &m_sort };
    SortItems(CompareRows, reinterpret_cast<wxIntPtr>(&context));
    // Cleared before the recolouring, so that the pass sets only the alert colours.
    m_shaded = false;
    RefreshRowColours();
}

void CCustomListCtrlWatchList::SetCells(long row, int id, const Cells& cells)
{
    for (int column = 0; column < WatchListRows::kColumnCount; ++column)
        SetItem(row, column, FromCp1252(cells[static_cast<size_t>(column)]));
    SetItemData(row, id);
}

void CCustomListCtrlWatchList::RefreshRowColours()
{
    ClearRowColours();
    for (long row = 0; row < GetItemCount(); ++row)
        ColourRow(row);
}

void CCustomListCtrlWatchList::ColourRow(long row)
{
    if (m_shaded && row % 2 == 0)
        SetRowBackgroundColour(row, kAlternateRowColour);
    UpdateRowAlertColour(row);
}
