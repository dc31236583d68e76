// Valuation of a portfolio at a date: the shares held from each Buy (the Buy
// less the Sells that carry its id and code), their value and cost, the cash
// and dividend totals, and the cash, dividend, holding and unit curves.
#include "portfolio/portfolio.h"

#include <cstring>
#include <unordered_map>

#include "database/price_access.h"
#include "foundation/cdate.h"
#include "portfolio/price_factor_list.h"
#include "portfolio/price_on_or_before.h"
#include "pricedata/cpdcurve.h"
#include "pricedata/manual_input_data.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"

namespace {

// Dividend curves get this colour too, since MakeAmountCurve sets it for both kinds and only the
// curve type tells them apart.
constexpr uint32_t kCashCurveColour = 255;
constexpr int kCashCurveType = 59;
constexpr int kDividendCurveType = 66;

// The Buys and Sells of a portfolio by Buy id, so that the shares each Buy
// still holds at a day are found without going over every record again.
class HeldShares {
public:
    explicit HeldShares(const CPortfolio& portfolio)
    {
        // Buys go in as positive moves and Sells as negative ones under the Buy id both carry, so
        // a Buy of 100 and a Sell of 40 with id 7 become +100 and -40 under 7. Other record types
        // move no shares and are left out.
        for (int i = 0; i < portfolio.GetRecordCount(); ++i) {
            const CPMSRecord& r = *portfolio.GetRecord(i);
            if (r.IsBuy() || r.IsSell())
                m_moves[r.GetInitialBuyTransactionID()].push_back(
                    { r.GetCode(), CDate(r.GetTransactionDate()).ToIntValue(),
                        r.IsBuy() ? r.GetNumberOfShares() : -r.GetNumberOfShares() });
        }
    }

    // Shares of the Buy id and code held at the weekday number.
    int At(const char* code, int buyId, int day) const
    {
        // An id that no Buy or Sell carries holds nothing.
        auto it = m_moves.find(buyId);
        if (it == m_moves.end())
            return 0;
        // Moves on the day itself count. With +100 on day 10 and -40 on day 12, day 11 gives 100
        // and day 12 gives 60. The sum runs in 64 bits so that large moves cannot overflow it on
        // the way, and is narrowed only at the end.
        long long held = 0;
        for (const Move& move : it->second)
            if (move.day <= day && std::strcmp(move.code, code) == 0)
                held += move.shares;
        return static_cast<int>(held);
    }

private:
    // The code is a pointer into the portfolio's own record, not a copy, so a HeldShares must be
    // used up before that portfolio's records are changed or removed. The methods here build one
    // as a local for that reason.
    struct Move {
        const char* code;
        int day;
        int shares;
    };
    std::unordered_map<int, std::vector<Move>> m_moves;
};

int DayOf(const CPMSRecord& record)
{
    return CDate(record.GetTransactionDate()).ToIntValue();
}

// A new curve with a point of value 0 on each weekday from start to end.
CPDCurve* MakeEmptyDailyCurve(const CDate& start, const CDate& end)
{
    // Both end days count, so weekday numbers 10 to 12 give 3 points. An end before the start
    // gives 0 or less and, like an invalid date, a null curve that callers have to test for.
    const int n = end.ToIntValue() - start.ToIntValue() + 1;
    if (!start.Valid() || !end.Valid() || n <= 0)
        return nullptr;
    auto* curve = new CPDCurve();
    // The size comes first: PopulateCurveDates is told only where the dates start, not how many
    // there are.
    curve->PreAllocate(n);
    curve->PopulateCurveDates(start);
    return curve;
}

} // namespace

double CPortfolio::GetPriceOnOrBefore(
    const char* code, const CDate& date, bool* usedEarlier, CDate* earlierDate)
{
    return PriceOnOrBefore(code, date, usedEarlier, earlierDate);
}

