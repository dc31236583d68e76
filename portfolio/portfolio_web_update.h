#pragma once
// Prices from the web for the securities a portfolio holds: each Buy with a
// code, in record order, behind the database host's progress window. Each
// returns the number of Buys whose prices were obtained; callers refresh the
// views when it is above 0.

class CPortfolio;
class wxWindow;

// Recent closing prices of each Buy's security.
int UpdatePortfolioMultiDayPrices(wxWindow* owner, const CPortfolio& portfolio);
// The latest price of each, after its recent closes when its data is thin or old.
int UpdatePortfolioLatestPrices(wxWindow* owner, const CPortfolio& portfolio);
// Recent closes, then (when any came) the latest prices; the first count.
int UpdatePortfolioPrices(wxWindow* owner, const CPortfolio& portfolio);
