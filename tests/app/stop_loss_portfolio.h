#pragma once
// A portfolio file holding one purchase with a stop-loss, for the checks that
// run after updates.

#include <string>

#include "portfolio/portfolio.h"

// 100 shares of code bought on 04/01/2026; true when the file was saved.
inline bool SaveStopLossPortfolio(const std::string& path, const std::string& code, double stopLoss)
{
    CPortfolio portfolio;
    CPMSRecord buy;
    buy.SetTransactionType(PMS_BUY);
    buy.SetName((code + " plc").c_str());
    buy.SetCode(code.c_str());
    buy.SetTransactionDate("04/01/2026");
    buy.SetNumberOfShares(100);
    buy.SetTransactionPrice(10);
    buy.SetStopLossValue(stopLoss);
    buy.SetInitialBuyTransactionID(1);
    return portfolio.AddRecord(buy) >= 0 && portfolio.Save(path.c_str()) == 0;
}
