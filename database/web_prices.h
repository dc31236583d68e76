#pragma once
// The price database's web side: one security's recent closing prices and its
// latest price, fetched from the quote sources and applied as price files (so
// they are moved under the processed folder like every update and survive a
// rebuild of the database).

#include <cstdint>
#include <string>

#include "foundation/cdate.h"

class CTimeOfDay;

// A latest price as the sources give it; callers pass it on unread.
struct LatestPriceInfo {
    float price = 0;
    float change = 0;
    int32_t volume = 0;
    float open = 0;
    float high = 0;
    float low = 0;
};

// Where prices come from: the quote sources' reader chain unless a test sets another.
class WebPriceSource {
public:
    virtual ~WebPriceSource() = default;
    virtual bool Reachable() = 0;
    // Writes the code's history CSV for the dates to path.
    virtual bool DownloadHistory(
        const char* code, const char* name, const CDate& from, const CDate& to, const std::string& path)
        = 0;
    virtual bool LatestPrice(
        const char* code, const char* name, CDate* date, CTimeOfDay* time, LatestPriceInfo* info, bool* close)
        = 0;
};
// Null goes back to the quote sources.
void SetWebPriceSource(WebPriceSource* source);
WebPriceSource& GetWebPriceSource();

// Fetches the closes the code lacks (MissingCloseDays) and, with `apply`,
// applies them. The number of days that received prices; 0 on failure, for a
// code that cannot name a file, and, asking nothing, for one that lacks none.
int GetMultipleDayClosePriceInformation(const char* code, const char* name, unsigned char flag, int apply);
bool GetLatestPriceInformation(const char* code, const char* name, unsigned char flag, CDate* date,
    CTimeOfDay* time, LatestPriceInfo* info, unsigned char* closeFlag);
// Stores the price on its date (as the day's close when closeFlag is set).
bool UpdateSingleCode(const char* code, const char* name, unsigned char flag, const CDate& date,
    const LatestPriceInfo& info, unsigned char closeFlag, const CTimeOfDay& time);
