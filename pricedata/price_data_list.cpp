/*
 * Holds the price database in memory: a vector of securities, each with parallel columns indexed
 * by its ascending dates, where prices are whole hundredths and 0 means no price. Three things are
 * derived from that vector and must be kept in step with it: the map from code to position, the
 * sorted list of days on which some security has data, and one view per day. Queries go from code
 * to position to date, and curve builders copy a column into a new curve. Calls that add, rename,
 * remove or replace securities first stop the market-breadth calculations, which work from this
 * same list on their own threads.
 */
#include "pricedata/price_data_list.h"

#include <algorithm>
#include <cstring>

#include "pricedata/cpdcurve.h"
#include "pricedata/day_value.h"
#include "pricedata/latest_price_time.h"
#include "pricedata/market_breadth.h"

namespace {

// Builds a curve from one column, which must be empty or as long as the security's dates. Null
// means there is no column to draw; a column holding nothing but zeros still gives a curve, with
// no points. The scale turns stored units into shown ones: 0.01 for prices in hundredths, 1.0 for
// volumes.
template <typename T>
CPDCurve* ColumnCurve(const SecurityPrices& security, const T& column, PDCurveType type, double scale)
{
    if (security.Empty() || column.empty())
        return nullptr;
    CPDCurve* curve = NewPDCurve(security.Size(), 0, type);
    // A 0 is "none that day" (a close-only day in a column of volumes): no point.
    for (int i = 0; i < security.Size(); ++i)
        if (HasDayValue(column[i]))
            curve->AddPoint(security.dates[i], column[i] * scale);
    curve->SetCode(security.code.c_str());
    curve->SetName(security.name.c_str());
    return curve;
}

// The divisor is a double so that the fraction survives: 12345 gives 123.45, where an integer
// division would give 123.
double FromHundredths(int32_t value)
{
    return value / 100.0;
}

// The stored time counts only while its day is still the security's last date. Once a later day is
// added it is stale, and the last price is reported as a close. A stored 0 for the right day means
// the price is not a close but its time was not given.
long LatestTime(const SecurityPrices& security)
{
    if (security.Empty() || security.latest.day != security.dates.back())
        return kLatestPriceIsClose;
    return security.latest.seconds > 0 ? security.latest.seconds : kLatestPriceTimeUnknown;
}

// The closes, carrying whether the last is a close (latest_price_time.h).
CPDCurve* PriceCurve(const SecurityPrices* security)
{
    CPDCurve* curve = security ? ColumnCurve(*security, security->close, PDCT_PRICE, 0.01) : nullptr;
    if (curve != nullptr)
        curve->SetLatestDataTime(LatestTime(*security));
    return curve;
}

} // namespace

CPriceDataList::CPriceDataList()
    : m_breadth(std::make_unique<CMarketBreadth>(this))
{
}
CPriceDataList::~CPriceDataList() = default;

int CPriceDataList::DayDateInt(int index) const
{
    return index >= 0 && index < Size() ? m_days[index] : 0;
}

// Relies on the days being ascending and without duplicates. A date that is not held gives -1
// rather than its neighbour, and GetDayData turns that -1 into null.
int CPriceDataList::DayIndex(int date) const
{
    auto it = std::lower_bound(m_days.begin(), m_days.end(), date);
    return it != m_days.end() && *it == date ? static_cast<int>(it - m_days.begin()) : -1;
}

// The pointer goes into the vector of day views, so it does not outlive the next RebuildDayViews,
// which RebuildDays, Remove and Adopt all reach.
const CPriceDataOnDay* CPriceDataList::GetDayData(int index) const
{
    return index >= 0 && index < static_cast<int>(m_dayViews.size()) ? &m_dayViews[index] : nullptr;
}

const CPriceDataOnDay* CPriceDataList::GetDayDataByDateInt(int date) const
{
    return GetDayData(DayIndex(date));
}

int CPriceDataList::NumberWithValidPriceOnDateInt(int date) const
{
    int count = 0;
    for (const auto& security : m_securities) {
        int i = security.IndexOf(date);
        if (i >= 0 && security.close[i] > 0)
            ++count;
    }
    return count;
}

// The text belongs to the stored security. Adding, removing or replacing securities can move or
// destroy it, so copy it before any such call.
const char* CPriceDataList::GetCode(int index) const
{
    const SecurityPrices* security = Security(index);
    return security ? security->code.c_str() : nullptr;
}

