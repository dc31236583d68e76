#pragma once
// Readers of downloaded price-history files, whose days run newest first under a title
// line: records are read from the last line up, so they come oldest first.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/cdate.h"

// The comma-separated fields of a history line.
std::vector<std::string> SplitCommaFields(const std::string& line);

struct HistoryPriceRecord {
    float open = 0;
    float high = 0;
    float low = 0;
    float close = 0;
    int32_t volume = 0;
};

class CHistoryCsv {
public:
    // Sets a date from the text at the start of a line.
    using DateReader = void (CDate::*)(const char*);

    bool HasText() const { return m_hasText; }
    // Parses the line under the cursor and moves the cursor one line up, whatever the outcome.
    bool ReadNextRecord(std::string* dateText, HistoryPriceRecord* record);
    // The date of the topmost data line, once the cursor has passed it.
    const CDate& GetDate() const { return m_date; }

protected:
    CHistoryCsv(const char* path, int priceFields, DateReader readDate);
    CHistoryCsv(const std::string& bytes, int priceFields, DateReader readDate);

    // The date at the start of the second line (newest) or of the last line (oldest).
    static CDate FirstDate(const char* path, DateReader readDate);
    static CDate LastDate(const char* path, DateReader readDate);

private:
    void Start();

    std::string m_text;
    bool m_hasText = false;
    size_t m_firstDataLine = 0;
    size_t m_line = 0; // start of the line to read next
    bool m_done = true;
    int m_fields;
    DateReader m_readDate;
    CDate m_date;
};

// Dates yyyy-mm-dd; seven fields "Date,Open,High,Low,Close,Volume,Adj Close".
class CSqlDateHistoryCsv : public CHistoryCsv {
public:
    explicit CSqlDateHistoryCsv(const char* path);
    static CSqlDateHistoryCsv FromBytes(const std::string& bytes) { return CSqlDateHistoryCsv(bytes); }
    static CDate GetHistoryFileFirstDate(const char* path);
    static CDate GetHistoryFileLastDate(const char* path);

private:
    explicit CSqlDateHistoryCsv(const std::string& bytes);
};

// Dates dd-Mon-yy; six fields "Date,Open,High,Low,Close,Volume".
class CDashDateHistoryCsv : public CHistoryCsv {
public:
    explicit CDashDateHistoryCsv(const char* path);
    static CDashDateHistoryCsv FromBytes(const std::string& bytes) { return CDashDateHistoryCsv(bytes); }
    static CDate GetHistoryFileFirstDate(const char* path);
    static CDate GetHistoryFileLastDate(const char* path);

private:
    explicit CDashDateHistoryCsv(const std::string& bytes);
};
