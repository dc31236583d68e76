#pragma once
// What the portfolio manager's transaction commands do to a portfolio, apart
// from their windows: a Buy or Sell with its automatic cash records (cost or
// proceeds, dealing charge, purchase tax), the comment of a Sell, the shares
// a Buy's Sells have taken, and the filter of the transactions list.

#include <string>
#include <vector>

class CDate;
class CPMSRecord;
class CPortfolio;

// Which automatic cash records go with a new Buy or Sell; the user's settings.
struct AutoCashRecords {
    bool amount = true; // the cost of a Buy, the proceeds of a Sell
    bool charge = true;
    double chargeValue = 15.0;
    bool tax = true; // Buys only
    double taxPercentage = 0.5;
};

// Adds a Buy under a new buy id and then its automatic cash records, each
// grouped under the Buy's record id. The indices of the records stored, the
// Buy's first; empty when the Buy was refused.
std::vector<int> AddBuyWithCashRecords(CPortfolio& portfolio, const CPMSRecord& buy, const AutoCashRecords& cash);
// Adds a Sell and its deposit and charge records, as for a Buy.
std::vector<int> AddSellWithCashRecords(
    CPortfolio& portfolio, const CPMSRecord& sell, const AutoCashRecords& cash);

// The comment of a new Sell: its own with the change from its Buy's price
// appended, when both prices are known.
std::string SellCommentWithChange(const CPortfolio& portfolio, const CPMSRecord& sell);

// The shares the Sells of a Buy have taken, whatever their dates; 0 for any other record.
int SharesSoldFromBuy(const CPortfolio& portfolio, const CPMSRecord& buy);

// A Sell is dated on or after the Buy it sells from; on the Buy's own day is in order.
bool SellDatedBeforeItsBuy(const CDate& sellDate, const CDate& buyDate);
// The earliest Sell of a Buy that the Buy dated `buyDate` would come after; null when none would.
const CPMSRecord* FirstSellBeforeBuyDate(
    const CPortfolio& portfolio, const CPMSRecord& buy, const CDate& buyDate);

// The Buy that a Sell from a holdings row sells from: of the row's security
// (the row's Buy alone when it has no valid code), the first Buy in record
// order that still holds shares after every one of its Sells, whatever their
// dates, so that no Sell of it is left selling more than it held. Buys the
// row counts at the valuation date come before the security's others. 0 when
// none holds any or the row's Buy is gone.
int BuyToSellFrom(const CPortfolio& portfolio, int rowBuyId, const CDate& valuationDate);

// The transactions list's filter: "All", "Buys & Sells", "Buys", "Sells",
// "Dividends", "Cash" by index, reversed by "List all except this filter".
inline constexpr const char* kTransactionFilters[] = { "All", "Buys & Sells", "Buys", "Sells", "Dividends", "Cash" };
bool PassesTransactionFilter(int filter, bool invert, const CPMSRecord& record);