const char* CPriceDataList::GetName(int index) const
{
    const SecurityPrices* security = Security(index);
    return security ? security->name.c_str() : nullptr;
}

int CPriceDataList::SecurityIndex(const char* code) const
{
    if (code == nullptr)
        return -1;
    auto it = m_byCode.find(code);
    return it == m_byCode.end() ? -1 : it->second;
}

// A linear search for the exact name. Names need not be unique, and the first security bearing the
// name wins.
int CPriceDataList::SecurityIndexByName(const char* name) const
{
    if (name == nullptr)
        return -1;
    for (size_t i = 0; i < m_securities.size(); ++i)
        if (m_securities[i].name == name)
            return static_cast<int>(i);
    return -1;
}

const SecurityPrices* CPriceDataList::Security(int index) const
{
    return index >= 0 && index < NumberOfCompanies() ? &m_securities[index] : nullptr;
}

const SecurityPrices* CPriceDataList::Find(const char* code) const
{
    return Security(SecurityIndex(code));
}

const char* CPriceDataList::Name(const char* code) const
{
    const SecurityPrices* security = Find(code);
    return security ? security->name.c_str() : nullptr;
}

bool CPriceDataList::CodeHasDuplicateName(const char* code) const
{
    const SecurityPrices* security = Find(code);
    if (security == nullptr)
        return false;
    // The security is told from its namesakes by address, which works because Find returns a
    // pointer into this same vector.
    return std::any_of(m_securities.begin(), m_securities.end(),
        [&](const SecurityPrices& other) { return &other != security && other.name == security->name; });
}

double CPriceDataList::PriceInt(const char* code, int date) const
{
    const SecurityPrices* security = Find(code);
    if (security == nullptr)
        return 0;
    int i = security->IndexOf(date);
    return i < 0 ? 0 : FromHundredths(security->close[i]);
}

// Walks back from the date over days without a price. Here day must not be null, and it is written
// only when a price is found, so a return of 0 leaves the caller's value as it was.
double CPriceDataList::PriceAtOrBeforeInt(const char* code, int date, int* day) const
{
    const SecurityPrices* security = Find(code);
    for (int i = security != nullptr ? security->IndexAtOrBefore(date) : -1; i >= 0; --i)
        if (security->close[i] > 0) {
            *day = security->dates[i];
            return FromHundredths(security->close[i]);
        }
    return 0;
}

// Takes the last row as it stands, so the result is 0 when that day has no close.
// GetLatestNonZeroPriceInt is the one that looks further back.
double CPriceDataList::GetLatestPrice(const char* code) const
{
    const SecurityPrices* security = Find(code);
    return security == nullptr || security->Empty() ? 0 : FromHundredths(security->close.back());
}

// Finds the last two days that have a price, skipping zeros. With closes 150, 0, 155, 0 it returns
// 1.55 and sets previous to 1.50. Both pointers may be null; neither is written when no price
// exists at all, and previous becomes 0 when there is only one.
double CPriceDataList::GetLatestNonZeroPriceInt(const char* code, int* date, double* previous) const
{
    const SecurityPrices* security = Find(code);
    if (security == nullptr)
        return 0;
    int i = security->Size() - 1;
    while (i >= 0 && security->close[i] <= 0)
        --i;
    if (i < 0)
        return 0;
    if (date != nullptr)
        *date = security->dates[i];
    if (previous != nullptr) {
        int j = i - 1;
        while (j >= 0 && security->close[j] <= 0)
            --j;
        *previous = j < 0 ? 0 : FromHundredths(security->close[j]);
    }
    return FromHundredths(security->close[i]);
}

int CPriceDataList::NumberOfDaysOfDataForCode(const char* code) const
{
    const SecurityPrices* security = Find(code);
    return security ? security->Size() : 0;
}

// The longest run of missing days between two held dates, counted in the list's day numbers: dates
// 100, 101, 105 give 105 - 101 - 1 = 3. Days missing before the first date or after the last are
// not counted.
int CPriceDataList::MaximumEmbeddedDataGapForCode(const char* code) const
{
    const SecurityPrices* security = Find(code);
    if (security == nullptr)
        return 0;
    int gap = 0;
    for (int i = 1; i < security->Size(); ++i)
        gap = std::max(gap, security->dates[i] - security->dates[i - 1] - 1);
    return gap;
}

