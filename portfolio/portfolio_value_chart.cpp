// The "Portfolio Value" curve: the value of the holdings (and the cash and
// dividend balances) on each weekday from the first transaction to the
// valuation date, with a marker wherever a holding or a balance changed.
#include "portfolio/portfolio.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "charts/curve_colour.h"
#include "charts/date_value_marker.h"
#include "database/price_access.h"
#include "foundation/cdate.h"
#include "foundation/progress_meter.h"
#include "foundation/round_to_int.h"
#include "portfolio/price_factor_list.h"
#include "pricedata/cpdcurve.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/preferences_dlg.h"
#include "shell/shell_text_helpers.h"

namespace {

constexpr uint32_t kValueCurveColour = 51200;
constexpr int kValueCurveType = 53;
constexpr int kMarkerTextOffset = -30;

// Lets a unique_ptr release curves through DeletePDCurve. It is not called for a null pointer, so
// a slot may hold a curve that could not be made.
struct CurveDeleter {
    void operator()(CPDCurve* curve) const { CPDCurve::DeletePDCurve(curve); }
};
using CurvePtr = std::unique_ptr<CPDCurve, CurveDeleter>;

enum class SlotKind { Security, Cash, Dividends };

// One line of the chart: a quantity on each day times a price on each day.
struct Slot {
    // For a security the quantity is the shares held and the price is its price curve. For cash
    // and dividends the quantity is 1 and the price is the running balance in hundredths, so
    // quantity times price is in hundredths for every kind.
    SlotKind kind;
    CurvePtr quantity;
    CurvePtr price;
    // Only moves forward, so PriceOn has to be asked for days in ascending order.
    int priceIndex = 0; // walks along the price curve as the days go by
    // The last price found, carried over days without one; lastValue is the figure TakeChange
    // compares the next day with.
    double lastPrice = 0;
    double lastValue = 0;

    // The price curve's value on the weekday number, 0 when it has none.
    double PriceOn(int day)
    {
        // With prices on days 10 and 12, asking for 11 moves on to 12 and returns 0, and asking
        // for 12 then finds its price without moving.
        while (priceIndex < price->Size() && price->GetDateInt(priceIndex) < day)
            ++priceIndex;
        return priceIndex < price->Size() && price->GetDateInt(priceIndex) == day ? price->GetY(priceIndex)
                                                                                  : 0.0;
    }
};

std::string FormattedDay(const CDate& day)
{
    char text[32];
    day.GetFormattedDate(text, sizeof text,
        thePreferences.GetUserDateFormat() == 1 ? MonthFirstDateFormat : DayFirstDateFormat);
    return text;
}

// Words the change by its sign, so it expects one other than 0. Shares are shown without their
// sign, and balance changes are turned from hundredths into money.
std::string MarkerText(const Slot& slot, int change, const CDate& day)
{
    char text[256];
    const std::string when = FormattedDay(day);
    if (slot.kind == SlotKind::Security) {
        std::snprintf(text, sizeof text, change > 0 ? "%s purchase %-d (on %s)" : "%s sell %-d (on %s)",
            slot.quantity->GetCode(), std::abs(change), when.c_str());
    } else {
        const char* format = slot.kind == SlotKind::Cash
            ? (change > 0 ? "Cash deposit %s%s %s" : "Cash debit %s%s %s")
            : (change > 0 ? "Dividend %s%s %s" : "Dividend debit? %s%s %s");
        std::snprintf(text, sizeof text, format, GetCurrencySymbol(),
            FormatMoneyValue(change / 100.0).c_str(), when.c_str());
    }
    return text;
}

// The change a slot shows on a day: of the balance in hundredths for cash and
// dividends, of the shares held for a security.
int TakeChange(Slot& slot, double price, double held)
{
    // lastValue starts at 0, so a holding or balance already there on the first day shows as a
    // purchase or deposit. A balance going from 50000 to 48000 gives -2000, a debit of 20.00.
    // Rounding keeps tiny remainders of the running sums from passing for changes.
    double now = slot.kind == SlotKind::Security ? held : price;
    double change = now - slot.lastValue;
    slot.lastValue = now;
    return slot.kind == SlotKind::Security ? static_cast<int>(change) : RoundToInt(change);
}

} // namespace

