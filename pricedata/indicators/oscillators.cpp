// Indicators computed from the closes over a trailing window of days.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "pricedata/indicators/pd_curve_builder.h"
#include "pricedata/indicators/series_math.h"

namespace {

// The checks and set-up every single-period indicator shares: the source within
// the dates, the period in range and a result curve of n - lead points whose
// first point is dated at source index `lead`. With `datesInPass` the caller
// copies dates[k] = src.dates[k + lead] as it fills out[k].
struct PeriodCurve {
    // Points into the arrays of the source curve, not a copy, so that curve must stay unchanged
    // while the result is filled.
    PDSource src;
    // Null means the input was turned down; callers test this before they touch out or dates.
    CPDCurve* curve = nullptr;
    double* out = nullptr;
    // Stays null unless datesInPass was asked for.
    int* dates = nullptr;
    int count = 0;
};

// The type argument of 0 always passes Window's type test, so only the period and the dates
// decide. The test on lead guarantees at least one point, which lets callers write out[0] without
// a check. For RSI(14) on 30 closes, lead is 14 and count is 16; with only 14 closes the period
// fits but the lead does not, and the curve stays null.
PeriodCurve StartPeriodCurve(const CPDCurve& from, PDCurveType type, int period, int lead, int startDate,
    int endDate, bool datesInPass = false)
{
    PeriodCurve r;
    if (!PDCurveBuilder::Window(from, 0, period, startDate, endDate, &r.src) || lead >= r.src.n)
        return r;
    r.count = r.src.n - lead;
    r.curve
        = PDCurveBuilder::Make(from, type, r.src, lead, r.count, &r.out, datesInPass ? &r.dates : nullptr);
    return r;
}

// Both formats are given the period and nothing else, so each must hold exactly one %d, and a
// literal per cent sign must be doubled. Further parameters are kept only in the recipe.
void Finish(CPDCurve* c, PDCurveType member, std::initializer_list<double> params, int startDate, int endDate,
    const char* longFormat, const char* briefFormat, int period)
{
    PDCurveBuilder::SetRecipe(c, member, params, startDate, endDate);
    char text[96], brief[32];
    std::snprintf(text, sizeof text, longFormat, period);
    std::snprintf(brief, sizeof brief, briefFormat, period);
    PDCurveBuilder::Describe(c, text, brief);
}

// A signal line: the EMA of the head curve's values, as a related curve.
bool AddSignalCurve(CPDCurve* head, int period, uint32_t colour)
{
    int n = head->Size();
    // Failing before anything is allocated leaves the head curve untouched, so the caller has only
    // the head to delete.
    if (period < 2 || period > n)
        return false;
    // Reads the head's own values, so the head must be completely filled before this function is
    // called.
    PDSource src = PDCurveBuilder::Range(*head, 0, 0);
    double* out = nullptr;
    CPDCurve* signal = PDCurveBuilder::Make(*head, PDCT_SIGNAL, src, period - 1, n - period + 1, &out);
    pdseries::ExponentialAverage(src.values, n, period, out);
    char text[64];
    std::snprintf(text, sizeof text, "%d day signal", period);
    PDCurveBuilder::Describe(signal, text, text);
    signal->SetColour(colour, false);
    head->AddRelatedCurve(signal);
    return true;
}

} // namespace