int CPriceDataList::CurveFirstValidDateInt(const char* code) const
{
    const SecurityPrices* security = Find(code);
    return security == nullptr || security->Empty() ? 0 : security->dates.front();
}

int CPriceDataList::CurveLastValidDateInt(const char* code) const
{
    const SecurityPrices* security = Find(code);
    return security == nullptr || security->Empty() ? 0 : security->dates.back();
}

// Measured against the newest day of the whole database, not today's date, so an old database does
// not make all its securities look stale. A last date exactly kRecentDays behind is already too
// old.
bool CPriceDataList::HasRecentData(const char* code) const
{
    int last = CurveLastValidDateInt(code);
    return last > 0 && last > LatestDataDayInt() - kRecentDays;
}

// The reference goes into a vector and is good only until the next security is added or removed.
// The days are not updated here: after writing new dates the caller has to run RebuildDays. A name
// given for a code already held is ignored; SetName changes it.
SecurityPrices& CPriceDataList::FindOrAdd(const std::string& code, const std::string& name)
{
    // Stopped even when the code exists, because the caller can write prices through the reference
    // returned.
    m_breadth->Stop();
    auto it = m_byCode.find(code);
    if (it != m_byCode.end())
        return m_securities[it->second];
    // The position is taken before the vector grows, so the count at this moment is the index of
    // the new element.
    m_byCode.emplace(code, NumberOfCompanies());
    SecurityPrices& security = m_securities.emplace_back();
    security.code = code;
    security.name = name.empty() ? code : name;
    return security;
}

void CPriceDataList::SetName(const std::string& code, const std::string& name)
{
    m_breadth->Stop();
    auto it = m_byCode.find(code);
    if (it != m_byCode.end() && !name.empty())
        m_securities[it->second].name = name;
}

// The erase shifts all later securities down by one, so the map is rebuilt, and days that only
// this security had must go too. The code may itself point into the removed security: it is not
// read after the erase.
bool CPriceDataList::Remove(const char* code)
{
    m_breadth->Stop();
    int index = SecurityIndex(code);
    if (index < 0)
        return false;
    m_securities.erase(m_securities.begin() + index);
    RebuildIndex();
    RebuildDays();
    return true;
}

// Takes over a loaded database with its days already worked out. They are not checked against the
// securities: they must be ascending, unique and include every date of every security, or the day
// lookups and AverageAllDBCurve go wrong.
void CPriceDataList::Adopt(std::vector<SecurityPrices> securities, std::vector<int32_t> days)
{
    m_breadth->Stop();
    m_securities = std::move(securities);
    m_days = std::move(days);
    RebuildIndex();
    RebuildDayViews();
}

void CPriceDataList::RebuildDays()
{
    m_breadth->Stop();
    // A bitmap over the span of dates: linear in the number of prices.
    int first = 0;
    // A last below first marks that no date has been seen, so the first security with data sets
    // the start outright instead of being compared with 0. With no data at all it stays so and the
    // list of days ends empty.
    int last = -1;
    for (const auto& security : m_securities) {
        if (security.Empty())
            continue;
        first = last < first ? security.dates.front() : std::min(first, security.dates.front());
        last = std::max(last, security.dates.back());
    }
    m_days.clear();
    if (last >= first) {
        // One byte per day number: dates 100, 102 in one security and 101, 105 in another give six
        // bytes, and reading the set ones in order yields 100, 101, 102, 105, sorted and without
        // duplicates.
        std::vector<uint8_t> present(static_cast<size_t>(last - first + 1), 0);
        for (const auto& security : m_securities)
            for (int32_t date : security.dates)
                present[date - first] = 1;
        for (size_t i = 0; i < present.size(); ++i)
            if (present[i])
                m_days.push_back(static_cast<int32_t>(first + i));
    }
    RebuildDayViews();
}

void CPriceDataList::RebuildIndex()
{
    m_byCode.clear();
    // With emplace a repeated code keeps its first position, so a later duplicate cannot be
    // reached by code.
    for (size_t i = 0; i < m_securities.size(); ++i)
        m_byCode.emplace(m_securities[i].code, static_cast<int>(i));
}

// Runs last in any change, since the first and last dates and the views are all taken from the
// finished list of days. Each view is built with this list's address.
void CPriceDataList::RebuildDayViews()
{
    m_firstDay = DateOf(EarliestDataDayInt());
    m_lastDay = DateOf(LatestDataDayInt());
    m_dayViews.clear();
    m_dayViews.reserve(m_days.size());
    for (int32_t date : m_days)
        m_dayViews.emplace_back(this, date);
}

