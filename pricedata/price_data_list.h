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

#include "foundation/cdate.h"
#include "pricedata/price_data_on_day.h"
#include "pricedata/security_prices.h"

class CMarketBreadth;
class CPDCurve;
class CPDElement;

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
    // The last price above 0 on or before the weekday number, with its day; 0 when none.
    double PriceAtOrBeforeInt(const char* code, int date, int* day) const;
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

    // Golden crosses of a security's closes, and the gradient of a moving average
    // of them at its last day or at its last day on or before a date (see
    // pricedata/golden_cross.h); false for an unknown code.
    bool GoldenCrossPoints(const char* code, int type1, int period1, int type2, int period2, CPDElement* buys,
        CPDElement* sells, int capacity, int* buyCount, int* sellCount, const CDate& from) const;
    bool GetMACurveGradientAtEnd(const char* code, int type, int period, double* gradient) const;
    bool GetMACurveGradientAtDate(
        const char* code, const CDate& date, int type, int period, double* gradient) const;

    const char* GetPathToFiles() const { return m_path.empty() ? nullptr : m_path.c_str(); }
    void SetPathToFiles(const std::string& path) { m_path = path; }
    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // The same through CDate; a weekend date stands for the Friday before, and an
    // absent date is an empty CDate (or null).
    const CDate* EarliestDataDay() const { return m_days.empty() ? nullptr : &m_firstDay; }
    const CDate* LatestDataDay() const { return m_days.empty() ? nullptr : &m_lastDay; }
    CDate DataStartDate() const { return m_firstDay; }
    const char* StartDate() const;
    const char* EndDate() const;
    bool DataExistsOnDate(const CDate& date) const { return DataExistsOnDateInt(date.ToIntValue()); }
    const CPriceDataOnDay* GetDayDataByDate(const CDate& date) const
    {
        return GetDayDataByDateInt(date.ToIntValue());
    }
    int NumberWithValidPriceOnDate(const CDate& date) const
    {
        return NumberWithValidPriceOnDateInt(date.ToIntValue());
    }
    double Price(const char* code, const CDate& date) const { return PriceInt(code, date.ToIntValue()); }
    double GetLatestNonZeroPrice(const char* code, CDate* date, double* previous) const;
    CDate GetCurveFirstValidDate(const char* code) const { return DateOf(CurveFirstValidDateInt(code)); }
    CDate GetCurveLastValidDate(const char* code) const { return DateOf(CurveLastValidDateInt(code)); }
    CDate LatestDataDayForCode(const char* code) const { return GetCurveLastValidDate(code); }
    // Whether the code's last price is a close, or a latest price with or
    // without its time (pricedata/latest_price_time.h). A latest-price file
    // makes its day's price a latest price until a close or history of that day
    // or a later one replaces it; the cache keeps it.
    long GetLatestDataTime(const char* code, int) const;
    // Records the time of the latest price just stored for the code on the day
    // (a weekday number); nothing when that is not the code's last day or its
    // price there is a close.
    void SetLatestDataTime(const char* code, int date, long seconds);

    // New curves that the caller owns (null when the security is unknown or has no
    // days): the closes, by code or by name; the flag of the callers is not used,
    // as every curve is a copy. The volume curve is null without volumes.
    CPDCurve* GetCurve(const char* code, bool copy = true) const;
    CPDCurve* GetCurveByName(const char* name, bool copy = false) const;
    CPDCurve* GetVolumeCurve(const char* code) const;
    // The open, high or low of the curve's security on each of the curve's dates
    // (0 where none); null when the security has no such prices.
    CPDCurve* GetAlignedOpenCurve(const CPDCurve* curve) const;
    CPDCurve* GetAlignedHighCurve(const CPDCurve* curve) const;
    CPDCurve* GetAlignedLowCurve(const CPDCurve* curve) const;
    // All three at once; true when any was made.
    bool GetAlignedOHLCurves(
        const CPDCurve* curve, int reserved, CPDCurve** open, CPDCurve** high, CPDCurve** low) const;

    // Market breadth (see CMarketBreadth): the two families run on threads of
    // their own; a curve is null until its family has finished a run.
    void StartAdvanceDeclineCalculation();
    void StartStartNewHighsLowsCalculation();
    int ProgressCountAdvanceDeclineCalc() const;
    int ProgressDayCountNewHighsLowsCalc() const;
    // Thread priorities are left to the system here; kept for callers.
    void SetThreadPriorityAdvanceDeclineCalculation(int) { }
    void SetThreadPriorityNewHighsLowsCalculation(int) { }
    const CMarketBreadth& Breadth() const { return *m_breadth; }
    CPDCurve* AdvanceDeclineCurve() const;
    CPDCurve* AdvanceDeclineRatio() const;
    CPDCurve* GetMcCellanCurve() const;
    CPDCurve* GetMcCellanSummationIndexCurve() const;
    CPDCurve* AbsoluteBreadthIndex() const;
    CPDCurve* BreadthThrust() const;
    CPDCurve* Stix() const;
    CPDCurve* GetHighsLowsCurve() const;
    CPDCurve* GetHighsLowsRatioCurve() const;
    CPDCurve* GetHighsLowsCumulativeCurve() const;
    CPDCurve* GetNewHighsCurve() const;
    CPDCurve* GetNewLowsCurve() const;
    // An index of the whole database from 100 on its first day, moved each day by
    // the mean change of the securities priced on that day and on an earlier one.
    CPDCurve* AverageAllDBCurve() const;

    // Changes. Each stops the breadth calculations first and keeps the day list and the look-ups in step.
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
    static CDate DateOf(int weekdayNumber);
    CPDCurve* AlignedCurve(const CPDCurve* curve, PriceColumn SecurityPrices::*column) const;
    void RebuildIndex();
    void RebuildDayViews();

    std::vector<SecurityPrices> m_securities;
    std::unordered_map<std::string, int> m_byCode;
    std::vector<int32_t> m_days;
    std::vector<CPriceDataOnDay> m_dayViews;
    CDate m_firstDay;
    CDate m_lastDay;
    std::string m_path;
    bool m_modified = false;
    // Last, so that its threads stop before anything they read goes.
    std::unique_ptr<CMarketBreadth> m_breadth;
};