CDate CPortfolio::GetLatestValidDate(const char* code)
{
    const CPriceDataList* list = GetPriceDataList();
    if (list == nullptr)
        return CDate();
    // Manual input is a fallback, consulted only when the price list has no valid date for the
    // code. Without a price list the answer is a default date and manual input is not looked at.
    CDate last = list->GetCurveLastValidDate(code);
    const CManualInputData* manual = GetManualInputData();
    if (!last.Valid() && manual != nullptr && manual->CodeExists(code))
        last = manual->GetCurveLastValidDate(code);
    return last;
}

CDate CPortfolio::GetLatestDataDay()
{
    // The leading :: picks the free function; without it the method would call itself without end.
    const CDate* day = ::GetLatestDataDay();
    return day != nullptr ? *day : CDate();
}

// Every record counts, whatever its date: one pass without reading any date.
int CPortfolio::GetNumberHeld(const char* code, int buyId) const
{
    long long held = 0;
    for (const auto& r : m_records)
        if ((r->IsBuy() || r->IsSell()) && r->GetInitialBuyTransactionID() == buyId
            && std::strcmp(r->GetCode(), code) == 0)
            held += r->IsBuy() ? r->GetNumberOfShares() : -r->GetNumberOfShares();
    return static_cast<int>(held);
}

// Goes over all records to build the index for a single answer. Code that asks about many Buys at
// one date does better to build one HeldShares and ask it repeatedly, as the next two methods do.
int CPortfolio::GetNumberHeldAtDate(const char* code, int buyId, const CDate& date) const
{
    return HeldShares(*this).At(code, buyId, date.ToIntValue());
}

// Counts Buys, not securities: two Buys of the same code that both still hold shares count as 2.
int CPortfolio::GetNumberOfBuysHeldAtDate(const CDate& date) const
{
    HeldShares held(*this);
    int count = 0;
    for (const auto& r : m_records)
        if (r->IsBuy() && held.At(r->GetCode(), r->GetInitialBuyTransactionID(), date.ToIntValue()) > 0)
            ++count;
    return count;
}

// The result runs parallel to the records, so numbers[i] belongs to record i. Records that are not
// Buys keep their 0, which keeps the indices aligned.
std::vector<int> CPortfolio::GetNumbersHeldAtDate(const CDate& date) const
{
    HeldShares held(*this);
    std::vector<int> numbers(m_records.size(), 0);
    for (std::size_t i = 0; i < m_records.size(); ++i)
        if (m_records[i]->IsBuy())
            numbers[i] = held.At(m_records[i]->GetCode(), m_records[i]->GetInitialBuyTransactionID(),
                date.ToIntValue());
    return numbers;
}

// Sums in hundredths and divides once at the end: 200 shares at a price of 150 add 30000, which is
// 300.00. The flag at usedEarlier is set but never cleared, so the caller starts it at false and
// may pass it to several calls.
double CPortfolio::GetTotalValue(
    const CDate& date, bool includeCash, bool* usedEarlier, const CPriceFactorList* factors) const
{
    if (m_records.empty())
        return 0.0;
    HeldShares held(*this);
    double sum = 0.0;
    for (const auto& r : m_records) {
        // Without a code there is no price to look up, so such a Buy adds nothing here, though
        // GetTotalCost still counts it.
        if (!r->IsBuy() || r->GetCode()[0] == '\0')
            continue;
        bool earlier = false;
        CDate earlierDate;
        double price = PriceOnOrBefore(r->GetCode(), date, &earlier, &earlierDate);
        double factor = 1.0;
        if (factors != nullptr && factors->GetFactor(r->GetCode(), &factor))
            price *= factor;
        // With an earlier day's price, the shares are those held on that day.
        int day = date.ToIntValue();
        // When day 10 is asked for and the price is from day 8, the shares are counted at day 8,
        // so a Buy or Sell dated on day 9 does not count. A price of 0 leaves the flag and the day
        // alone, as the product is 0 either way.
        if (earlier && price != 0.0) {
            if (usedEarlier != nullptr)
                *usedEarlier = true;
            day = earlierDate.ToIntValue();
        }
        sum += held.At(r->GetCode(), r->GetInitialBuyTransactionID(), day) * price;
    }
    // The cash total is in hundredths like the sum, so it has to be added before the division.
    if (includeCash && GetNumberOfCashRecords() > 0)
        sum += GetCashTotal(date);
    return sum / 100.0;
}

