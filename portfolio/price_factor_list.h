#pragma once
// Per-security multipliers of the prices in the portfolio valuations, kept in
// "psFactors.csv" of the portfolio folder: one "code,factor" line each. A
// security without an entry has the factor 1.

#include <string>
#include <vector>

struct PriceFactorEntry {
    std::string code; // empty when made from a code of 27 characters or more
    double factor = 1.0;
};

class CPriceFactorList {
public:
    // Sets *factor to the first entry's for the code (1.0 when there is none).
    bool GetFactor(const char* code, double* factor) const;
    // False, and nothing changed, when the code already has an entry.
    bool AddFactor(const char* code, double factor);
    bool UpdateFactor(const char* code, double factor);
    bool RemoveFactor(const char* code);
    const std::vector<PriceFactorEntry>& Entries() const { return m_entries; }

    // False when there is no portfolio folder or the path does not fit.
    bool GetFilePath(char* buffer, int length) const;
    // Replaces the file with every entry that has a code; true when a line was written.
    bool Save() const;
    // Replaces the list with the file's lines; true when a line was read.
    bool Load();
    bool SaveTo(const std::string& path) const;
    bool LoadFrom(const std::string& path);

private:
    std::vector<PriceFactorEntry>::iterator Find(const char* code);

    std::vector<PriceFactorEntry> m_entries;
};
