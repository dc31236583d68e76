// The holdings and transaction rows and the summary lines of the portfolio
// manager, from the records and the price database.
#include "portfolio/portfolio_rows.h"

#include <cstdio>
#include <map>

#include "foundation/formatted_text.h"
#include "portfolio/pms_record.h"
#include "portfolio/portfolio.h"
#include "portfolio/price_factor_list.h"
#include "pricedata/latest_price_time.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/preferences_dlg.h"
#include "shell/shell_text_helpers.h"
#include "shell/shell_time_helpers.h"

namespace {

constexpr const char* kNotApplicable = "...";

// The Buys of one security: the shares they hold at the date and their cost.
struct Security {
    // Both indexes are record numbers in the portfolio, with -1 for none.
    int firstHeld = -1; // index of the first Buy that holds shares
    int firstLater = -1; // index of the first Buy dated after the date
    long long shares = 0;
    double cost = 0; // hundredths
};

// Gathers the Buys into securities, then turns these into rows and messages in m_view. One builder
// serves one Build, which moves the view out. It keeps references to the portfolio, the date and
// the format, so these must outlive it.
class HoldingsBuilder {
public:
    HoldingsBuilder(const CPortfolio& portfolio, const CDate& date, const CPriceFactorList* factors,
        const CDate& latestDataDay, const PortfolioTextFormat& format)
        : m_portfolio(portfolio)
        , m_date(date)
        , m_factors(factors)
        , m_latestDataDay(latestDataDay)
        , m_format(format)
        , m_dateText(format.Date(date))
    {
    }

    // CollectSecurities must run first, as it fills the securities and also the cash and dividend
    // flags that AddTotals reads. AddTotals runs last so that its rows come below the holdings.
    HoldingsView Build()
    {
        CollectSecurities();
        int notShown = 0;
        for (const Security& s : m_securities) {
            if (s.shares > 0) {
                // A copy, because the row needs the sum of all held lots as its share count and
                // the portfolio's own record must keep its own. The sum must fit an int.
                CPMSRecord row(*m_portfolio.GetRecord(s.firstHeld));
                row.SetNumberOfShares(static_cast<int>(s.shares));
                AddHolding(row, s.cost / 100);
            } else if (s.firstLater >= 0) {
                // Reached only when no Buy of the security holds shares at the date. A security
                // with held shares gets no message about its later Buys, and one that is sold out
                // with no later Buy gets neither row nor message.
                const CPMSRecord& buy = *m_portfolio.GetRecord(s.firstLater);
                Post(FormattedText("%s not shown in holdings as transaction date (%s) is after the valuation date (%s)",
                    buy.GetName(), m_format.Date(CDate(buy.GetTransactionDate())).c_str(), m_dateText.c_str()));
                ++notShown;
            }
        }
        // Comes on top of the message for each security, once two or more were left out.
        if (notShown > 1)
            Post(FormattedText("Some companies are not shown in holdings as their transaction date is after the "
                        "valuation date (%s)",
                m_dateText.c_str()));
        AddTotals();
        // A member is not moved by a plain return, so without std::move the rows and messages
        // would be copied.
        return std::move(m_view);
    }

private:
    // One pass over the records in their order, which makes the securities follow their first Buy.
    // A Buy creates its entry even when it holds nothing at the date, so a security sold out and
    // bought again keeps its early place.
    void CollectSecurities()
    {
        const std::vector<int> held = m_portfolio.GetNumbersHeldAtDate(m_date);
        // Maps a code to an index in m_securities and not to a pointer, since emplace_back may
        // move the elements. For the same reason s is used only within one turn of the loop.
        std::map<std::string, std::size_t> byCode;
        for (int i = 0; i < m_portfolio.GetRecordCount(); ++i) {
            const CPMSRecord& r = *m_portfolio.GetRecord(i);
            const bool after = CDate(r.GetTransactionDate()) > m_date;
            if (r.IsCash()) {
                m_cash = true;
                m_cashAfter = m_cashAfter || after;
            } else if (r.IsDividend()) {
                m_dividends = true;
                m_dividendsAfter = m_dividendsAfter || after;
            }
            if (!r.IsBuy())
                continue;
            Security* s = nullptr;
            // Never entered in byCode, so two Buys without a valid code are not added together.
            if (r.IsMissingCode()) {
                s = &m_securities.emplace_back();
            } else {
                // The size before the insertion is the index that emplace_back gives the new
                // entry; for a known code the map keeps the old index and nothing is added.
                auto [it, added] = byCode.try_emplace(r.GetCode(), m_securities.size());
                if (added)
                    m_securities.emplace_back();
                s = &m_securities[it->second];
            }
            // The vector has its places by record number, so i serves for both.
            if (held[i] > 0) {
                if (s->firstHeld < 0)
                    s->firstHeld = i;
                s->shares += held[i];
                // Prices are in hundredths: 100 shares at 250 add 25000, which Build divides by
                // 100 to get 250.00. Shares already sold by the date add no cost.
                s->cost += held[i] * r.GetTransactionPrice();
            } else if (after && s->firstLater < 0) {
                s->firstLater = i;
            }
        }
    }

