#pragma once
// The report list of the portfolio, watch-list and warnings windows: a list in
// report mode whose single rows can have their own text and background colours.
// Works in virtual mode too, where the colours are asked for as rows are drawn.

#include <wx/listctrl.h>

#include "shell/row_colour_map.h"

class CRowColourListCtrl : public wxListCtrl {
public:
    // The background that shades every other row of the program's lists.
    static constexpr ColourValue kAlternateRowColour = MakeColourValue(0xE1, 0xE1, 0xE1);

    CRowColourListCtrl(wxWindow* parent, int id, long style = 0);

    void SetRowTextColour(long row, ColourValue colour);
    void ClearRowTextColour(long row);
    void SetRowBackgroundColour(long row, ColourValue colour);
    void ClearRowBackgroundColour(long row);
    // Drops every row's colours (before the list is filled again).
    void ClearRowColours();

protected:
    wxItemAttr* OnGetItemAttr(long row) const override;

private:
    // Shows the row's colours now (a list with its own items keeps them per item).
    void ApplyRow(long row);

    CRowColourMap m_rowColours;
    mutable wxItemAttr m_attr;
};
