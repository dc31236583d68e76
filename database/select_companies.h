#pragma once
// What the security selection dialog lists and finds, apart from its window:
// the securities priced on the database's latest day and the manual-data
// curves, sorted by name, with the name, code and next-match searches and the
// data-range line of an entry.

#include <string>
#include <vector>

#include "foundation/cdate.h"

class CManualInputData;
class CPriceDataList;

struct SelectEntry {
    std::string name;
    std::string code;
    int type = 0; // SelectCompaniesList::kManualEntryType for manual data
};

class SelectCompaniesList {
public:
    static constexpr const char* kManualSuffix = " (*MANUAL DATA*)";
    static constexpr int kManualEntryType = 1;

    // Replaces the entries. With `listAll` every security of the latest day is
    // listed and no manual data; else, with `onlyPriced`, only those with a
    // price that day. Returns the number of entries.
    int Fill(const CPriceDataList* list, const CManualInputData* manual, bool listAll, bool onlyPriced);

    int Size() const { return static_cast<int>(m_entries.size()); }
    const SelectEntry& Entry(int index) const { return m_entries[static_cast<size_t>(index)]; }
    // The name as listed: with the manual-data suffix for manual entries.
    std::string ShownName(int index) const;

    // First entry from `start` whose shown name begins with the text (any case),
    // else the first whose name or code contains it; -1 when none.
    int FindEntry(const std::string& text, int start) const;
    // First entry whose code begins with the text in upper case; -1 when none.
    int FindCode(const std::string& text) const;
    // The next match after `current`, wrapping to the top; -1 when none.
    int FindNext(const std::string& text, int current) const;

    // "CODE available data first to last, N days (price)" for a database entry,
    // "CODE available data first to last" for a manual one; "" when unknown.
    std::string DataRangeText(int index, const CPriceDataList* list, const CManualInputData* manual,
        DateFormatSpecifier order) const;

private:
    std::vector<SelectEntry> m_entries;
};