    // The row shows its first held Buy's price, stop loss and date; the cost
    // is what every held lot cost.
    void AddHolding(const CPMSRecord& r, double cost)
    {
        // Stays 1.0 without a factor list, which leaves the price as it is.
        double factor = 1.0;
        const bool hasFactor = m_factors != nullptr && m_factors->GetFactor(r.GetCode(), &factor);
        bool earlier = false;
        CDate earlierDay;
        // Also tells through earlier and earlierDay whether the price is from a day before the
        // valuation date, and from which. A price of 0 is taken as unknown below.
        const double price = r.GetPriceOnDateOrBefore(m_date, &earlier, &earlierDay);
        const double current = price * factor;
        const double bought = r.GetTransactionPrice();
        const double stopLoss = r.GetStopLossValue();

        HoldingRow row;
        row.itemData = r.GetInitialBuyTransactionID();
        // The values follow the order of the members of HoldingFigures. The empty braces leave
        // current price, change and value unset until a price is known.
        row.figures = { r.GetNumberOfShares(), bought, stopLoss, {}, {}, CDate(r.GetTransactionDate()).ToIntValue(),
            cost, {} };
        if (price != 0)
            row.figures.currentPrice = current;
        // From hundredths to currency units: 100 shares at 250 are worth 250.00.
        if (current != 0)
            row.figures.value = r.GetNumberOfShares() * current / 100;
        // The test of bought keeps the division from a zero price. Bought at 200 and now at 250
        // gives 25.
        if (bought > 0 && current != 0)
            row.figures.change = (current - bought) * 100 / bought;
        auto& t = row.texts;
        t[0] = r.GetName();
        t[1] = r.GetCode();
        t[2] = FormattedText("%-d", r.GetNumberOfShares());
        t[3] = FormattedText("%-7.2f", bought);
        // The percentage is how far the stop loss lies below the purchase price: 180 for a
        // purchase at 200 reads 10.00%. Without a purchase price there is nothing to divide by, so
        // the stop loss stands alone.
        t[4] = bought > 0 ? FormattedText("%-7.2f (%-6.2f%%)", stopLoss, (1 - stopLoss / bought) * 100)
                          : FormattedText("%-7.2f", stopLoss);
        t[5] = row.figures.currentPrice ? CurrentPriceText(r.GetCode(), current, earlier, earlierDay)
                                        : "Unknown on " + m_dateText;
        t[6] = row.figures.change ? FormattedText("%-7.2f", *row.figures.change) : "unknown";
        t[7] = m_format.Date(CDate(r.GetTransactionDate()));
        t[8] = m_format.Money(cost);
        t[9] = row.figures.value ? m_format.Money(*row.figures.value) : "Unknown";
        t[10] = hasFactor ? FormattedText("%-10.5f", factor) : "none";
        // A price equal to the stop loss counts as reached. This colour goes before the one for an
        // earlier price, so a row to which both apply shows the stop loss.
        if (stopLoss >= current)
            row.textColour = kHoldingBelowStopLossColour;
        else if (earlier)
            row.textColour = kHoldingEarlierPriceColour;
        m_view.rows.push_back(std::move(row));
        if (current == 0)
            ReportMissingPrice(r);
    }

