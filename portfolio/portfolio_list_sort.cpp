/*
 * Gives the orderings behind the sortable columns of the holdings and transactions lists, and the
 * test for the rows to be coloured red. Each comparison returns -1, 0 or 1, with ascending order
 * as the meaning of -1. Holdings are compared from the row data passed in, while transactions are
 * looked up in the portfolio by their record IDs. A column without an ordering compares as equal.
 */
#include "portfolio/portfolio_list_sort.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "foundation/cdate.h"
#include "foundation/time_of_day.h"
#include "portfolio/pms_record.h"
#include "portfolio/portfolio.h"
#include "portfolio/portfolio_rows.h"

namespace {

// strcmp promises only the sign of its result, not its size, so this brings it to -1, 0 or 1.
int Sign(int value)
{
    return (value > 0) - (value < 0);
}

// Prices and amounts show two decimals, and sort as they read.
int CompareAsShown(double x, double y)
{
    // Rounding to whole hundredths makes 10.001 and 10.004 equal, as both show 10.00.
    const long long a = std::llround(x * 100);
    const long long b = std::llround(y * 100);
    return (a > b) - (a < b);
}

int CompareAsShown(const std::optional<double>& x, const std::optional<double>& y)
{
    // With one side unknown this is 0 - 1 or 1 - 0, so the unknown one comes first; two unknown
    // figures are equal.
    if (!x || !y)
        return x.has_value() - y.has_value();
    return CompareAsShown(*x, *y);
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

int CompareHoldings(const HoldingRow& x, const HoldingRow& y, int column)
{
    const HoldingFigures& a = x.figures;
    const HoldingFigures& b = y.figures;
    switch (column) {
    case 0:
    case 1:
        // Plain byte order: capitals sort before small letters.
        return Sign(std::strcmp(x.texts[column].c_str(), y.texts[column].c_str()));
    case 2:
        return (a.shares > b.shares) - (a.shares < b.shares);
    case 3:
        return CompareAsShown(a.purchasePrice, b.purchasePrice);
    case 4:
        return CompareAsShown(a.stopLoss, b.stopLoss);
    case 5:
        return CompareAsShown(a.currentPrice, b.currentPrice);
    case 6:
        return CompareAsShown(a.change, b.change);
    case 7:
        return Sign(a.purchaseDay - b.purchaseDay);
    case 8:
        return CompareAsShown(a.cost, b.cost);
    case 9:
        return CompareAsShown(a.value, b.value);
    default:
        return 0;
    }
}

int CompareTransactions(const CPortfolio& portfolio, int column, int recordIdA, int recordIdB)
{
    const CPMSRecord* x = portfolio.FindRecordByRecordID(recordIdA);
    const CPMSRecord* y = portfolio.FindRecordByRecordID(recordIdB);
    // Without this the comparison would go through a null pointer when a list row's record is no
    // longer in the portfolio.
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
    // atof gives 0 for a text that does not start with a number, so a price shown as unknown fails
    // the test below and the row is not red. A stop loss of 9.50 with a price of 9.20 is red, and
    // so is an equal pair.
    const double stop = std::atof(stopLossText.c_str());
    const double current = std::atof(currentPriceText.c_str());
    return stop >= current && current > 0;
}