// Wilder's RSI: averages of gains and losses smoothed with 1/p.
CPDCurve* CPDCurve::RSICurve(int period, int startDate, int endDate) const
{
    // The lead equals the period because 14 daily changes need 15 closes.
    PeriodCurve r = StartPeriodCurve(*this, PDCT_RSI, period, period, startDate, endDate);
    if (!r.curve)
        return nullptr;
    const double* x = r.src.values;
    double gain = 0.0, loss = 0.0;
    // The plain averages of the first period changes seed the smoothing. An unchanged day adds 0
    // to the loss side.
    for (int i = 1; i <= period; ++i) {
        double d = x[i] - x[i - 1];
        (d > 0 ? gain : loss) += std::fabs(d);
    }
    gain /= period;
    loss /= period;
    // Without losses g / l cannot be formed, so a flat window gives the neutral 50 and one with
    // gains only gives 100. An average gain of 3 against a loss of 1 gives 100 - 100 / 4 = 75.
    auto rsi = [](double g, double l) {
        if (l == 0.0)
            return g == 0.0 ? 50.0 : 100.0;
        return 100.0 - 100.0 / (1.0 + g / l);
    };
    r.out[0] = rsi(gain, loss);
    const double keep = (period - 1.0) / period, inv = 1.0 / period;
    // Each step builds on the averages of the day before, so the days must be taken in order. For
    // a period of 14, an average gain of 1 followed by a rise of 2 becomes 13/14 + 2/14, about
    // 1.07, while the loss average only shrinks by 13/14.
    for (int i = period + 1; i < r.src.n; ++i) {
        double d = x[i] - x[i - 1];
        gain = gain * keep + (d > 0 ? d : 0.0) * inv;
        loss = loss * keep + (d < 0 ? -d : 0.0) * inv;
        r.out[i - period] = rsi(gain, loss);
    }
    Finish(r.curve, PDCT_RSI, { double(period) }, startDate, endDate, "%d day RSI", "RSI(%d)", period);
    return r.curve;
}

CPDCurve* CPDCurve::MomentumCurve(int period, int startDate, int endDate) const
{
    // The final true leaves the dates unset in the new curve, so the loop below must store one for
    // each point.
    PeriodCurve r = StartPeriodCurve(*this, PDCT_MOMENTUM, period, period, startDate, endDate, true);
    if (!r.curve)
        return nullptr;
    const double* x = r.src.values;
    const int* from = r.src.dates + period;
    int* dates = r.dates; // a local, or each date stored might be the count
    for (int k = 0, n = r.count; k < n; ++k) {
        dates[k] = from[k];
        r.out[k] = x[k + period] - x[k];
    }
    Finish(
        r.curve, PDCT_MOMENTUM, { double(period) }, startDate, endDate, "%d day momentum", "Mom(%d)", period);
    return r.curve;
}

CPDCurve* CPDCurve::ROCCurve(int period, int startDate, int endDate, bool ratio) const
{
    PeriodCurve r = StartPeriodCurve(*this, PDCT_ROC, period, period, startDate, endDate, true);
    if (!r.curve)
        return nullptr;
    const double* x = r.src.values;
    const int* from = r.src.dates + period;
    int* dates = r.dates;
    // A change from 0 has no rate: 0. The per cent change divides the difference,
    // so an unchanged price gives exactly 0.
    for (int k = 0, n = r.count; k < n; ++k) {
        const double then = x[k], now = x[k + period];
        // The division is made even when the earlier value is 0, and the test below then discards
        // its result. A move from 100 to 105 gives 5, or 1.05 with ratio set; an unchanged price
        // gives 0 or 1.
        const double rate = ratio ? now / then : 100.0 * (now - then) / then;
        dates[k] = from[k];
        r.out[k] = then != 0.0 ? rate : 0.0;
    }
    Finish(r.curve, PDCT_ROC, { double(period), double(ratio) }, startDate, endDate, "%d day rate of change",
        "ROC(%d)", period);
    return r.curve;
}

// Up days less down days among the last `period` daily changes.
CPDCurve* CPDCurve::MeiselsCurve(int period, int startDate, int endDate) const
{
    PeriodCurve r = StartPeriodCurve(*this, PDCT_MEISELS, period, period, startDate, endDate);
    if (!r.curve)
        return nullptr;
    const double* x = r.src.values;
    // Gives 1 for a rise, -1 for a fall and 0 for no change. It reads the day before, so i must be
    // at least 1.
    auto sign = [x](int i) { return (x[i] > x[i - 1]) - (x[i] < x[i - 1]); };
    int net = 0;
    for (int i = 1; i <= period; ++i)
        net += sign(i);
    r.out[0] = net;
    for (int i = period + 1; i < r.src.n; ++i) {
        // Slides the window by adding the newest change and taking off the one that drops out,
        // instead of counting again. If net is 3, a new rise that replaces an old fall makes it 5.
        // The result stays within -period and period.
        net += sign(i) - sign(i - period);
        r.out[i - period] = net;
    }
    Finish(r.curve, PDCT_MEISELS, { double(period) }, startDate, endDate, "%d day Meisels indicator",
        "Meisels(%d)", period);
    return r.curve;
}

