#pragma once
// How the portfolio manager's lists sort when a column title is clicked, and
// which holdings rows a sort colours red. The holdings keys are each Buy's own
// held shares and the latest prices, not the figures the cells show; the
// transactions' prices and totals sort as their cells read.

#include <string>

class CPortfolio;

// Compares the holdings of the Buys with these ids by a column; 0 when either
// Buy is missing (the cash and dividends rows).
int CompareHoldings(const CPortfolio& portfolio, int column, int buyIdA, int buyIdB);
// Compares the records with these ids by a column of the transactions list;
// 0 when either is missing.
int CompareTransactions(const CPortfolio& portfolio, int column, int recordIdA, int recordIdB);
// A row is red after a sort when its stop loss is at or above a known current
// price: the numbers at the start of the two cells.
bool IsAtOrBelowStopLoss(const std::string& stopLossText, const std::string& currentPriceText);
