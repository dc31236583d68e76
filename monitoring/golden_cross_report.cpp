/*
 * Builds a tab-separated report of moving-average crosses, one row per security, with totals for a
 * summary. AddSecurity fetches a security's buy and sell crosses into m_buys and m_sells, which
 * the next call overwrites, and the column helpers read them during that call. Rows, totals and
 * the star flag build up over the calls, so sorting, the summary and the button text belong after
 * the last one.
 */
#include "monitoring/golden_cross_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "database/date_text.h"
#include "database/price_access.h"
#include "pricedata/pd_element.h"
#include "pricedata/price_data_list.h"
#include "shell/shell_text_helpers.h"

const char* const CGoldenCrossReport::kCaption = "Golden Cross Report";
// The eleven titles must stay in the order in which AddSecurity appends its cells.
const char* const CGoldenCrossReport::kColumnHeader
    = "Code\tSecurity Name\tLatest Buy GC Date\tLatest Sell GC Date\tNo. Buys\tNo. Sells\tSpan Profit/Loss\t"
      "MA1 End Grad\tMA1 Grad @Buy\tMA1 Grad @Sell\tLatest Price ";
const char* const CGoldenCrossReport::kNoRowsMessage
    = "No securities satisfy the specified search criteria.\nTry increasing the 'Consider only crosses within "
      "the last n days' setting and/or adjusting the moving average settings.";