CPDCurve* CPDCurve::WilliamsPercentR(int period, int startDate, int endDate) const
{
    // The window includes the day itself, so the lead is one less than for the indicators built on
    // changes.
    PeriodCurve r = StartPeriodCurve(*this, PDCT_WILLIAMS_R, period, period - 1, startDate, endDate);
    if (!r.curve)
        return nullptr;
    const double *highs, *lows;
    // Slot 2, because HighsAndLows may leave its results in slots 0 and 1, and those are still
    // being read here.
    double* lowest = pdseries::Scratch(2, static_cast<size_t>(r.count));
    PDCurveBuilder::HighsAndLows(*this, r.src, &highs, &lows);
    pdseries::RollingMax(highs, r.src.n, period, r.out);
    pdseries::RollingMin(lows, r.src.n, period, lowest);
    for (int k = 0; k < r.count; ++k) {
        // Until it is overwritten, out[k] holds the highest high, so it is saved first. With a
        // high of 110, a low of 100 and a close of 107 the result is -30. A window without range
        // gives the midpoint, -50.
        double hh = r.out[k], range = hh - lowest[k];
        // Written so that a close at the highest high gives 0, not -0.
        r.out[k] = range > 0.0 ? 100.0 * (r.src.values[k + period - 1] - hh) / range : -50.0;
    }
    Finish(r.curve, PDCT_WILLIAMS_R, { double(period) }, startDate, endDate, "%d day Williams %%R",
        "W%%R(%d)", period);
    return r.curve;
}

CPDCurve* CPDCurve::StdDeviation(int period, int startDate, int endDate) const
{
    PeriodCurve r = StartPeriodCurve(*this, PDCT_STD_DEVIATION, period, period - 1, startDate, endDate);
    if (!r.curve)
        return nullptr;
    // Can write straight into the result, as n - period + 1 full windows are exactly the r.count
    // points that the lead of period - 1 leaves.
    pdseries::RollingStdDev(r.src.values, r.src.n, period, r.out);
    Finish(r.curve, PDCT_STD_DEVIATION, { double(period) }, startDate, endDate, "%d day standard deviation",
        "SD(%d)", period);
    return r.curve;
}

// Annualised (260 weekdays) standard deviation of daily log returns, in per cent.
CPDCurve* CPDCurve::Volatility(int period, int startDate, int endDate) const
{
    // A window of period returns needs one more close than that, hence a lead of period rather
    // than period - 1.
    PeriodCurve r = StartPeriodCurve(*this, PDCT_VOLATILITY, period, period, startDate, endDate);
    if (!r.curve)
        return nullptr;
    const double* x = r.src.values;
    double* returns = pdseries::Scratch(0, static_cast<size_t>(r.src.n - 1));
    // returns[i - 1] is the change into day i. A logarithm needs a positive ratio, so a pair with
    // a price of 0 or below counts as no change.
    for (int i = 1; i < r.src.n; ++i)
        returns[i - 1] = x[i] > 0.0 && x[i - 1] > 0.0 ? std::log(x[i] / x[i - 1]) : 0.0;
    pdseries::RollingStdDev(returns, r.src.n - 1, period, r.out, true);
    // Variance grows with the number of days, so the deviation grows with its square root. A daily
    // deviation of 0.01 becomes about 16.1 per cent a year.
    const double scale = 100.0 * std::sqrt(260.0);
    for (int k = 0; k < r.count; ++k)
        r.out[k] *= scale;
    Finish(r.curve, PDCT_VOLATILITY, { double(period) }, startDate, endDate, "%d day volatility", "Vol(%d)",
        period);
    return r.curve;
}