// Costs only the shares still held, at their Buy's own price: 100 bought at 250 with 40 sold leave
// 60 * 250 / 100 = 150.00. A Buy dated after the date holds 0 at it and so adds nothing.
double CPortfolio::GetTotalCost(const CDate& date) const
{
    HeldShares held(*this);
    double sum = 0.0;
    for (const auto& r : m_records)
        if (r->IsBuy())
            sum += held.At(r->GetCode(), r->GetInitialBuyTransactionID(), date.ToIntValue())
                * r->GetTransactionPrice();
    return sum / 100.0;
}

double CPortfolio::SumCosts(int type) const
{
    double sum = 0.0;
    for (const auto& r : m_records)
        if (r->GetTransactionType() == type)
            sum += r->GetCost();
    return sum;
}

// Builds the total in a local record and copies it out at the end, so an empty portfolio yields a
// default record. A null date means that records of every date count.
void CPortfolio::MakeTotalRecord(CPMSRecord* record, const CDate* date, int type) const
{
    CPMSRecord total;
    if (!m_records.empty()) {
        double sum = 0.0;
        int firstId = 0;
        bool first = true;
        for (const auto& r : m_records) {
            if (r->GetTransactionType() != type)
                continue;
            // The total takes the id of the first record of its type in record order, even if that
            // record is dated after the date and adds nothing to the sum.
            if (first)
                firstId = r->GetRecordID();
            first = false;
            if (date == nullptr || CDate(r->GetTransactionDate()) <= *date)
                sum += r->GetTransactionPrice() / 100.0;
        }
        const char* day = date != nullptr ? date->CharDateInStandardFormat() : "";
        if (type == PMS_CASH) {
            total.MakeCashRecord(day, "", sum, "Cash total", true);
        } else {
            total.SetName("Dividends Total");
            total.MakeDividendRecord(day, "", sum, "Dividends total", true);
        }
        total.SetRecordID(firstId);
    }
    *record = total;
}

void CPortfolio::MakeCashTotalRecord(CPMSRecord* record, const CDate* date) const
{
    MakeTotalRecord(record, date, PMS_CASH);
}

void CPortfolio::MakeDividendsTotalRecord(CPMSRecord* record, const CDate* date) const
{
    MakeTotalRecord(record, date, PMS_DIVIDEND);
}

// Returns hundredths, unlike the sum in whole units from which the total record is made; callers
// divide by 100. An invalid date gives 0.
double CPortfolio::GetCashTotal(const CDate& date) const
{
    if (!date.Valid())
        return 0.0;
    CPMSRecord total;
    MakeCashTotalRecord(&total, &date);
    return total.GetTransactionPrice();
}

