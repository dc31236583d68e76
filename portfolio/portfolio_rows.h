#pragma once
// What the portfolio manager shows of a portfolio at a valuation date, as plain
// texts and colours: the holdings rows (one per security held, then cash and
// dividends), the transaction rows and the summary lines. The window only puts
// them into its lists and labels, so all of it is computed without a display.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "foundation/cdate.h"
#include "shell/colour_value.h"

class CPMSRecord;
class CPortfolio;
class CPriceFactorList;

// How dates and money read: the user's settings, or fixed ones in tests.
struct PortfolioTextFormat {
    DateFormatSpecifier dateOrder = DayFirstDateFormat;
    std::string currencySymbol;
    int digitGroup = 0; // 0: no digit groups

    static PortfolioTextFormat FromPreferences();
    std::string Date(const CDate& date) const;
    std::string Money(double amount) const;
};

// A text for the window's message list; posted ones show in the status pane
// too, and some come with the exclamation sound.
struct PortfolioMessage {
    std::string text;
    bool post = false;
    bool beep = false;
};

constexpr ColourValue kHoldingBelowStopLossColour = MakeColourValue(255, 0, 0);
constexpr ColourValue kHoldingEarlierPriceColour = MakeColourValue(100, 100, 100);

// The figures a holding's cells show, which its columns sort by; empty where
// a cell reads unknown (no price).
struct HoldingFigures {
    long long shares = 0;
    double purchasePrice = 0;
    double stopLoss = 0;
    std::optional<double> currentPrice;
    std::optional<double> change;
    int purchaseDay = 0;
    double cost = 0;
    std::optional<double> value;
};

struct HoldingRow {
    static constexpr int kColumns = 11;
    using Texts = std::array<std::string, kColumns>;
    Texts texts;
    HoldingFigures figures;
    int itemData = 0; // the first held Buy's id; 0 for the cash and dividends rows
    std::optional<ColourValue> textColour;
};

struct HoldingsView {
    std::vector<HoldingRow> rows;
    std::vector<PortfolioMessage> messages;
};

// Every security held at the date, in the order of its first Buy, valued at
// the database's prices. A security's row sums the shares its Buys hold at the
// date and their cost at each Buy's price, and shows the purchase price, stop
// loss and date of the first Buy that holds shares; a Buy without a valid code
// is a security of its own. On the latest data day a price shows its time of
// day when the database knows it.
HoldingsView MakeHoldingsView(const CPortfolio& portfolio, const CDate& valuationDate,
    const CPriceFactorList* factors, const CDate& latestDataDay, const PortfolioTextFormat& format);

constexpr int kTransactionColumns = 9;
using TransactionRow = std::array<std::string, kTransactionColumns>;
TransactionRow MakeTransactionRow(const CPMSRecord& record, const PortfolioTextFormat& format);

// The summary lines, each the whole text of its label.
struct PortfolioSummary {
    std::string valuationDate, holdingsCount, totalCost, profitOrLoss, totalValue;
    std::string recordCount, buysCount, sellsCount, buysTotal, sellsTotal, latestData;
    std::vector<PortfolioMessage> messages;
};
PortfolioSummary MakePortfolioSummary(const CPortfolio& portfolio, const CDate& valuationDate,
    const CPriceFactorList* factors, const CDate& latestDataDay, const PortfolioTextFormat& format);