// A number of 0 or less, which stands for no day, leaves the date as its default constructor made
// it.
CDate CPriceDataList::DateOf(int weekdayNumber)
{
    CDate date;
    if (weekdayNumber > 0)
        date.FromIntValue(weekdayNumber);
    return date;
}

const char* CPriceDataList::StartDate() const
{
    return m_days.empty() ? nullptr : m_firstDay.CharDateInStandardFormat();
}

const char* CPriceDataList::EndDate() const
{
    return m_days.empty() ? nullptr : m_lastDay.CharDateInStandardFormat();
}

double CPriceDataList::GetLatestNonZeroPrice(const char* code, CDate* date, double* previous) const
{
    int day = 0;
    double price = GetLatestNonZeroPriceInt(code, &day, previous);
    if (price > 0 && date != nullptr)
        *date = DateOf(day);
    return price;
}

CPDCurve* CPriceDataList::GetCurve(const char* code, bool) const
{
    return PriceCurve(Find(code));
}

long CPriceDataList::GetLatestDataTime(const char* code, int) const
{
    const SecurityPrices* security = Find(code);
    return security ? LatestTime(*security) : 0;
}

// Accepts a time only for the security's last date, and only when that day is already marked as
// the latest price's day; otherwise nothing changes. Seconds outside 1 to 86399 are stored as 0,
// which LatestTime reports as an unknown time.
void CPriceDataList::SetLatestDataTime(const char* code, int date, long seconds)
{
    const int index = SecurityIndex(code);
    if (index < 0 || m_securities[index].Empty() || m_securities[index].dates.back() != date
        || m_securities[index].latest.day != date)
        return;
    constexpr long kDay = 24 * 3600;
    m_securities[index].latest.seconds = seconds > 0 && seconds < kDay ? seconds : 0;
}

CPDCurve* CPriceDataList::GetCurveByName(const char* name, bool) const
{
    return PriceCurve(Security(SecurityIndexByName(name)));
}

CPDCurve* CPriceDataList::GetVolumeCurve(const char* code) const
{
    const SecurityPrices* security = Find(code);
    return security ? ColumnCurve(*security, security->volume, PDCT_VOLUME, 1.0) : nullptr;
}

// Gives the column's value for each point of the given curve, so that index i means the same date
// in both. For this reason missing days become points of 0.0 here, while ColumnCurve leaves them
// out.
CPDCurve* CPriceDataList::AlignedCurve(const CPDCurve* curve, PriceColumn SecurityPrices::*column) const
{
    // An indicator carries its security's code but has no prices of its own.
    const SecurityPrices* security
        = curve && curve->GetCurveType() == PDCT_PRICE ? Find(curve->GetCode()) : nullptr;
    if (security == nullptr || (security->*column).empty())
        return nullptr;
    // Indexed by the security's own rows, so the position has to come from IndexOf and not from
    // the curve's i: the curve may skip days or cover only part of them.
    const PriceColumn& values = security->*column;
    CPDCurve* aligned = NewPDCurve(curve->Size(), curve->GetColour(), PDCT_PRICE);
    for (int i = 0; i < curve->Size(); ++i) {
        int index = security->IndexOf(curve->GetDateInt(i));
        aligned->AddPoint(curve->GetDateInt(i), index < 0 ? 0.0 : FromHundredths(values[index]));
    }
    aligned->SetCode(security->code.c_str());
    aligned->SetName(security->name.c_str());
    return aligned;
}

CPDCurve* CPriceDataList::GetAlignedOpenCurve(const CPDCurve* curve) const
{
    return AlignedCurve(curve, &SecurityPrices::open);
}

CPDCurve* CPriceDataList::GetAlignedHighCurve(const CPDCurve* curve) const
{
    return AlignedCurve(curve, &SecurityPrices::high);
}

CPDCurve* CPriceDataList::GetAlignedLowCurve(const CPDCurve* curve) const
{
    return AlignedCurve(curve, &SecurityPrices::low);
}

// True when at least one curve was made; the others can still be null, so callers must test each
// pointer.
bool CPriceDataList::GetAlignedOHLCurves(
    const CPDCurve* curve, int, CPDCurve** open, CPDCurve** high, CPDCurve** low) const
{
    if (open == nullptr || high == nullptr || low == nullptr)
        return false;
    *open = GetAlignedOpenCurve(curve);
    *high = GetAlignedHighCurve(curve);
    *low = GetAlignedLowCurve(curve);
    return *open != nullptr || *high != nullptr || *low != nullptr;
}

