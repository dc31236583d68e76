/*
 * Shows rows in their own colours by two routes that share m_rowColours. A setter changes the
 * stored colour and passes the row to ApplyRow. In virtual mode that just asks for a repaint,
 * during which the control calls OnGetItemAttr; otherwise ApplyRow calls OnGetItemAttr itself and
 * copies the colours into the item. Colours are stored whether or not the row exists yet.
 */
#include "shell/row_colour_list_ctrl.h"

#include "foundation/ui/list_header_scroll.h"
#include "shell/colour_wx.h"

CRowColourListCtrl::CRowColourListCtrl(wxWindow* parent, int id, long style)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | style)
{
    KeepListHeaderWithRows(*this);
}

void CRowColourListCtrl::SetRowTextColour(long row, ColourValue colour)
{
    m_rowColours.SetTextColour(static_cast<int>(row), colour);
    ApplyRow(row);
}

void CRowColourListCtrl::ClearRowTextColour(long row)
{
    m_rowColours.ClearTextColour(static_cast<int>(row));
    ApplyRow(row);
}

void CRowColourListCtrl::SetRowBackgroundColour(long row, ColourValue colour)
{
    m_rowColours.SetBackgroundColour(static_cast<int>(row), colour);
    ApplyRow(row);
}

void CRowColourListCtrl::ClearRowBackgroundColour(long row)
{
    m_rowColours.ClearBackgroundColour(static_cast<int>(row));
    ApplyRow(row);
}

void CRowColourListCtrl::ClearRowColours()
{
    m_rowColours.Clear();
    // A virtual list reads the emptied map as it repaints, so one refresh covers all rows. A list
    // with its own items still holds the old colours in them, so each item must be given the
    // list's colours again.
    if (IsVirtual()) {
        Refresh();
        return;
    }
    for (long row = 0; row < GetItemCount(); ++row)
        ApplyRow(row);
}

// Returns null for a row without colours, which leaves it with the list's own look. Otherwise the
// result points to m_attr, which the next coloured row overwrites, so it must be used at once and
// not kept or deleted.
wxItemAttr* CRowColourListCtrl::OnGetItemAttr(long row) const
{
    ColourValue text = 0;
    ColourValue background = 0;
    const bool hasText = m_rowColours.GetTextColour(static_cast<int>(row), &text);
    const bool hasBackground = m_rowColours.GetBackgroundColour(static_cast<int>(row), &background);
    if (!hasText && !hasBackground)
        return nullptr;
    // Starting from a fresh attribute stops a colour of the row asked for before from carrying
    // over when this row has just one of the two set.
    m_attr = wxItemAttr();
    if (hasText)
        m_attr.SetTextColour(ToWxColour(text));
    if (hasBackground)
        m_attr.SetBackgroundColour(ToWxColour(background));
    return &m_attr;
}

void CRowColourListCtrl::ApplyRow(long row)
{
    // A colour may be set before its row is added. It stays in the map, but a list with its own
    // items shows it only once ApplyRow runs again for that row.
    if (row < 0 || row >= GetItemCount())
        return;
    if (IsVirtual()) {
        RefreshItem(row);
        return;
    }
    // An item keeps a colour once given one, so a cleared row gets the list's own.
    const wxItemAttr* attr = OnGetItemAttr(row);
    // The two colours are decided separately: a row with just a background colour gets the list's
    // own text colour here.
    SetItemTextColour(row, attr && attr->HasTextColour() ? attr->GetTextColour() : GetTextColour());
    SetItemBackgroundColour(
        row, attr && attr->HasBackgroundColour() ? attr->GetBackgroundColour() : GetBackgroundColour());
}
