#pragma once
// The golden-cross report's rows and totals, apart from its windows: for each
// security of the price database its latest buy and sell crosses, the number
// of each, how many buy-to-sell spans made a profit, the short average's
// gradients and its latest price, as one tab-separated row of eleven columns.

#include <string>
#include <vector>

#include "database/golden_cross_curves.h"
#include "foundation/cdate.h"
#include "pricedata/pd_element.h"

class CPriceDataList;

// One row of the report.
struct GCListItem {
    CDate latestBuy; // empty without a buy cross
    CDate latestSell = CDate("01/01/1900"); // this without a sell cross
    std::string text;
    std::string code;

    // The orders of the report's two sort commands: an empty buy date comes
    // before any other.
    static bool BuyEarlier(const GCListItem& a, const GCListItem& b);
    static bool SellEarlier(const GCListItem& a, const GCListItem& b);
};

// Spans run from a buy cross to the sell cross after it (a first sell cross
// before the first buy opens none); one is in profit when the close on its sell
// day is above that on its buy day. Returns the number of spans.
int CountProfitableSpans(const CPriceDataList& list, const char* code, const CPDElement* buys, int buyCount,
    const CPDElement* sells, int sellCount, int* profitable);

// A gradient as the report writes it: "+" before one of 0 or more, nine characters wide.
std::string FormatGradient(double gradient);

class CGoldenCrossReport {
public:
    static constexpr int kMaxCrosses = 512;
    static constexpr int kMaxChartsOpened = 8;

    CGoldenCrossReport(const CPriceDataList& list, const GoldenCrossSettings& settings, const CDate& from);

    // Adds the row of the security at `index` when it has one: it must have
    // recent data, crosses that can be computed, a gradient at its end and,
    // with the only-buy filter, a latest cross that is a buy. True when added.
    bool AddSecurity(int index);
    // Latest buy cross first; rows without one last.
    void SortByLatestBuy();

    const std::vector<GCListItem>& Rows() const { return m_rows; }
    std::string Heading() const;
    std::vector<std::string> SummaryLines() const;
    // How many charts "Open First"/"Open All" opens, and its button text.
    int ChartsToOpen() const;
    std::string OpenChartsButtonText() const;

    static const char* const kCaption;
    static const char* const kColumnHeader;
    static const char* const kNoRowsMessage;

private:
    std::string SpanColumn(const char* code, int buyCount, int sellCount);
    std::string GradientColumn(const char* code, int count, const CPDElement* crosses) const;
    std::string LatestPriceColumn(const char* code) const;

    const CPriceDataList& m_list;
    GoldenCrossSettings m_settings;
    CDate m_from;
    // Read once: every row writes dates.
    DateFormatSpecifier m_dateOrder;
    std::vector<CPDElement> m_buys;
    std::vector<CPDElement> m_sells;
    std::vector<GCListItem> m_rows;
    int m_spans = 0;
    int m_profitableSpans = 0;
    bool m_starred = false;
};
