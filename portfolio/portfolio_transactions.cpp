/*
 * Stores Buys and Sells together with the cash records that follow from them, and answers
 * questions about which Sell belongs to which Buy. A Sell carries the initial buy transaction id
 * of its Buy, and the searches rest on this link, with 0 meaning no id. Cash records are tied to
 * their trade by its record id, so the trade must be stored before them. Prices are in hundredths,
 * cash amounts in currency units.
 */
#include "portfolio/portfolio_transactions.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "foundation/cdate.h"
#include "foundation/formatted_text.h"
#include "portfolio/pms_record.h"
#include "portfolio/portfolio.h"

namespace {

// Stores one automatic cash record of the transaction at the index and marks
// the transaction as having one.
void AddCashRecord(CPortfolio& portfolio, int index, double amount, const std::string& comment,
    std::vector<int>& stored)
{
    // Read only before AddRecord. The last line fetches the record again by its index, so nothing
    // depends on this reference staying good while the portfolio grows.
    const CPMSRecord& t = *portfolio.GetRecord(index);
    CPMSRecord cash;
    cash.MakeCashRecord(t.GetTransactionDate(), t.GetTransactionTime(), amount, comment.c_str(), false);
    cash.SetAutoCashRecordGroupRecordID(t.GetRecordID());
    const int i = portfolio.AddRecord(cash);
    // A cash record that cannot be added is left out: its trade stays stored and this call does
    // not mark it.
    if (i < 0)
        return;
    stored.push_back(i);
    portfolio.GetRecord(index)->SetHasRelatedCashRecords(true);
}

struct Described {
    int shares;
    double value; // shares x price, currency units
    std::string of; // "%d of NAME (CODE) on DATE at TIME" without the leading number
};

// Turns hundredths into currency units: 200 shares at 150 have a value of 300.00.
Described Describe(const CPMSRecord& r)
{
    return { r.GetNumberOfShares(), r.GetNumberOfShares() * r.GetTransactionPrice() / 100,
        FormattedText("of %s (%s) on %s at %s", r.GetName(), r.GetCode(), r.GetFormattedTransactionDate(),
            r.GetTransactionTime()) };
}

} // namespace

// Returns the indexes of the stored records, the Buy first and then its cash records, or nothing
// when the Buy itself could not be added. The caller's record is left as it is.
std::vector<int> AddBuyWithCashRecords(CPortfolio& portfolio, const CPMSRecord& buy, const AutoCashRecords& cash)
{
    CPMSRecord r(buy);
    r.SetTransactionType(PMS_BUY);
    r.SetRecordID(0);
    // A fresh id makes this a Buy of its own, even when the record passed in was copied from
    // another.
    r.SetInitialBuyTransactionID(portfolio.GetNextInitialBuyTransactionID());
    const int index = portfolio.AddRecord(r);
    if (index < 0)
        return {};
    std::vector<int> stored { index };
    const Described d = Describe(r);
    if (cash.amount)
        AddCashRecord(portfolio, index, -d.value,
            FormattedText("Cost of buying %d at %-8.2f %s", d.shares, r.GetTransactionPrice(), d.of.c_str()), stored);
    if (cash.charge)
        AddCashRecord(portfolio, index, -cash.chargeValue, FormattedText("Charge for buying %d %s", d.shares, d.of.c_str()),
            stored);
    // Money that leaves is negative: a tax of 0.5 percent on a value of 1000 is stored as -5.00.
    if (cash.tax)
        AddCashRecord(portfolio, index, d.value * (-cash.taxPercentage / 100),
            FormattedText("Tax charge (%5.2f%%) for buying %d %s", cash.taxPercentage, d.shares, d.of.c_str()), stored);
    return stored;
}

// Works like the Buy but keeps the initial buy transaction id it was given, which says whose
// shares are sold. The proceeds are positive, the charge is negative, and the tax choice is not
// used.
std::vector<int> AddSellWithCashRecords(
    CPortfolio& portfolio, const CPMSRecord& sell, const AutoCashRecords& cash)
{
    CPMSRecord r(sell);
    r.SetTransactionType(PMS_SELL);
    r.SetRecordID(0);
    // Clears what the copy brought along; AddCashRecord sets it again once a cash record is
    // stored.
    r.SetHasRelatedCashRecords(false);
    const int index = portfolio.AddRecord(r);
    if (index < 0)
        return {};
    std::vector<int> stored { index };
    const Described d = Describe(r);
    if (cash.amount)
        AddCashRecord(portfolio, index, d.value,
            FormattedText("Deposit as a result of selling %d %s", d.shares, d.of.c_str()), stored);
    if (cash.charge)
        AddCashRecord(portfolio, index, -cash.chargeValue,
            FormattedText("Charge for selling %d %s", d.shares, d.of.c_str()), stored);
    return stored;
}