// Weighted 10 day average of the sum of the 14 and 11 day rates of change.
CPDCurve* CPDCurve::CoppockCurve(int startDate, int endDate) const
{
    constexpr int kLong = 14, kShort = 11, kAverage = 10;
    // The first average needs ten summed changes and the first of those needs 14 earlier days, so
    // the lead is 14 + 10 - 1 = 23 and at least 24 closes are required.
    PeriodCurve r = StartPeriodCurve(*this, PDCT_COPPOCK, kAverage, kLong + kAverage - 1, startDate, endDate);
    if (!r.curve)
        return nullptr;
    const double* x = r.src.values;
    const int changes = r.src.n - kLong;
    double* roc = pdseries::Scratch(0, static_cast<size_t>(changes));
    auto change = [x](int i, int p) { return x[i - p] != 0.0 ? 100.0 * (x[i] - x[i - p]) / x[i - p] : 0.0; };
    // Starting at the longer span means the 11 day change also has its earlier close. A base price
    // of 0 makes only its own term 0. The sums number n - 14, and averaging ten at a time leaves
    // the n - 23 points of the curve.
    for (int i = kLong; i < r.src.n; ++i)
        roc[i - kLong] = change(i, kLong) + change(i, kShort);
    pdseries::LinearWeightedAverage(roc, changes, kAverage, r.out);
    PDCurveBuilder::SetRecipe(r.curve, PDCT_COPPOCK, {}, startDate, endDate);
    PDCurveBuilder::Describe(r.curve, "Coppock curve", "Coppock");
    return r.curve;
}

// A running count that steps up one on each rising day and down one on each fall.
CPDCurve* CPDCurve::Ticks(int startDate, int endDate) const
{
    // The period of 2 serves only to demand two closes; with a lead of 0 every source day gets a
    // point.
    PeriodCurve r = StartPeriodCurve(*this, PDCT_TICKS, 2, 0, startDate, endDate);
    if (!r.curve)
        return nullptr;
    const double* x = r.src.values;
    double level = 0.0;
    // The count starts from 0 on the first day in range, so the level depends on the start date.
    // Closes of 10, 11, 11 and 9 give 0, 1, 1 and 0.
    r.out[0] = 0.0;
    for (int i = 1; i < r.src.n; ++i) {
        level += (x[i] > x[i - 1]) - (x[i] < x[i - 1]);
        r.out[i] = level;
    }
    PDCurveBuilder::SetRecipe(r.curve, PDCT_TICKS, {}, startDate, endDate);
    PDCurveBuilder::Describe(r.curve, "Single increment curve", "Ticks");
    return r.curve;
}

CPDCurve* CPDCurve::MACD(int fastPeriod, int slowPeriod, int signalPeriod, uint32_t macdColour,
    uint32_t signalColour, int startDate, int endDate) const
{
    // StartPeriodCurve checks only the slow period, so the fast one is checked here. A signal
    // period of 0 means no signal line; 1 is turned down.
    if (fastPeriod < 2 || signalPeriod < 0 || signalPeriod == 1)
        return nullptr;
    // The first point waits for the longer of the two averages, whichever argument that is.
    // Periods 12 and 26 give a lead of 25.
    int lead = std::max(fastPeriod, slowPeriod) - 1;
    PeriodCurve r = StartPeriodCurve(*this, PDCT_MACD, slowPeriod, lead, startDate, endDate);
    if (!r.curve)
        return nullptr;
    if (fastPeriod > r.src.n) {
        delete r.curve;
        return nullptr;
    }
    const double* x = r.src.values;
    pdseries::EmaStepper fast(fastPeriod, false), slow(slowPeriod, false);
    // Both averages take in every close from the first, although nothing is stored before lead.
    // Skipping the early closes would change their starting values and so the later results.
    for (int i = 0; i < r.src.n; ++i) {
        fast.Add(x[i]);
        slow.Add(x[i]);
        if (i >= lead)
            r.out[i - lead] = fast.Value() - slow.Value();
    }
    PDCurveBuilder::SetRecipe(r.curve, PDCT_MACD,
        { double(fastPeriod), double(slowPeriod), double(signalPeriod) }, startDate, endDate);
    char text[96];
    std::snprintf(text, sizeof text, "MACD (%d, %d, %d)", fastPeriod, slowPeriod, signalPeriod);
    PDCurveBuilder::Describe(r.curve, text, text);
    r.curve->SetColour(macdColour, false);
    // A signal that does not fit fails the whole request. With periods 12, 26 and 9, 40 closes
    // leave 15 points and a signal of 7, but 30 closes leave only 5 points and the result is null.
    if (signalPeriod >= 2 && !AddSignalCurve(r.curve, signalPeriod, signalColour)) {
        delete r.curve;
        return nullptr;
    }
    return r.curve;
}

