/*
 * Answers questions about a security's prices, name, curves and dates from two stores, trying the
 * price database first and the manual input data when the database has no answer. A null pointer
 * or a price of 0.0 from the first store is what sends a query on to the second. Day counts, gaps
 * and data days come from the database alone. The last functions combine those figures with the
 * clock to decide which closes a code still lacks. The stores are looked up again inside each
 * function that uses them, so no pointer to them is kept between calls.
 */
#include "database/price_access.h"

#include "foundation/time_of_day.h"
#include "pricedata/cpdcurve.h"
#include "pricedata/manual_input_data.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/preferences_dlg.h"

namespace {

// Gives the manual data only when it holds the code, so a caller can go straight on to ask it for
// a price or a name. The null tests must stay ahead of CodeExists.
const CManualInputData* ManualHolding(const char* code)
{
    const CManualInputData* manual = GetManualInputData();
    return code != nullptr && manual != nullptr && manual->CodeExists(code) ? manual : nullptr;
}

// Callers pass the result on to be deleted, so a copy goes out and the curve held by the manual
// data stays where it is. Recolouring touches the copy alone.
CPDCurve* CopyOf(const CPDCurve* curve, bool priceColour)
{
    if (curve == nullptr)
        return nullptr;
    CPDCurve* copy = curve->CopyCurve();
    if (priceColour)
        copy->SetColour(static_cast<uint32_t>(thePreferences.GetPriceCrvColour()), false);
    return copy;
}

CPDCurve* ManualCurveByCode(const char* code, bool priceColour)
{
    const CManualInputData* manual = ManualHolding(code);
    return manual != nullptr ? CopyOf(manual->GetCurveByCode(code), priceColour) : nullptr;
}

CPDCurve* ManualCurveByName(const char* name, bool priceColour)
{
    const CManualInputData* manual = GetManualInputData();
    return name != nullptr && manual != nullptr ? CopyOf(manual->GetCurveByName(name), priceColour) : nullptr;
}

} // namespace

// The one curve look-up without a fallback to the manual data; both functions that start from a
// code build on it.
CPDCurve* GetDatabaseCurve(const char* code)
{
    const CPriceDataList* list = GetPriceDataList();
    return code != nullptr && list != nullptr ? list->GetCurve(code, true) : nullptr;
}

CPDCurve* GetCurveForCode(const char* code)
{
    if (CPDCurve* curve = GetDatabaseCurve(code))
        return curve;
    return ManualCurveByCode(code, true);
}

CPDCurve* GetCurveForName(const char* name)
{
    const CPriceDataList* list = GetPriceDataList();
    if (CPDCurve* curve = name != nullptr && list != nullptr ? list->GetCurveByName(name, false) : nullptr)
        return curve;
    return ManualCurveByName(name, true);
}

// The name is tried in the manual data alone, not in the database, and the copies are not
// recoloured. Calling GetCurveForCode and then GetCurveForName would therefore not give the same
// result.
CPDCurve* GetCurveForCodeOrName(const char* code, const char* name)
{
    if (CPDCurve* curve = GetDatabaseCurve(code))
        return curve;
    if (CPDCurve* curve = ManualCurveByCode(code, false))
        return curve;
    return ManualCurveByName(name, false);
}

// *start and *end are written only on success, so the caller's dates survive a false result. A
// curve found by code wins even when it is empty: the name is tried only when no curve came back
// at all.
bool GetDataDateRange(const char* code, const char* name, CDate* start, CDate* end)
{
    if (start == nullptr || end == nullptr)
        return false;
    CPDCurve* curve = code != nullptr ? GetCurveForCode(code) : nullptr;
    if (curve == nullptr)
        curve = GetCurveForName(name);
    // A curve without points has no first or last date to read, so it counts as no data.
    if (curve == nullptr || curve->Size() == 0) {
        CPDCurve::DeletePDCurve(curve);
        return false;
    }
    *start = curve->StartDate();
    *end = curve->EndDate();
    CPDCurve::DeletePDCurve(curve);
    return true;
}

// 0.0 means "no price", both in the database's answer and in the result, so a zero held in the
// database also sends the query on to the manual data.
double GetPriceOnDate(const char* code, const CDate& date)
{
    const CPriceDataList* list = GetPriceDataList();
    double price = code != nullptr && list != nullptr ? list->Price(code, date) : 0.0;
    if (price == 0.0)
        if (const CManualInputData* manual = ManualHolding(code))
            price = manual->GetPriceOnDate(code, date);
    return price;
}

const char* GetSecurityName(const char* code)
{
    const CPriceDataList* list = GetPriceDataList();
    const char* name = code != nullptr && list != nullptr ? list->Name(code) : nullptr;
    if (name == nullptr)
        if (const CManualInputData* manual = ManualHolding(code))
            name = manual->GetName(code);
    return name;
}

