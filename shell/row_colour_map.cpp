/*
 * Keeps row colours in an unsorted vector that is searched from the front, with at most one entry
 * for a row. Flag bits tell which of an entry's two colours are set, so a colour value of 0 is
 * still a real colour. Set and ClearFlag work together to reuse entries: clearing the last flag
 * marks the entry free, and Set takes a free entry before it adds one.
 */
#include "shell/row_colour_map.h"

#include <algorithm>

ColourValue& CRowColourMap::ColourOf(Entry& entry, unsigned char flag)
{
    return flag == kTextSet ? entry.text : entry.background;
}

int CRowColourMap::Set(int row, unsigned char flag, ColourValue colour)
{
    // Row -1 marks free entries, so storing a colour under it would match one of them. Nothing is
    // changed for that row.
    if (row == kFreeRow)
        return GetCount();
    // The row's own entry is looked for first, over the whole vector. Taking the first free entry
    // straight away could give a row a second entry further forward, which would hide the colours
    // in the old one.
    auto entry = std::find_if(m_entries.begin(), m_entries.end(), [row](const Entry& e) { return e.row == row; });
    if (entry == m_entries.end())
        entry = std::find_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.row == kFreeRow; });
    if (entry == m_entries.end()) {
        m_entries.emplace_back();
        // Adding an entry can move the vector's storage, so the iterator is taken afresh.
        entry = m_entries.end() - 1;
    }
    // Starts the entry anew for this row, both when it is reused and when it was just added, with
    // no flags or colours left over.
    if (entry->row == kFreeRow)
        *entry = Entry { row };
    entry->flags |= flag;
    ColourOf(*entry, flag) = colour;
    return GetCount();
}

void CRowColourMap::ClearFlag(int row, unsigned char flag)
{
    for (Entry& entry : m_entries) {
        if (entry.row != row)
            continue;
        // Clearing one colour keeps the other: flags 3 without kTextSet (1) leaves 2, so the entry
        // stays with its background. Only at 0 is it freed, and it still counts in GetCount.
        entry.flags &= static_cast<unsigned char>(~flag);
        ColourOf(entry, flag) = 0;
        if (entry.flags == 0)
            entry.row = kFreeRow;
    }
}

bool CRowColourMap::Get(int row, unsigned char flag, ColourValue* colour) const
{
    if (row == kFreeRow)
        return false;
    for (const Entry& entry : m_entries) {
        if (entry.row != row)
            continue;
        // A row has at most one entry, so a missing flag here settles the answer without looking
        // further.
        if (!(entry.flags & flag))
            return false;
        if (colour)
            *colour = flag == kTextSet ? entry.text : entry.background;
        return true;
    }
    return false;
}

int CRowColourMap::SetTextColour(int row, ColourValue colour) { return Set(row, kTextSet, colour); }
void CRowColourMap::ClearTextColour(int row) { ClearFlag(row, kTextSet); }
bool CRowColourMap::GetTextColour(int row, ColourValue* colour) const { return Get(row, kTextSet, colour); }

int CRowColourMap::SetBackgroundColour(int row, ColourValue colour) { return Set(row, kBackgroundSet, colour); }
void CRowColourMap::ClearBackgroundColour(int row) { ClearFlag(row, kBackgroundSet); }
bool CRowColourMap::GetBackgroundColour(int row, ColourValue* colour) const
{
    return Get(row, kBackgroundSet, colour);
}