// %K = where the close lies in the range of the last kPeriod days; slow %K is
// that averaged over dPeriod days; %D is %K averaged over dPeriod days.
CPDCurve* CPDCurve::StochasticCurve(int kPeriod, int dPeriod, int slow, PDCurveType averaging,
    uint32_t kColour, uint32_t dColour, int startDate, int endDate) const
{
    int avgType = averaging - PDCT_MOVING_AVERAGE;
    if (avgType < 0 || avgType > 2 || dPeriod < 2)
        return nullptr;
    PDSource src = PDCurveBuilder::Range(*this, startDate, endDate);
    int lead = kPeriod - 1 + (slow ? dPeriod - 1 : 0);
    // The last test makes sure that %K has at least dPeriod points for %D to average. Periods 14
    // and 3 need 16 days for the fast form and 18 for the slow one. Nothing has been allocated
    // yet, so returning needs no clean-up.
    if (kPeriod < 2 || kPeriod > src.n || lead + dPeriod > src.n)
        return nullptr;
    const int fastCount = src.n - kPeriod + 1;
    const double *highs, *lows;
    // Slots 2 and 3 keep clear of slots 0 and 1, which HighsAndLows may fill.
    double* hh = pdseries::Scratch(2, static_cast<size_t>(fastCount));
    double* ll = pdseries::Scratch(3, static_cast<size_t>(fastCount));
    PDCurveBuilder::HighsAndLows(*this, src, &highs, &lows);
    pdseries::RollingMax(highs, src.n, kPeriod, hh);
    pdseries::RollingMin(lows, src.n, kPeriod, ll);
    for (int k = 0; k < fastCount; ++k) {
        double range = hh[k] - ll[k];
        // Raw %K replaces the highest high in the same array, as the range has already been taken
        // from it. A high of 110, a low of 100 and a close of 107 give 70; a window without range
        // gives 50.
        hh[k] = range > 0.0 ? 100.0 * (src.values[k + kPeriod - 1] - ll[k]) / range : 50.0;
    }
    double* out = nullptr;
    CPDCurve* kCurve = PDCurveBuilder::Make(*this, PDCT_STOCHASTIC, src, lead, src.n - lead, &out);
    // Either branch fills exactly src.n - lead points, because lead already allows for the extra
    // average of the slow form.
    if (slow)
        pdseries::Average(avgType, hh, fastCount, dPeriod, out);
    else
        std::copy(hh, hh + fastCount, out);
    // %D is computed from the finished %K values, so this must follow the fill above. In the slow
    // form %D is therefore smoothed twice.
    PDSource kSrc = PDCurveBuilder::Range(*kCurve, 0, 0);
    double* dOut = nullptr;
    CPDCurve* dCurve
        = PDCurveBuilder::Make(*kCurve, PDCT_SIGNAL, kSrc, dPeriod - 1, kSrc.n - dPeriod + 1, &dOut);
    pdseries::Average(avgType, kSrc.values, kSrc.n, dPeriod, dOut);
    char text[96];
    std::snprintf(text, sizeof text, "%s stochastic %%K (%d, %d, %s average)", slow ? "Slow" : "Fast",
        kPeriod, dPeriod, AverageKindName(avgType));
    PDCurveBuilder::Describe(kCurve, text, "%K");
    std::snprintf(text, sizeof text, "%%D (%d day %s average of %%K)", dPeriod, AverageKindName(avgType));
    PDCurveBuilder::Describe(dCurve, text, "%D");
    PDCurveBuilder::SetRecipe(kCurve, PDCT_STOCHASTIC,
        { double(kPeriod), double(dPeriod), double(slow != 0), double(averaging) }, startDate, endDate);
    kCurve->SetColour(kColour, false);
    dCurve->SetColour(dColour, false);
    kCurve->AddRelatedCurve(dCurve);
    return kCurve;
}