// Whichever of the two database calls is used, an answer of 0.0 leads on to the manual data, which
// is then handed the date pointer as well.
double GetLatestPriceForCode(const char* code, CDate* date)
{
    if (code == nullptr)
        return 0.0;
    const CPriceDataList* list = GetPriceDataList();
    double price = 0.0;
    if (list != nullptr)
        price
            = date != nullptr ? list->GetLatestNonZeroPrice(code, date, nullptr) : list->GetLatestPrice(code);
    if (price == 0.0)
        if (const CManualInputData* manual = ManualHolding(code))
            price = manual->GetLatestPrice(code, date);
    return price;
}

double GetLatestAndPreviousPrice(const char* code, double* previous, CDate* date)
{
    if (code == nullptr)
        return 0.0;
    const CPriceDataList* list = GetPriceDataList();
    CDate own;
    // The date goes into a local first and reaches *date only along with a price above 0, so a
    // failed search of the database cannot leave a date in the caller's variable.
    double price = list != nullptr ? list->GetLatestNonZeroPrice(code, &own, previous) : 0.0;
    if (price > 0.0) {
        if (date != nullptr)
            *date = own;
        return price;
    }
    const CManualInputData* manual = ManualHolding(code);
    return manual != nullptr ? manual->GetLatestPrice(code, date) : 0.0;
}

// Compares with the weekday before the latest price, not with the previous price held. If the
// latest is 105 on a Monday and Friday had 100, the change is 5; if Friday was a holiday without a
// price, the change is 0.0 even when Thursday has one.
double GetLatestPriceChange(const char* code)
{
    CDate date;
    double latest = GetLatestPriceForCode(code, &date);
    if (latest == 0.0)
        return 0.0;
    --date;
    date.SetToBeforeWeekend();
    double before = GetPriceOnDate(code, date);
    // A missing price the day before is no change of the whole price.
    return before == 0.0 ? 0.0 : latest - before;
}

const CDate* GetLatestDataDay()
{
    const CPriceDataList* list = GetPriceDataList();
    return list != nullptr ? list->LatestDataDay() : nullptr;
}

const CDate* GetEarliestDataDay()
{
    const CPriceDataList* list = GetPriceDataList();
    return list != nullptr ? list->EarliestDataDay() : nullptr;
}

int GetNumberOfDaysOfData()
{
    const CPriceDataList* list = GetPriceDataList();
    return list != nullptr ? list->Size() : 0;
}

int GetNumberOfDaysOfDataForCode(const char* code)
{
    const CPriceDataList* list = GetPriceDataList();
    return code != nullptr && list != nullptr ? list->NumberOfDaysOfDataForCode(code) : 0;
}

int GetMaximumDataGapForCode(const char* code)
{
    const CPriceDataList* list = GetPriceDataList();
    return code != nullptr && list != nullptr ? list->MaximumEmbeddedDataGapForCode(code) : 0;
}

CDate GetLatestDataDayForCode(const char* code)
{
    const CPriceDataList* list = GetPriceDataList();
    return code != nullptr && list != nullptr ? list->LatestDataDayForCode(code) : CDate();
}

bool DataExistsForCode(const char* code)
{
    const CPriceDataList* list = GetPriceDataList();
    return code != nullptr && list != nullptr && list->DataExists(code);
}

// At a weekend the hour does not matter: Saturday and Sunday both give Friday. On a weekday before
// 18:00 the day steps back and is then moved off the weekend, so Monday at 17:59 gives the Friday
// before, while Monday at 18:00 gives that Monday.
CDate GetLastExpectedDataDay()
{
    CDate day;
    day.SetToday();
    if (day.WeekEnd()) {
        day.SetToBeforeWeekend();
        return day;
    }
    CTimeOfDay now;
    now.SetToNow();
    if (now.Hours() < 18) {
        --day;
        day.SetToBeforeWeekend();
    }
    return day;
}

// Both outputs may be null, which lets CodeNeedsMultiDayUpdate ask the bare question.
bool MissingCloseDays(const char* code, CDate* from, CDate* to)
{
    // Weekdays fetched for a code whose closes are few or broken.
    constexpr int kYearOfDays = 260;
    if (code == nullptr)
        return false;
    const CDate expected = GetLastExpectedDataDay();
    const CDate latest = GetLatestDataDayForCode(code);
    CDate first;
    // Validity is tested first, since a code without data has no latest day to compare. With 1000
    // days in the database, a code with 499 days gets the long fetch and one with 500 does not;
    // likewise a gap of 5 gets it and a gap of 4 does not.
    if (!latest.Valid() || GetNumberOfDaysOfDataForCode(code) < GetNumberOfDaysOfData() / 2
        || GetMaximumDataGapForCode(code) > 4)
        first.FromIntValue(expected.ToIntValue() - kYearOfDays);
    else if (latest < expected)
        first = latest;
    else
        return false;
    if (from != nullptr)
        *from = first;
    if (to != nullptr)
        *to = expected;
    return true;
}

bool CodeNeedsMultiDayUpdate(const char* code)
{
    return MissingCloseDays(code, nullptr, nullptr);
}