    // Besides making the text it logs a message when the price is from an earlier day, so it
    // should be called once for a row. The star in the cell refers to that message.
    std::string CurrentPriceText(const char* code, double current, bool earlier, const CDate& earlierDay)
    {
        std::string day = m_dateText;
        if (earlier) {
            day = m_format.Date(earlierDay);
            Log(FormattedText("* = The price for %s was not available on the valuation date, price on %s is being "
                       "used instead.",
                code, day.c_str()));
        }
        const char marker = earlier ? '*' : ' ';
        const CPriceDataList* list = GetPriceDataList();
        // The time of day is asked for only when the valuation date is the latest data day; for
        // other dates, or with no price list or no valid latest day, the price counts as a close.
        const long latestTime = list != nullptr && m_latestDataDay.Valid() && m_latestDataDay == m_date
            ? list->GetLatestDataTime(code, 0)
            : kLatestPriceIsClose;
        return FormattedText("%-7.2f%c (%s)", current, marker, LatestPriceDayNote(latestTime, day).c_str());
    }

    void ReportMissingPrice(const CPMSRecord& r)
    {
        const CDate last = CPortfolio::GetLatestValidDate(r.GetCode());
        std::string text = FormattedText("The price data for %s (%s) was not available on the valuation date %s. ",
            r.GetName(), r.GetCode(), m_dateText.c_str());
        text += last.Valid()
            ? FormattedText("Price data was last available for %s on %s.", r.GetName(), m_format.Date(last).c_str())
            : FormattedText("Price data has never been available for %s.", r.GetName());
        // Beeps but is not posted, unlike the messages that go through Post.
        m_view.messages.push_back({ text, false, true });
    }

    // Adds a row for cash and one for dividends, in this order, each only when the portfolio has
    // such a record of whatever date. A row can therefore show 0 when all its records are later.
    void AddTotals()
    {
        struct Total {
            bool any, after;
            // Both functions of CPortfolio have this signature, so one loop can make either total.
            // The zero message beside it must hold exactly one %s, for the valuation date.
            void (CPortfolio::*make)(CPMSRecord*, const CDate*) const;
            const char* zeroMessage;
        };
        const Total totals[] = {
            { m_cash, m_cashAfter, &CPortfolio::MakeCashTotalRecord,
                "Cash value shown in holdings may be 0.0 as some cash transaction dates are after the "
                "valuation date (%s)" },
            { m_dividends, m_dividendsAfter, &CPortfolio::MakeDividendsTotalRecord,
                "Dividends total value shown in holdings may be 0.0 as some dividend transaction dates are "
                "after the valuation date (%s)" },
        };
        for (const Total& total : totals) {
            if (!total.any)
                continue;
            CPMSRecord t;
            (m_portfolio.*total.make)(&t, &m_date);
            HoldingRow row;
            // Fills every column first; only the name and the value are then replaced. The amount
            // goes into the text alone: the figures keep their defaults and itemData stays 0.
            row.texts.fill(kNotApplicable);
            row.texts[0] = t.GetName();
            row.texts[9] = m_format.Money(t.GetCashAmount());
            m_view.rows.push_back(std::move(row));
            // A total of 0 with no later record is a true zero and needs no message.
            if (t.GetCashAmount() == 0 && total.after)
                Post(FormattedText(total.zeroMessage, m_dateText.c_str()));
        }
        // Independent of the amount, so a dividends total of 0 with later records brings two
        // messages.
        if (m_dividendsAfter)
            Post(FormattedText("Dividends total value does not include all dividends as some dividend transactions "
                        "are after the valuation date (%s)",
                m_dateText.c_str()));
    }

    void Post(std::string text) { m_view.messages.push_back({ std::move(text), true, false }); }
    void Log(std::string text) { m_view.messages.push_back({ std::move(text), false, false }); }

    const CPortfolio& m_portfolio;
    const CDate& m_date;
    const CPriceFactorList* m_factors;
    CDate m_latestDataDay;
    const PortfolioTextFormat& m_format;
    // Formatted once in the constructor, since nearly every message needs it.
    std::string m_dateText;
    std::vector<Security> m_securities;
    bool m_cash = false, m_cashAfter = false, m_dividends = false, m_dividendsAfter = false;
    HoldingsView m_view;
};

} // namespace

// Month first is kept; whatever else the preferences hold becomes day first.
PortfolioTextFormat PortfolioTextFormat::FromPreferences()
{
    PortfolioTextFormat format;
    format.dateOrder = thePreferences.GetUserDateFormat() == MonthFirstDateFormat ? MonthFirstDateFormat
                                                                                : DayFirstDateFormat;
    format.currencySymbol = GetCurrencySymbol();
    format.digitGroup = thePreferences.GetFormatTotalValuesWithCommas();
    return format;
}