std::string SellCommentWithChange(const CPortfolio& portfolio, const CPMSRecord& sell)
{
    const CPMSRecord* buy = portfolio.FindBuyByTransactionID(sell.GetInitialBuyTransactionID());
    // Without a Buy and a price on both sides there is no change to state, so the comment is
    // returned as it was.
    if (sell.GetTransactionPrice() <= 0 || buy == nullptr || buy->GetTransactionPrice() == 0)
        return sell.GetComment();
    const double p = buy->GetTransactionPrice();
    // Bought at 200 and sold at 250 adds a change of 25.00%.
    return FormattedText("%s, %% change %-9.2f%%", sell.GetComment(), (sell.GetTransactionPrice() - p) * 100 / p);
}

int SharesSoldFromBuy(const CPortfolio& portfolio, const CPMSRecord& buy)
{
    // An id of 0 links nothing; without this test every Sell that has no id would count as sold
    // from this Buy.
    if (!buy.IsBuy() || buy.GetInitialBuyTransactionID() == 0)
        return 0;
    int sold = 0;
    for (int i = 0; i < portfolio.GetRecordCount(); ++i) {
        const CPMSRecord& r = *portfolio.GetRecord(i);
        if (r.IsSell() && r.GetInitialBuyTransactionID() == buy.GetInitialBuyTransactionID())
            sold += r.GetNumberOfShares();
    }
    return sold;
}

// A Sell on the same day as its Buy is allowed.
bool SellDatedBeforeItsBuy(const CDate& sellDate, const CDate& buyDate)
{
    return sellDate < buyDate;
}

// The date is passed apart from the Buy, so a new date can be tried before it is stored. Returns
// the portfolio's own record of the earliest such Sell, the first in record order among equal
// dates, or null when there is none.
const CPMSRecord* FirstSellBeforeBuyDate(
    const CPortfolio& portfolio, const CPMSRecord& buy, const CDate& buyDate)
{
    if (!buy.IsBuy() || buy.GetInitialBuyTransactionID() == 0)
        return nullptr;
    const CPMSRecord* first = nullptr;
    for (int i = 0; i < portfolio.GetRecordCount(); ++i) {
        const CPMSRecord& r = *portfolio.GetRecord(i);
        if (r.IsSell() && r.GetInitialBuyTransactionID() == buy.GetInitialBuyTransactionID()
            && SellDatedBeforeItsBuy(CDate(r.GetTransactionDate()), buyDate)
            && (first == nullptr || CDate(r.GetTransactionDate()) < CDate(first->GetTransactionDate())))
            first = &r;
    }
    return first;
}

// Picks the Buy for a sale from a holdings row, which may stand for several Buys of one code. The
// first that still has shares and held some at the valuation date wins, else the first that still
// has shares; 0 means none.
int BuyToSellFrom(const CPortfolio& portfolio, int rowBuyId, const CDate& valuationDate)
{
    const CPMSRecord* row = portfolio.FindBuyByTransactionID(rowBuyId);
    if (row == nullptr)
        return 0;
    const auto ofRow = [row](const CPMSRecord& r) {
        // Without a valid code the row is a single Buy, so only that very record matches, compared
        // by its address in the portfolio.
        if (row->IsMissingCode())
            return &r == row;
        return r.IsBuy() && !r.IsMissingCode() && std::strcmp(r.GetCode(), row->GetCode()) == 0;
    };
    const std::vector<int> heldAtDate = portfolio.GetNumbersHeldAtDate(valuationDate);
    int later = 0;
    for (int i = 0; i < portfolio.GetRecordCount(); ++i) {
        const CPMSRecord& r = *portfolio.GetRecord(i);
        // Shares held at the date may have been sold since. With a March date, a Buy sold out in
        // May is skipped here, and an April Buy with 50 shares left is returned through later.
        if (!ofRow(r) || r.GetInitialBuyTransactionID() == 0
            || portfolio.GetNumberHeld(r.GetCode(), r.GetInitialBuyTransactionID()) <= 0)
            continue;
        if (heldAtDate[static_cast<size_t>(i)] > 0)
            return r.GetInitialBuyTransactionID();
        if (later == 0)
            later = r.GetInitialBuyTransactionID();
    }
    return later;
}

// The filter is an index into kTypes, so the order of its rows must match the filter numbers.
// Invert turns the answer round: filter 1 then takes everything but Buys and Sells, and filter 0
// takes nothing.
bool PassesTransactionFilter(int filter, bool invert, const CPMSRecord& record)
{
    // The one or two types each filter takes; "All" takes every record.
    constexpr int kTypes[][2] = { { 0, 0 }, { PMS_BUY, PMS_SELL }, { PMS_BUY, PMS_BUY }, { PMS_SELL, PMS_SELL },
        { PMS_DIVIDEND, PMS_DIVIDEND }, { PMS_CASH, PMS_CASH } };
    const int type = record.GetTransactionType();
    // The range tests come first and keep the index within the table; a number outside it takes
    // all records.
    const bool passes = filter <= 0 || filter >= static_cast<int>(std::size(kTypes)) || type == kTypes[filter][0]
        || type == kTypes[filter][1];
    return passes != invert;
}
