#pragma once
// One day of the price database: a view over the securities' arrays, not a copy.
// It stays valid until the database changes.

#include "foundation/cdate.h"

class CPriceDataList;

class CPriceDataOnDay {
public:
    CPriceDataOnDay(const CPriceDataList* list, int date)
        : m_list(list)
        , m_date(date)
    {
    }

    int GetDateInt() const { return m_date; }
    CDate GetCDate() const;
    int NumberOfCompanies() const;
    // Security i's code, name (null when not wanted), close and volume on this day.
    // False when i is out of range; a security without a price that day gives
    // price and volume 0 and true. `time` receives the price's time of day in
    // seconds (0: a closing price).
    bool CodeAndNameAndPrice(int i, const char** code, const char** name, float* price, unsigned* volume,
        long* time = nullptr) const;
    // Security i's close that day, 0 when none.
    double Price(int i) const;

private:
    const CPriceDataList* m_list;
    int m_date;
};
