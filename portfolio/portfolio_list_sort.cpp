#include "portfolio/portfolio_list_sort.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/cdate.h"
#include "foundation/time_of_day.h"
#include "portfolio/pms_record.h"
#include "portfolio/portfolio.h"

namespace {

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

int Truncated(double value)
{
    return static_cast<int>(value);
}

// Prices and amounts show two decimals, and sort as they read.
int CompareAsShown(double x, double y)
{
    const long long a = std::llround(x * 100);
    const long long b = std::llround(y * 100);
    return (a > b) - (a < b);
}

int TransactionDayOf(const CPMSRecord& r)
{
    return CDate(r.GetTransactionDate()).ToIntValue();
}

long SecondsOf(const CPMSRecord& r)
{
    return CTimeOfDay(r.GetTransactionTime()).ToSeconds();
}

} // namespace

int CompareHoldings(const CPortfolio& portfolio, int column, int buyIdA, int buyIdB)
{
    const CPMSRecord* a = buyIdA != 0 ? portfolio.FindBuyByTransactionID(buyIdA) : nullptr;
    const CPMSRecord* b = buyIdB != 0 ? portfolio.FindBuyByTransactionID(buyIdB) : nullptr;
    if (a == nullptr || b == nullptr)
        return 0;
    CPMSRecord x(*a);
    CPMSRecord y(*b);
    x.SetNumberOfShares(portfolio.GetNumberHeld(x.GetCode(), buyIdA));
    y.SetNumberOfShares(portfolio.GetNumberHeld(y.GetCode(), buyIdB));
    switch (column) {
    case 0:
        return Sign(std::strcmp(x.GetName(), y.GetName()));
    case 1:
        return Sign(std::strcmp(x.GetCode(), y.GetCode()));
    case 2:
        return Sign(x.GetNumberOfShares() - y.GetNumberOfShares());
    case 3:
        return Sign(Truncated(x.GetTransactionPrice()) - Truncated(y.GetTransactionPrice()));
    case 4:
        return Sign(Truncated(x.GetStopLossValue()) - Truncated(y.GetStopLossValue()));
    case 5:
        return Sign(Truncated(x.GetLatestPrice() * 100 - y.GetLatestPrice() * 100));
    case 6:
        return Sign(Truncated(x.GetProfitPercentage()) - Truncated(y.GetProfitPercentage()));
    case 7:
        return Sign(TransactionDayOf(x) - TransactionDayOf(y));
    case 8:
        return Sign(Truncated(x.GetCost()) - Truncated(y.GetCost()));
    case 9:
        return Sign(Truncated(x.GetCurrentValue()) - Truncated(y.GetCurrentValue()));
    default:
        return 0;
    }
}

int CompareTransactions(const CPortfolio& portfolio, int column, int recordIdA, int recordIdB)
{
    const CPMSRecord* x = portfolio.FindRecordByRecordID(recordIdA);
    const CPMSRecord* y = portfolio.FindRecordByRecordID(recordIdB);
    if (x == nullptr || y == nullptr)
        return 0;
    switch (column) {
    case 0:
        return Sign(std::strcmp(x->GetName(), y->GetName()));
    case 1:
        return Sign(std::strcmp(x->GetCode(), y->GetCode()));
    case 2:
        return Sign(std::strcmp(x->GetTransactionTypeName(), y->GetTransactionTypeName()));
    case 3:
        return Sign(x->GetNumberOfShares() - y->GetNumberOfShares());
    case 4:
        return CompareAsShown(x->GetTransactionPrice(), y->GetTransactionPrice());
    case 5:
        return Sign(TransactionDayOf(*x) - TransactionDayOf(*y));
    case 6: {
        const long difference = SecondsOf(*x) - SecondsOf(*y);
        return (difference > 0) - (difference < 0);
    }
    case 7:
        return CompareAsShown(x->GetTotalValue(), y->GetTotalValue());
    default:
        return 0;
    }
}

bool IsAtOrBelowStopLoss(const std::string& stopLossText, const std::string& currentPriceText)
{
    const double stop = std::atof(stopLossText.c_str());
    const double current = std::atof(currentPriceText.c_str());
    return stop >= current && current > 0;
}
