#pragma once
// Text and background colours of single rows of a report list, by the list's
// row key. A row whose colours are all cleared gives its entry to the next row
// that gets one.

#include <vector>

#include "shell/colour_value.h"

class CRowColourMap {
public:
    // Returns the number of entries.
    int SetTextColour(int row, ColourValue colour);
    void ClearTextColour(int row);
    bool GetTextColour(int row, ColourValue* colour) const;

    int SetBackgroundColour(int row, ColourValue colour);
    void ClearBackgroundColour(int row);
    bool GetBackgroundColour(int row, ColourValue* colour) const;

    void Clear() { m_entries.clear(); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }

private:
    enum : unsigned char { kTextSet = 1, kBackgroundSet = 2 };
    static constexpr int kFreeRow = -1;
    struct Entry {
        int row = kFreeRow;
        ColourValue text = 0;
        ColourValue background = 0;
        unsigned char flags = 0;
    };

    int Set(int row, unsigned char flag, ColourValue colour);
    void ClearFlag(int row, unsigned char flag);
    bool Get(int row, unsigned char flag, ColourValue* colour) const;
    static ColourValue& ColourOf(Entry& entry, unsigned char flag);

    std::vector<Entry> m_entries;
};