CPDCurve* CPortfolio::MakeValueChartCurve(bool onlyCurrentHoldings, const CDate& date,
    const CPriceFactorList* factors, CProgressMeter* progress, PortfolioValueChart* chart) const
{
    *chart = PortfolioValueChart();
    // The chart starts at the earliest-dated Buy, Cash or Dividend record.
    int startRecord = FindEarliestBuy();
    int cashStart = FindEarliestCashOrDividend();
    // Only the date of the chosen record is used, so on a tie it does not matter which one is
    // kept.
    if (cashStart >= 0 && (startRecord < 0 || DayOfRecord(cashStart) < DayOfRecord(startRecord)))
        startRecord = cashStart;
    const CPriceDataList* list = GetPriceDataList();
    if (startRecord < 0 || list == nullptr || list->EndDate() == nullptr)
        return nullptr;
    const CDate start(GetRecord(startRecord)->GetTransactionDate());
    const CDate end(list->EndDate());
    CDate today;
    today.SetToday();

    // Every record is looked at, so that Sells after the last Buy count in the total sold.
    std::vector<Slot> slots;
    for (const auto& r : m_records) {
        const bool amount = r->IsCash() || r->IsDividend();
        // Sells carry the id of their Buy, so a Buy that is sold out at the date drops out
        // together with its Sells, and the bought and sold totals then cover only what is still
        // held.
        if (onlyCurrentHoldings && !amount
            && GetNumberHeldAtDate(r->GetCode(), r->GetInitialBuyTransactionID(), date) == 0)
            continue;
        const CDate day(r->GetTransactionDate());
        if (day > today)
            continue;
        if (r->IsBuy() && day <= date) {
            // The slot owns both curves and frees them with itself. It is added even when a curve
            // is null: the Buy still counts in the totals and in securityCount, and the daily loop
            // passes over it.
            Slot slot { SlotKind::Security,
                CurvePtr(MakeHoldingCurve(start, end, r->GetInitialBuyTransactionID())),
                CurvePtr(GetCurveForCode(r->GetCode())) };
            double factor = 1.0;
            if (slot.price && factors != nullptr && factors->GetFactor(r->GetCode(), &factor))
                slot.price->ScalePriceValues(factor);
            chart->totalBought += r->GetCost();
            slots.push_back(std::move(slot));
        } else if (r->IsSell() && day <= date) {
            chart->totalSold += r->GetCost();
        } else if (r->IsCash() && !chart->hasCash) {
            // The balance curve already covers all cash records, so the first one adds the slot
            // and the flag stops later ones from adding the balance again. Dividends work the same
            // way.
            chart->hasCash = true;
            chart->cash = GetCashTotal(date) / 100.0;
            slots.push_back({ SlotKind::Cash, CurvePtr(MakeUnitCurve(start, end, r.get())),
                CurvePtr(MakeCashCurve(end, true)) });
        } else if (r->IsDividend() && !chart->hasDividends) {
            chart->hasDividends = true;
            CPMSRecord total;
            MakeDividendsTotalRecord(&total, &date);
            chart->dividends = total.GetCashAmount();
            slots.push_back({ SlotKind::Dividends, CurvePtr(MakeUnitCurve(start, end, r.get())),
                CurvePtr(MakeDividendCurve(end, true)) });
        }
    }
    chart->securityCount
        = static_cast<int>(slots.size()) - (chart->hasCash ? 1 : 0) - (chart->hasDividends ? 1 : 0);

    auto result = std::make_unique<CPDCurve>();
    const int first = start.ToIntValue();
    // k is the valuation date's offset from the start and m the number of weekdays up to the end
    // of the price data. The loop stops at whichever comes first: with a start of 100, a date of
    // 110 and an end of 107, k is 10, m is 8 and days 100 to 107 are run.
    const int k = date.ToIntValue() - first;
    const int m = end.ToIntValue() - first + 1;
    result->PreAllocate(std::max(m, 1));
    result->SetColour(kValueCurveColour, false);
    result->SetName("Portfolio Value");
    result->SetCode("");
    result->SetCurveType(static_cast<PDCurveType>(kValueCurveType));
    if (progress != nullptr) {
        progress->SetCaption("Portfolio Value Chart");
        progress->SetMessage("Portfolio value chart calculation is in progress");
        progress->SetRangeAndStep(std::max(std::min(k + 1, m), 1), 1);
    }

    for (int j = 0; j <= k && j < m; ++j) {
        const int day = first + j;
        double total = 0.0;
        double heldSum = 0.0;
        // Changes are gathered first because each marker is placed at the day's total, known only
        // after all slots are added. The slot pointers stay valid because slots no longer grows.
        std::vector<std::pair<const Slot*, int>> changes;
        for (Slot& slot : slots) {
            if (!slot.quantity || !slot.price)
                continue;
            double price = slot.PriceOn(day);
            // A security without a price on a day keeps its last one, so a gap in the data does
            // not drop the curve. For a balance 0 is a real figure and stays 0.
            if (price != 0.0)
                slot.lastPrice = price;
            else if (slot.kind == SlotKind::Security && day >= slot.price->StartDateInt())
                price = slot.lastPrice;
            // Quantity curves begin at the chart's start, so they are read by day offset, while
            // price curves have dates of their own and are searched by day number.
            double held = slot.quantity->GetY(j);
            total += price * held / 100.0;
            heldSum += held;
            if (int change = TakeChange(slot, price, held); change != 0)
                changes.emplace_back(&slot, change);
        }
        CDate dayDate;
        dayDate.FromIntValue(day);
        for (auto [slot, change] : changes) {
            auto marker = std::make_unique<CDateValueMarker>();
            marker->SetDateAndValue(dayDate, total);
            marker->SetText(MarkerText(*slot, change, dayDate).c_str());
            marker->SetColour(NextChartCurveColour(kLightCurveColour));
            marker->SetTextOffset(kMarkerTextOffset);
            chart->markers.push_back(std::move(marker));
        }
        // A total of 0 with shares held means that no price is known yet, and the day gets no
        // point. With nothing held, 0 is the true value and is drawn.
        if (total > 0.0 || heldSum == 0.0 || chart->hasCash || chart->hasDividends)
            result->AddPoint(day, total);
        if (progress != nullptr) {
            progress->StepIt();
            // Cancelling also clears the markers and totals gathered so far, so the caller never
            // gets half a chart.
            if (progress->IsCancelled()) {
                *chart = PortfolioValueChart();
                return nullptr;
            }
        }
    }
    bool earlier = false;
    // Valued without cash, since the cash and dividend totals have fields of their own in the
    // chart.
    chart->value = GetTotalValue(date, false, &earlier, factors);
    return result.release();
}