std::string PortfolioTextFormat::Date(const CDate& date) const
{
    // Starts empty, so the result is an empty text should nothing be written into it.
    char text[CPMSRecord::kDateSize] = "";
    date.GetFormattedDate(text, sizeof text, dateOrder);
    return text;
}

// Negative zero also compares equal to 0, so it is replaced by a plain 0.0 before it is formatted.
std::string PortfolioTextFormat::Money(double amount) const
{
    // No "-0.00" for nothing sold at no price.
    return currencySymbol + FormatWithDigitGroups(amount == 0 ? 0.0 : amount, digitGroup);
}

HoldingsView MakeHoldingsView(const CPortfolio& portfolio, const CDate& valuationDate,
    const CPriceFactorList* factors, const CDate& latestDataDay, const PortfolioTextFormat& format)
{
    // The builder lives only for this expression, so the references it keeps stay good throughout.
    return HoldingsBuilder(portfolio, valuationDate, factors, latestDataDay, format).Build();
}

TransactionRow MakeTransactionRow(const CPMSRecord& r, const PortfolioTextFormat& format)
{
    // Cash and dividend records have no shares or price to show. Only cash also lacks a code; a
    // dividend shows that of its security.
    const bool amount = r.IsCash() || r.IsDividend();
    TransactionRow row;
    row[0] = r.GetName();
    row[1] = r.IsCash() ? kNotApplicable : r.GetCode();
    row[2] = r.GetTransactionTypeName();
    if (amount) {
        row[3] = row[4] = kNotApplicable;
    } else {
        // A negative share count or a price of 0 leaves its cell empty and does not show the
        // number.
        row[3] = r.GetNumberOfShares() >= 0 ? FormattedText("%-d", r.GetNumberOfShares()) : "";
        row[4] = r.GetTransactionPrice() != 0 ? FormattedText("%-7.2f", r.GetTransactionPrice()) : "";
    }
    row[5] = format.Date(CDate(r.GetTransactionDate()));
    row[6] = r.GetTransactionTime();
    row[7] = format.Money(r.GetTotalValue());
    row[8] = r.GetComment();
    return row;
}

PortfolioSummary MakePortfolioSummary(const CPortfolio& portfolio, const CDate& valuationDate,
    const CPriceFactorList* factors, const CDate& latestDataDay, const PortfolioTextFormat& format)
{
    PortfolioSummary s;
    const std::string dateText = format.Date(valuationDate);
    bool earlier = false;
    const double value = portfolio.GetTotalValue(valuationDate, false, &earlier, factors);
    const double valueWithCash = portfolio.GetTotalValue(valuationDate, true, &earlier, factors);
    const double cost = portfolio.GetTotalCost(valuationDate);
    // Compares the holdings without cash to their cost, so deposits do not count as profit: a
    // value of 1100 for a cost of 1000 gives 10. A cost of 0 gives 0, which reads as a profit of
    // 0.00%.
    const double change = cost > 0 ? (value - cost) * 100 / cost : 0;

    s.valuationDate = "Valuation date:" + dateText;
    s.holdingsCount = FormattedText("No.: %d", portfolio.GetNumberOfBuysHeldAtDate(valuationDate));
    s.totalCost = "Total cost: " + format.Money(cost);
    s.profitOrLoss = change >= 0 ? FormattedText("Profit: %-7.2f%%", change) : FormattedText("Loss: %-7.2f%%", change);
    // This is the value with cash, so it need not match the percentage above.
    s.totalValue = "Total Value: " + format.Money(valueWithCash);
    s.recordCount = FormattedText("No.:%-d", portfolio.GetRecordCount());
    s.buysCount = FormattedText("Buys:%-d", portfolio.GetNumberOfBuys());
    s.sellsCount = FormattedText("Sells:%-d", portfolio.GetNumberOfSells());
    s.buysTotal = "Buys total: " + format.Money(portfolio.GetTotalBuyCost());
    s.sellsTotal = "Sells total: " + format.Money(portfolio.GetTotalSellValue());
    s.latestData = "Latest data: " + (latestDataDay.Valid() ? format.Date(latestDataDay) : "Unknown");
    // One message stands for all securities concerned, neither posted nor with a sound.
    if (earlier)
        s.messages.push_back({ FormattedText("Some prices were not available on the specified valuation date (%s), "
                                      "earlier prices NOT on the specified valuation date may have been used.",
                                   dateText.c_str()),
            false, false });
    return s;
}
