#pragma once
// Per security, the last date its history was downloaded up to and the symbol under
// which a quote source knows it ("updatesInfo.bin").
//
// The old layout keeps codes and symbols in 8-byte fields. Longer ones are kept whole:
// a list that holds one is saved in a wider layout (version 2, texts with a length
// byte), so a symbol is never cut into another security's entry. A list that fits
// the old fields is saved byte for byte in the old layout.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/cdate.h"

struct UpdateInfoRecord {
    std::string code;
    CDate lastDate;
    std::string readerSymbol; // empty when none is known
};

class CRequiresUpdateList {
public:
    static constexpr size_t kNarrowField = 7;

    // Replaces the list with the file's records; false (the list unchanged) when the
    // file cannot be opened, false (the list empty) for an unknown version. A record
    // cut by the end of the file is dropped.
    bool Load(const char* path);
    bool LoadFromBytes(const std::string& bytes);
    bool Save(const char* path) const;
    std::string Serialize() const;

    // to: today, or the Friday before at a weekend. from: the code's last date (true),
    // or years x 260 weekdays before to (false: none, or one after today). False and
    // nothing set for no code.
    bool GetLastDownloadDate(const char* code, CDate* from, CDate* to, int years) const;
    // A day after today is refused: no source can have given its prices yet.
    bool SetLastDownloadDate(const char* code, const CDate& date);
    bool SetReaderCode(const char* code, const char* symbol);
    // Null when the code is unknown or has no symbol.
    const char* GetReaderCode(const char* code) const;

    const std::vector<UpdateInfoRecord>& Records() const { return m_records; }

private:
    UpdateInfoRecord& FindOrAdd(const char* code, const CDate& dateIfNew);
    const UpdateInfoRecord* Find(const char* code) const;

    std::vector<UpdateInfoRecord> m_records;
    std::unordered_map<std::string, size_t> m_index;
};