// One-day per cent change of a triple exponential average, with an optional
// exponential signal line.
CPDCurve* CPDCurve::Trix(int period, int signalPeriod, int startDate, int endDate) const
{
    if (signalPeriod < 0 || signalPeriod == 1)
        return nullptr;
    PDSource src = PDCurveBuilder::Range(*this, startDate, endDate);
    if (period < 2 || period > src.n || 3 * (period - 1) + 1 >= src.n)
        return nullptr;
    // Each of the three averages uses up period - 1 days before its first value, and the daily
    // change takes one more. A period of 15 gives a lead of 43.
    const int lead = 3 * (period - 1) + 1;
    double* out = nullptr;
    CPDCurve* c = PDCurveBuilder::Make(*this, PDCT_TRIX, src, lead, src.n - lead, &out);
    pdseries::EmaStepper e1(period, false), e2(period, false), e3(period, false);
    double previous = 0.0;
    // Starts at -1 because the first triple average has no predecessor: it only sets previous, and
    // the next one fills out[0].
    int k = -1;
    for (int i = 0; i < src.n; ++i) {
        // The order matters: each stage is fed only once the stage before it has a value, and the
        // short circuit keeps unready values out of the later averages.
        if (!e1.Add(src.values[i]) || !e2.Add(e1.Value()) || !e3.Add(e2.Value()))
            continue;
        double now = e3.Value();
        if (k >= 0)
            out[k] = previous != 0.0 ? 100.0 * (now - previous) / previous : 0.0;
        previous = now;
        ++k;
    }
    Finish(c, PDCT_TRIX, { double(period), double(signalPeriod) }, startDate, endDate, "%d day TRIX",
        "TRIX(%d)", period);
    if (signalPeriod >= 2 && !AddSignalCurve(c, signalPeriod, 0)) {
        delete c;
        return nullptr;
    }
    return c;
}

// This curve divided by another on the days both have, optionally rebased to
// start at 100 and smoothed with a simple average.
CPDCurve* CPDCurve::PriceRelativeCurve(const CPDCurve* other, bool rebaseTo100, int averageDays) const
{
    if (!other || averageDays < 0 || averageDays == 1)
        return nullptr;
    auto* c = new CPDCurve(PDCT_PRICE_RELATIVE, std::min(Size(), other->Size()));
    PDDateArray& dates = PDCurveBuilder::Dates(c);
    PDValueArray& values = PDCurveBuilder::Values(c);
    // Walks both curves together and steps the one whose date is behind, which needs ascending
    // dates in both. Days 1, 2, 4 against 2, 3, 4 leave 2 and 4.
    for (int i = 0, j = 0; i < Size() && j < other->Size();) {
        if (m_dates[i] < other->m_dates[j]) {
            ++i;
        } else if (other->m_dates[j] < m_dates[i]) {
            ++j;
        } else {
            // A day on which the other curve is 0 has no ratio and is left out, date and value
            // together, so the arrays stay in step.
            if (other->m_values[j] != 0.0) {
                dates.push_back(m_dates[i]);
                values.push_back(m_values[i] / other->m_values[j]);
            }
            ++i;
            ++j;
        }
    }
    // At least two common days are required even without smoothing, and smoothing needs one full
    // window.
    if (values.size() < 2 || (averageDays >= 2 && static_cast<int>(values.size()) < averageDays)) {
        delete c;
        return nullptr;
    }
    // Rebasing comes before smoothing, so it is the first raw ratio that becomes 100; a smoothed
    // curve may start elsewhere. A first ratio of 0 cannot be scaled and leaves the curve as it
    // is.
    if (rebaseTo100 && values[0] != 0.0)
        c->ScalePriceValues(100.0 / values[0]);
    if (averageDays >= 2) {
        const int n = static_cast<int>(values.size());
        // The ratios are copied out first because the averages are written back over the values
        // they came from.
        double* ratios = pdseries::Scratch(0, values.size());
        std::copy(values.begin(), values.end(), ratios);
        pdseries::SimpleAverage(ratios, n, averageDays, values.data());
        // Dropping the first dates puts each average on the last day of its window, and the resize
        // then cuts the leftover ratios from the tail. Ten ratios averaged over 3 days leave 8
        // points, the first dated on the third day.
        dates.erase(dates.begin(), dates.begin() + (averageDays - 1));
        values.resize(dates.size());
    }
    c->m_name = m_name;
    c->m_code = m_code;
    char text[160];
    std::snprintf(
        text, sizeof text, "Relative to %s", other->m_name.empty() ? other->GetCode() : other->GetName());
    PDCurveBuilder::Describe(c, text, "Relative");
    // The recipe holds only the two options; the other curve is not recorded in it.
    PDCurveBuilder::SetRecipe(c, PDCT_PRICE_RELATIVE, { double(rebaseTo100), double(averageDays) }, 0, 0);
    return c;
}