void CPriceDataList::StartAdvanceDeclineCalculation()
{
    m_breadth->StartAdvanceDecline();
}

void CPriceDataList::StartStartNewHighsLowsCalculation()
{
    m_breadth->StartNewHighsLows();
}

int CPriceDataList::ProgressCountAdvanceDeclineCalc() const
{
    return m_breadth->ProgressAdvanceDecline();
}

int CPriceDataList::ProgressDayCountNewHighsLowsCalc() const
{
    return m_breadth->ProgressNewHighsLows();
}

CPDCurve* CPriceDataList::AdvanceDeclineCurve() const
{
    return m_breadth->Curve(BreadthCurve::AdvanceDeclineLine);
}

CPDCurve* CPriceDataList::AdvanceDeclineRatio() const
{
    return m_breadth->Curve(BreadthCurve::AdvanceDeclineRatio);
}

CPDCurve* CPriceDataList::GetMcCellanCurve() const
{
    return m_breadth->Curve(BreadthCurve::McClellanOscillator);
}

CPDCurve* CPriceDataList::GetMcCellanSummationIndexCurve() const
{
    return m_breadth->Curve(BreadthCurve::McClellanSummationIndex);
}

CPDCurve* CPriceDataList::AbsoluteBreadthIndex() const
{
    return m_breadth->Curve(BreadthCurve::AbsoluteBreadthIndex);
}

CPDCurve* CPriceDataList::BreadthThrust() const
{
    return m_breadth->Curve(BreadthCurve::BreadthThrust);
}

CPDCurve* CPriceDataList::Stix() const
{
    return m_breadth->Curve(BreadthCurve::Stix);
}

CPDCurve* CPriceDataList::GetHighsLowsCurve() const
{
    return m_breadth->Curve(BreadthCurve::HighsLows);
}

CPDCurve* CPriceDataList::GetHighsLowsRatioCurve() const
{
    return m_breadth->Curve(BreadthCurve::HighsLowsRatio);
}

CPDCurve* CPriceDataList::GetHighsLowsCumulativeCurve() const
{
    return m_breadth->Curve(BreadthCurve::HighsLowsCumulative);
}

CPDCurve* CPriceDataList::GetNewHighsCurve() const
{
    return m_breadth->Curve(BreadthCurve::NewHighs);
}

CPDCurve* CPriceDataList::GetNewLowsCurve() const
{
    return m_breadth->Curve(BreadthCurve::NewLows);
}

// Chains the plain average of the securities' daily changes into an index starting at 100. If one
// goes from 200 to 210 and another from 100 to 101, the day's average is (5% + 1%) / 2 = 3% and
// 100 becomes 103. Each security weighs the same, whatever its price.
CPDCurve* CPriceDataList::AverageAllDBCurve() const
{
    if (m_days.empty())
        return nullptr;
    std::vector<double> changeSum(m_days.size(), 0.0);
    std::vector<int> changeCount(m_days.size(), 0);
    for (const SecurityPrices& s : m_securities) {
        size_t d = 0;
        for (int i = 0; i < s.Size(); ++i) {
            // Both date lists ascend, so d only moves forward. The loop has no end test: it relies
            // on every date of a security being in the list of days.
            while (m_days[d] < s.dates[i])
                ++d;
            // The change is measured from the security's previous row, so after a gap the whole
            // move falls on the day it returns. A previous close of 0 is passed over, as it cannot
            // be divided by.
            if (i > 0 && s.close[i - 1] > 0) {
                changeSum[d] += static_cast<double>(s.close[i]) / s.close[i - 1] - 1.0;
                ++changeCount[d];
            }
        }
    }
    CPDCurve* curve = NewPDCurve(Size(), 0, PDCT_ALL_DATABASE_AVERAGE);
    curve->SetName("All Database Average");
    curve->SetDescription("All Database Average");
    double level = 100.0;
    for (size_t d = 0; d < m_days.size(); ++d) {
        // A day without any change to average repeats the level before it, so the curve still has
        // a point for every day.
        if (changeCount[d] > 0)
            level *= 1.0 + changeSum[d] / changeCount[d];
        curve->AddPoint(m_days[d], level);
    }
    return curve;
}
