#pragma once
// How the portfolio manager's lists sort when a column title is clicked, and
// which holdings rows a sort colours red. Both lists sort by what their cells
// show: prices and amounts to the hundredth, a holding by its row's figures
// (the shares and cost of all its lots, its price at the valuation date).

#include <string>

class CPortfolio;
struct HoldingRow;

// Compares two holdings rows by a column; "Price Factor" does not sort. A
// figure that reads unknown sorts before every known one.
int CompareHoldings(const HoldingRow& x, const HoldingRow& y, int column);
// Compares the records with these ids by a column of the transactions list;
// 0 when either is missing.
int CompareTransactions(const CPortfolio& portfolio, int column, int recordIdA, int recordIdB);
// A row is red after a sort when its stop loss is at or above a known current
// price: the numbers at the start of the two cells.
bool IsAtOrBelowStopLoss(const std::string& stopLossText, const std::string& currentPriceText);
