#pragma once
// The price database in memory: every security's daily prices (see
// SecurityPrices), the sorted list of days that hold any price, and look-ups by
// code, name and date. Dates are weekday numbers (CDate::ToIntValue), prices
// currency units (stored as hundredths).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "pricedata/price_data_on_day.h"
#include "pricedata/security_prices.h"

class CPriceDataList {
public:
    CPriceDataList();
    ~CPriceDataList();
    CPriceDataList(const CPriceDataList&) = delete;
    CPriceDataList& operator=(const CPriceDataList&) = delete;

    // Days of data: the dates on which any security has a price.
    int Size() const { return static_cast<int>(m_days.size()); }
    int DayDateInt(int index) const;
    int EarliestDataDayInt() const { return m_days.empty() ? 0 : m_days.front(); }
    int LatestDataDayInt() const { return m_days.empty() ? 0 : m_days.back(); }
    // Index of the day, or -1.
    int DayIndex(int date) const;
    bool DataExistsOnDateInt(int date) const { return DayIndex(date) >= 0; }
    // Views of one day; null out of range or when the database has no such day.
    const CPriceDataOnDay* GetDayData(int index) const;
    const CPriceDataOnDay* GetDayDataByDateInt(int date) const;
    int NumberWithValidPriceOnDateInt(int date) const;

    // Securities, in the order they joined the database.
    int NumberOfCompanies() const { return static_cast<int>(m_securities.size()); }
    const char* GetCode(int index) const;
    const char* GetName(int index) const;
    // Index of the code (exact), or -1; null codes are never found.
    int SecurityIndex(const char* code) const;
    int SecurityIndexByName(const char* name) const;
    const SecurityPrices* Security(int index) const;
    const SecurityPrices* Find(const char* code) const;
    bool CodeExists(const char* code) const { return SecurityIndex(code) >= 0; }
    // The security's name, or null when the code is unknown.
    const char* Name(const char* code) const;
    // True when another security carries the same name as this code's.
    bool CodeHasDuplicateName(const char* code) const;

    // Prices: 0 when the security has no price that day.
    double PriceInt(const char* code, int date) const;
    double GetLatestPrice(const char* code) const;
    // The latest price above 0 with its date, and the one before it.
    double GetLatestNonZeroPriceInt(const char* code, int* date, double* previous) const;
    int NumberOfDaysOfDataForCode(const char* code) const;
    // Largest number of weekdays missing between two neighbouring days of the code.
    int MaximumEmbeddedDataGapForCode(const char* code) const;
    int CurveFirstValidDateInt(const char* code) const;
    int CurveLastValidDateInt(const char* code) const;
    bool DataExists(const char* code) const { return NumberOfDaysOfDataForCode(code) > 0; }
    // A price within the last kRecentDays days of the database.
    bool HasRecentData(const char* code) const;
    static constexpr int kRecentDays = 20;

    const char* GetPathToFiles() const { return m_path.empty() ? nullptr : m_path.c_str(); }
    void SetPathToFiles(const std::string& path) { m_path = path; }
    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // Changes. Each keeps the day list and the look-ups in step.
    SecurityPrices& FindOrAdd(const std::string& code, const std::string& name);
    void SetName(const std::string& code, const std::string& name);
    bool Remove(const char* code);
    // Takes over securities read from a file; `days` must be their sorted union.
    void Adopt(std::vector<SecurityPrices> securities, std::vector<int32_t> days);
    // Recomputes the day list after securities changed through FindOrAdd.
    void RebuildDays();

    const std::vector<SecurityPrices>& Securities() const { return m_securities; }
    const std::vector<int32_t>& Days() const { return m_days; }

private:
    void RebuildIndex();
    void RebuildDayViews();

    std::vector<SecurityPrices> m_securities;
    std::unordered_map<std::string, int> m_byCode;
    std::vector<int32_t> m_days;
    std::vector<CPriceDataOnDay> m_dayViews;
    std::string m_path;
    bool m_modified = false;
};