namespace {

// Text beyond 255 characters is cut off. The values go straight to snprintf, so they must match
// the format and be plain types, not std::string.
std::string Printed(const char* format, auto... values)
{
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// The rule of both sort orders; two empty dates are equal.
bool Earlier(const CDate& a, const CDate& b)
{
    // An empty date comes before any valid one, which keeps the order consistent for sorting.
    if (a.Valid() && b.Valid())
        return a < b;
    return !a.Valid() && b.Valid();
}

} // namespace

bool GCListItem::BuyEarlier(const GCListItem& a, const GCListItem& b)
{
    return Earlier(a.latestBuy, b.latestBuy);
}

bool GCListItem::SellEarlier(const GCListItem& a, const GCListItem& b)
{
    return Earlier(a.latestSell, b.latestSell);
}

// Pairs each buy with the sell after it, which relies on both arrays running from oldest to newest
// and the crosses alternating. Buys on days 10 and 30 with sells on days 5, 20 and 40 skip the
// sell of day 5 and give two spans, 10 to 20 and 30 to 40. A last buy without a later sell is not
// counted, and an equal price is no profit.
int CountProfitableSpans(const CPriceDataList& list, const char* code, const CPDElement* buys, int buyCount,
    const CPDElement* sells, int sellCount, int* profitable)
{
    *profitable = 0;
    if (!code || buyCount <= 0 || sellCount <= 0)
        return 0;
    int s = sellCount;
    int k = 0;
    if (*sells[0].GetDateP() < *buys[0].GetDateP()) {
        --s;
        k = 1;
    }
    // The only sell came before the first buy, so no span was completed.
    if (s <= 0)
        return 0;
    const int spans = std::min(buyCount, s);
    for (int i = 0; i < spans; ++i)
        if (list.Price(code, *sells[k + i].GetDateP()) > list.Price(code, *buys[i].GetDateP()))
            ++*profitable;
    return spans;
}

std::string FormatGradient(double gradient)
{
    // The number is padded to nine characters after the plus sign: 0.01234 becomes "+  0.01234"
    // and -0.01234 becomes " -0.01234". Zero counts as positive.
    return Printed(gradient < 0 ? "%9.5f" : "+%9.5f", gradient);
}

// The date order is read once, so all dates of a report look alike, and the cross buffers are
// allocated once for all securities.
CGoldenCrossReport::CGoldenCrossReport(
    const CPriceDataList& list, const GoldenCrossSettings& settings, const CDate& from)
    : m_list(list)
    , m_settings(settings)
    , m_from(from)
    , m_dateOrder(ReadUserDateFormat())
    , m_buys(kMaxCrosses)
    , m_sells(kMaxCrosses)
{
}

// Returns false, with no row added and the totals unchanged, when the security lacks recent data,
// crosses or an end gradient, or fails the buy-only filter.
bool CGoldenCrossReport::AddSecurity(int index)
{
    const char* code = m_list.GetCode(index);
    const char* name = m_list.GetName(index);
    if (!code || !name || !m_list.HasRecentData(code))
        return false;
    int buyCount = 0, sellCount = 0;
    if (!m_list.GoldenCrossPoints(code, m_settings.ma1Type, m_settings.ma1Period, m_settings.ma2Type,
            m_settings.ma2Period, m_buys.data(), m_sells.data(), kMaxCrosses, &buyCount, &sellCount, m_from))
        return false;
    GCListItem item;
    // Only this separate code is limited to 27 characters; the row's text keeps it whole.
    item.code = std::string(code).substr(0, 27);
    item.text = std::string(code) + "\t" + name;
    if (buyCount > 0) {
        item.latestBuy = *m_buys[buyCount - 1].GetDateP();
        item.text += "\t" + FormattedDate(item.latestBuy, m_dateOrder);
    } else {
        item.text += "\t-";
    }
    bool starred = false;
    if (sellCount > 0) {
        item.latestSell = *m_sells[sellCount - 1].GetDateP();
        // Starred when the latest sell is not after the latest buy, so crosses on the same day get
        // the star too: buy on day 12 and sell on day 3 is starred, sell on day 15 is not.
        starred = item.latestBuy.Valid() && !(item.latestSell > item.latestBuy);
        item.text += "\t" + FormattedDate(item.latestSell, m_dateOrder) + (starred ? "*" : "");
    } else {
        item.text += "\t-";
    }
    item.text += Printed("\t%d\t%d", buyCount, sellCount);
    // The buy must be strictly later than the sell here, so a security with both on the same day
    // is left out.
    if (m_settings.onlyBuy && !(item.latestBuy.Valid() && item.latestBuy > item.latestSell))
        return false;
    double endGradient = 0;
    if (!m_list.GetMACurveGradientAtEnd(code, m_settings.ma1Type, m_settings.ma1Period, &endGradient))
        return false;
    // Comes after the last check that can drop the security, because SpanColumn adds to the
    // report's totals.
    item.text += "\t" + SpanColumn(code, buyCount, sellCount);
    item.text += "\t" + FormatGradient(endGradient);
    item.text += "\t" + GradientColumn(code, buyCount, m_buys.data());
    item.text += "\t" + GradientColumn(code, sellCount, m_sells.data());
    item.text += "\t" + LatestPriceColumn(code);
    // Set only for a row that is kept, so the footnote never explains a star that is not in the
    // list.
    m_starred = m_starred || starred;
    m_rows.push_back(std::move(item));
    return true;
}

std::string CGoldenCrossReport::SpanColumn(const char* code, int buyCount, int sellCount)
{
    int profitable = 0;
    const int spans = CountProfitableSpans(m_list, code, m_buys.data(), buyCount, m_sells.data(), sellCount,
        &profitable);
    if (spans <= 0)
        return "-";
    m_spans += spans;
    m_profitableSpans += profitable;
    // Profitable spans, then the rest: 3 of 5 in profit prints "3/2". The rest includes spans that
    // broke even.
    return Printed("%d/%d", profitable, spans - profitable);
}

std::string CGoldenCrossReport::GradientColumn(const char* code, int count, const CPDElement* crosses) const
{
    double gradient = 0;
    // The last element is the latest cross. A gradient that cannot be computed gives a dash here,
    // whereas a missing end gradient drops the whole row.
    if (count <= 0
        || !m_list.GetMACurveGradientAtDate(code, *crosses[count - 1].GetDateP(), m_settings.ma1Type,
            m_settings.ma1Period, &gradient))
        return "-";
    return FormatGradient(gradient);
}

std::string CGoldenCrossReport::LatestPriceColumn(const char* code) const
{
    // Left as it is when no previous price is known (a security of the manual data).
    double previous = -1;
    CDate date;
    const double latest = GetLatestAndPreviousPrice(code, &previous, &date);
    // The -1 is still there, so no previous price was found; taking the latest price for it makes
    // the sign "=".
    if (previous < 0)
        previous = latest;
    const char* sign = previous < latest ? "+" : previous > latest ? " -" : "=";
    char price[32];
    FormatNumberTrimmed(latest, "%-12.2f", price, sizeof price);
    return Printed("(%s) %s", sign, price);
}

void CGoldenCrossReport::SortByLatestBuy()
{
    // The swapped arguments turn the order round: newest buy first, securities without a buy last.
    // The stable sort keeps rows with the same date in the order they were added.
    std::stable_sort(m_rows.begin(), m_rows.end(),
        [](const GCListItem& a, const GCListItem& b) { return GCListItem::BuyEarlier(b, a); });
}

std::string CGoldenCrossReport::Heading() const
{
    return "Golden Cross Report Starting From " + FormattedDate(m_from, m_dateOrder);
}

std::vector<std::string> CGoldenCrossReport::SummaryLines() const
{
    std::vector<std::string> lines {
        Printed("Moving average 1 type: %s, period: %d days", GetMovingAverageTypeName(m_settings.ma1Type),
            m_settings.ma1Period),
        Printed("Moving average 2 type: %s, period: %d days", GetMovingAverageTypeName(m_settings.ma2Type),
            m_settings.ma2Period),
        "Only considering crosses from date: " + FormattedDate(m_from, m_dateOrder),
        Printed("Number in list: %d", static_cast<int>(m_rows.size())),
        Printed("Number of GC spans: %d, spans in profit: %d, spans that resulted in a loss: %d", m_spans,
            m_profitableSpans, m_spans - m_profitableSpans),
    };
    if (m_settings.onlyBuy)
        lines.push_back("Listed only those where the latest cross is a GC buy signal");
    if (m_starred)
        lines.push_back("* - latest sell signal before latest buy signal");
    return lines;
}

int CGoldenCrossReport::ChartsToOpen() const
{
    return std::min(static_cast<int>(m_rows.size()), kMaxChartsOpened);
}

std::string CGoldenCrossReport::OpenChartsButtonText() const
{
    // Equal to at least kMaxChartsOpened rows, so the text already says "Open First" when the list
    // holds exactly that many.
    return m_rows.size() > static_cast<size_t>(kMaxChartsOpened - 1) ? Printed("Open First %d", kMaxChartsOpened)
                                                                     : "Open &All";
}