// Works in two passes: each amount is first added to the point of its day, then the points are
// turned into a running total. A deposit of 500 on the first day and a debit of 200 on the third
// give 500, 500, 300. The caller owns the curve.
CPDCurve* CPortfolio::MakeAmountCurve(const CDate& endDate, bool inHundredths, int type) const
{
    // The earliest record of any type sets the start, so cash and dividend curves of one portfolio
    // begin on the same day and may open with zeros.
    int earliest = FindEarliestRecord();
    if (earliest < 0 || GetPriceDataList() == nullptr)
        return nullptr;
    CDate start(GetRecord(earliest)->GetTransactionDate());
    start.SetToBeforeWeekend();
    CPDCurve* curve = MakeEmptyDailyCurve(start, endDate);
    if (curve == nullptr)
        return nullptr;
    curve->SetName(type == PMS_CASH ? "Cash Curve" : "Dividend Curve");
    curve->SetColour(kCashCurveColour, false);
    curve->SetCode("");
    curve->SetCurveType(static_cast<PDCurveType>(type == PMS_CASH ? kCashCurveType : kDividendCurveType));
    for (const auto& r : m_records) {
        if (r->GetTransactionType() != type)
            continue;
        // By weekday number, as the cash total and the holdings count: a
        // weekend amount counts on the Friday, in every figure and curve.
        int index = curve->GetDateIndex(CDate(r->GetTransactionDate()));
        // Records dated after the end of the curve have no point on it and are left out.
        if (index < 0)
            continue;
        double amount = inHundredths ? r->GetTransactionPrice() : r->GetTransactionPrice() / 100.0;
        curve->SetElement(index, curve->GetY(index) + amount);
    }
    double running = 0.0;
    for (int i = 0; i < curve->Size(); ++i) {
        running += curve->GetY(i);
        curve->SetElement(i, running);
    }
    return curve;
}

CPDCurve* CPortfolio::MakeCashCurve(const CDate& endDate, bool inHundredths) const
{
    return MakeAmountCurve(endDate, inHundredths, PMS_CASH);
}

CPDCurve* CPortfolio::MakeDividendCurve(const CDate& endDate, bool inHundredths) const
{
    return MakeAmountCurve(endDate, inHundredths, PMS_DIVIDEND);
}

// Gathers the change of each day first and then adds them up in one pass. With 100 bought before
// the start and 30 sold on the third day, the curve reads 100, 100, 70. Null when there is no such
// Buy or the dates are unusable.
CPDCurve* CPortfolio::MakeHoldingCurve(const CDate& start, const CDate& end, int buyId) const
{
    const CPMSRecord* buy = FindBuyByTransactionID(buyId);
    if (buy == nullptr)
        return nullptr;
    CPDCurve* curve = MakeEmptyDailyCurve(start, end);
    if (curve == nullptr)
        return nullptr;
    curve->SetName(buy->GetName());
    curve->SetCode(buy->GetCode());
    // Weekday numbers throughout: a weekend Buy or Sell counts on the Friday,
    // as the held-shares count has it.
    const int first = start.ToIntValue();
    std::vector<long long> changes(static_cast<size_t>(curve->Size()), 0);
    long long held = 0;
    for (const auto& r : m_records) {
        // The Buy is matched by its address and the Sells by id and code, so another Buy record
        // under the same id would not be counted in.
        bool counts = r.get() == buy
            || (r->IsSell() && r->GetInitialBuyTransactionID() == buyId
                && std::strcmp(r->GetCode(), buy->GetCode()) == 0);
        if (!counts)
            continue;
        long long shares = r.get() == buy ? buy->GetNumberOfShares() : -r->GetNumberOfShares();
        int offset = DayOf(*r) - first;
        // Moves before the start make up the opening balance; those past the end fall through both
        // tests and are dropped.
        if (offset < 0)
            held += shares;
        else if (offset < curve->Size())
            changes[static_cast<size_t>(offset)] += shares;
    }
    for (int i = 0; i < curve->Size(); ++i) {
        held += changes[static_cast<size_t>(i)];
        curve->SetElement(i, static_cast<double>(held));
    }
    return curve;
}

// A quantity of 1 on each day lets the value chart treat a balance like a security: the balance
// curve stands as the price and is multiplied by 1. The record only lends its name and code and
// may be null.
CPDCurve* CPortfolio::MakeUnitCurve(const CDate& start, const CDate& end, const CPMSRecord* record)
{
    CPDCurve* curve = MakeEmptyDailyCurve(start, end);
    if (curve == nullptr)
        return nullptr;
    if (record != nullptr) {
        curve->SetName(record->GetName());
        curve->SetCode(record->GetCode());
    }
    for (int i = 0; i < curve->Size(); ++i)
        curve->SetElement(i, 1.0);
    return curve;
}
