#pragma once
// Shared pieces of the portfolio tests: fixture files, whole-file bytes, and
// records built in one line.

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "portfolio/pms_record.h"

inline std::string PortfolioFixture(const std::string& name)
{
    return std::string(std::getenv("KELVANE_TEST_DATA")) + "/portfolio/" + name;
}

inline std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline CPMSRecord MakeRecord(int type, const char* code, const char* date, int shares, double price,
    int buyId = 0, const char* name = nullptr)
{
    CPMSRecord r;
    r.SetTransactionType(type);
    r.SetName(name != nullptr ? name : (type == PMS_CASH ? "Cash" : code));
    r.SetCode(code);
    r.SetTransactionDate(date);
    r.SetNumberOfShares(shares);
    r.SetTransactionPrice(price);
    r.SetInitialBuyTransactionID(buyId);
    return r;
}

// A Cash (or Dividend) record of an amount in currency units.
inline CPMSRecord MakeCash(const char* date, double amount, int type = PMS_CASH)
{
    CPMSRecord r;
    if (type == PMS_CASH)
        r.MakeCashRecord(date, "", amount, "cash", true);
    else
        r.MakeDividendRecord(date, "", amount, "dividend", true);
    return r;
}
