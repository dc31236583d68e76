/*
 * Counts, for each day of the database, the securities that rose or fell, or that closed at a new
 * high or low, and turns the counts into indicator curves. Start runs a family's counter on a
 * thread that fills counts of its own and publishes them under the family's mutex; Curve picks up
 * the published counts and builds the curve on the caller's thread. The price list is read without
 * a lock, so it must stay alive and unchanged while a run is going. The finished handler is shared
 * by all CMarketBreadth objects.
 */
#include "pricedata/market_breadth.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>

#include "pricedata/cpdcurve.h"
#include "pricedata/indicators/series_math.h"
#include "pricedata/price_data_list.h"

namespace {

std::mutex g_finishedMutex;
BreadthFinishedHandler g_finished;

void NotifyFinished(bool highsLows)
{
    // Called from a copy, outside the lock, so a handler may itself call
    // SetBreadthFinishedHandler. A handler replaced at this moment can still get one last call.
    BreadthFinishedHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_finishedMutex);
        handler = g_finished;
    }
    if (handler)
        handler(highsLows);
}

// Walks a security's days against the database's days: the day index of each.
template <typename Visit>
void ForEachDayIndex(const std::vector<int32_t>& allDays, const SecurityPrices& s, Visit visit)
{
    // Both day lists ascend, so d only moves forward and one pass serves the whole security. With
    // database days 10, 11, 12 and a security on 10 and 12, visit gets (0, 0) and (1, 2). Each of
    // the security's days must be in allDays, since the counters index by d directly.
    size_t d = 0;
    for (int i = 0; i < s.Size(); ++i) {
        while (d < allDays.size() && allDays[d] < s.dates[i])
            ++d;
        visit(i, static_cast<int>(d));
    }
}

// Counts security by security, reporting progress in days of the database.
template <typename CountOne>
void CountEach(const CPriceDataList& list, const std::atomic<bool>& cancel, std::atomic<int>& progress,
    BreadthCounts* counts, CountOne countOne)
{
    const auto& days = list.Days();
    // Also keeps days.size() - 1 below from wrapping round.
    if (days.empty())
        return;
    counts->days.assign(days.begin(), days.end());
    counts->up.assign(days.size(), 0);
    counts->down.assign(days.size(), 0);
    const auto& securities = list.Securities();
    // With 101 days and 4 securities, progress reads 25, 50, 75, 100; Start stores 101 on
    // publishing.
    for (size_t k = 0; k < securities.size(); ++k) {
        if (cancel.load(std::memory_order_relaxed))
            return;
        countOne(securities[k], days, counts);
        // Short of the whole until the result is published.
        progress.store(static_cast<int>((k + 1) * (days.size() - 1) / securities.size()));
    }
}

// The first value seeds the average, which would otherwise climb slowly from 0. Later, a previous
// 100 and a value of 200 at alpha 0.10 give 110.
double Exponential(double previous, double value, double alpha, bool first)
{
    return first ? value : previous + alpha * (value - previous);
}

// The 10-day simple average of advances over advances plus declines, over the
// days that had either.
void AddBreadthThrust(CPDCurve* curve, const std::vector<int>& days, const std::vector<double>& ratios)
{
    constexpr int kDays = 10;
    const int n = static_cast<int>(ratios.size());
    if (n < kDays)
        return;
    std::vector<double> averages(static_cast<size_t>(n - kDays + 1));
    pdseries::SimpleAverage(ratios.data(), n, kDays, averages.data());
    // Average k covers ratios k to k + 9 and is dated by the last of them: 12 ratios give 3
    // points, on days[9] to days[11].
    for (size_t k = 0; k < averages.size(); ++k)
        curve->AddPoint(days[k + kDays - 1], averages[k]);
}

} // namespace

// A security's first day and an unchanged close count on neither side. After a gap in the data,
// the whole move counts on the day the prices resume.
void CountAdvancesDeclines(const CPriceDataList& list, const std::atomic<bool>& cancel,
    std::atomic<int>& progress, BreadthCounts* counts)
{
    CountEach(
        list, cancel, progress, counts, [](const SecurityPrices& s, const auto& days, BreadthCounts* c) {
            ForEachDayIndex(days, s, [&](int i, int d) {
                // Against the security's previous day of data.
                if (i > 0 && s.close[i] > s.close[i - 1])
                    ++c->up[d];
                else if (i > 0 && s.close[i] < s.close[i - 1])
                    ++c->down[d];
            });
        });
}

void CountNewHighsLows(const CPriceDataList& list, const std::atomic<bool>& cancel,
    std::atomic<int>& progress, BreadthCounts* counts)
{
    constexpr int window = CMarketBreadth::kHighLowWindow;
    CountEach(
        list, cancel, progress, counts, [](const SecurityPrices& s, const auto& days, BreadthCounts* c) {
            // Monotonic queues of the window's indices: O(1) per day for max and min.
            std::deque<int> highs;
            std::deque<int> lows;
            ForEachDayIndex(days, s, [&](int i, int d) {
                // Indices i - window to i - 1 stay: at i = 260 index 0 still counts, at 261 it
                // goes.
                while (!highs.empty() && highs.front() < i - window)
                    highs.pop_front();
                while (!lows.empty() && lows.front() < i - window)
                    lows.pop_front();
                // Compared before today's close is queued, or the front could never be below it.
                // Equalling the old extreme does not count, and a security needs 260 earlier days
                // before it can count at all.
                if (i >= window) {
                    if (s.close[i] > s.close[highs.front()])
                        ++c->up[d];
                    else if (s.close[i] < s.close[lows.front()])
                        ++c->down[d];
                }
                // An earlier close no higher than today's leaves the window first and can never be
                // the maximum again. The closes queued therefore fall from front to back, with the
                // maximum in front: closes 5, 3, 4 leave 5, 4.
                while (!highs.empty() && s.close[highs.back()] <= s.close[i])
                    highs.pop_back();
                highs.push_back(i);
                // The mirror image: queued closes rise, with the minimum in front, so 5, 3, 4
                // leave 3, 4.
                while (!lows.empty() && s.close[lows.back()] >= s.close[i])
                    lows.pop_back();
                lows.push_back(i);
            });
        });
}

CPDCurve* MakeBreadthCurve(BreadthCurve which, const BreadthCounts& counts)
{
    // Indexed by the enum's value, so the names must keep the order of BreadthCurve.
    static constexpr const char* kNames[] = { "Advance/Decline Line", "Advance/Decline Ratio",
        "McClellan Oscillator", "McClellan Summation Index", "Absolute Breadth Index", "Breadth Thrust",
        "STIX", "New Highs-Lows", "New Highs/Lows Ratio", "New Highs-Lows Cumulative", "New Highs",
        "New Lows" };
    CPDCurve* curve = NewPDCurve(static_cast<int>(counts.days.size()), 0,
        static_cast<PDCurveType>(PDCT_ADVANCE_DECLINE_LINE + static_cast<int>(which)));
    curve->SetName(kNames[static_cast<int>(which)]);
    curve->SetDescription(kNames[static_cast<int>(which)]);
    double running = 0; // a cumulative sum or an average carried from day to day
    double fast = 0, slow = 0;
    std::vector<int> thrustDays;
    std::vector<double> thrustRatios;
    for (size_t d = 0; d < counts.days.size(); ++d) {
        const double up = counts.up[d];
        const double down = counts.down[d];
        const bool first = d == 0;
        const int date = counts.days[d];
        switch (which) {
        case BreadthCurve::AdvanceDeclineLine:
        case BreadthCurve::HighsLowsCumulative:
            running += up - down;
            curve->AddPoint(date, running);
            break;
        case BreadthCurve::AdvanceDeclineRatio:
        case BreadthCurve::HighsLowsRatio:
            if (down > 0) // a day without declines has no ratio
                curve->AddPoint(date, up / down);
            break;
        case BreadthCurve::McClellanOscillator:
        case BreadthCurve::McClellanSummationIndex:
            // The 19- and 39-day exponential averages of net advances (10% and 5%).
            fast = Exponential(fast, up - down, 0.10, first);
            slow = Exponential(slow, up - down, 0.05, first);
            // Both averages start from the same value, so the first day gives 0. Net advances of
            // 100 then 200 make fast 110 and slow 105: the oscillator is 5 and the running sum 5.
            running += fast - slow;
            curve->AddPoint(date, which == BreadthCurve::McClellanOscillator ? fast - slow : running);
            break;
        case BreadthCurve::AbsoluteBreadthIndex:
            curve->AddPoint(date, std::fabs(up - down));
            break;
        case BreadthCurve::BreadthThrust:
            if (up + down > 0) {
                thrustDays.push_back(date);
                thrustRatios.push_back(up / (up + down));
            }
            break;
        case BreadthCurve::Stix:
            // The 21-day exponential average (9%) of the advancing percentage.
            if (up + down > 0) {
                // Seeded by the first day that gets a point, not by day 0, which may have had no
                // advances or declines. Percentages of 75 then 25 give 75, then 70.5.
                running = Exponential(running, 100 * up / (up + down), 0.09, curve->Size() == 0);
                curve->AddPoint(date, running);
            }
            break;
        case BreadthCurve::HighsLows:
            curve->AddPoint(date, up - down);
            break;
        case BreadthCurve::NewHighs:
            curve->AddPoint(date, up);
            break;
        case BreadthCurve::NewLows:
            curve->AddPoint(date, down);
            break;
        }
    }
    if (which == BreadthCurve::BreadthThrust)
        AddBreadthThrust(curve, thrustDays, thrustRatios);
    return curve;
}

bool BreadthCurveOfType(PDCurveType type, BreadthCurve* which)
{
    // Relies on the breadth types being consecutive: 76 less 70 is 6, Stix. For other types *which
    // is left as it was.
    if (type < PDCT_ADVANCE_DECLINE_LINE || type > PDCT_NEW_LOWS)
        return false;
    *which = static_cast<BreadthCurve>(type - PDCT_ADVANCE_DECLINE_LINE);
    return true;
}

void CMarketBreadth::StartAdvanceDecline()
{
    Start(m_advanceDecline, &CountAdvancesDeclines);
}

void CMarketBreadth::StartNewHighsLows()
{
    Start(m_highsLows, &CountNewHighsLows);
}

void CMarketBreadth::Start(Family& family, Counter counter)
{
    // The old thread must be joined before the flag is reset, or it would miss its cancellation;
    // assigning over a joinable std::thread would also end the program.
    StopFamily(family);
    family.cancel = false;
    family.progress = 0;
    family.thread = std::thread([this, &family, counter] {
        auto counts = std::make_shared<BreadthCounts>();
        counter(*m_list, family.cancel, family.progress, counts.get());
        // A cancelled run may hold partial counts, so it is dropped and the previous result stays.
        if (family.cancel.load())
            return;
        {
            std::lock_guard<std::mutex> lock(family.mutex);
            // Replaces the pointer, not the counts behind it, so a curve being built from the old
            // result is undisturbed. Progress reaches the full day count only after the result is
            // set.
            family.result = std::move(counts);
            family.progress = static_cast<int>(family.result->days.size());
        }
        // Called after the mutex is released, so the handler can call Curve and get the new
        // result.
        NotifyFinished(&family == &m_highsLows);
    });
}

void SetBreadthFinishedHandler(BreadthFinishedHandler handler)
{
    std::lock_guard<std::mutex> lock(g_finishedMutex);
    g_finished = std::move(handler);
}

void CMarketBreadth::StopFamily(Family& family)
{
    // The counter checks the flag between securities, so the join waits for at most the current
    // one, plus a handler call already begun. The handler must not stop or restart its own family,
    // as a thread cannot join itself.
    family.cancel = true;
    if (family.thread.joinable())
        family.thread.join();
}

void CMarketBreadth::Stop()
{
    StopFamily(m_advanceDecline);
    StopFamily(m_highsLows);
}

std::shared_ptr<const BreadthCounts> CMarketBreadth::Result(const Family& family) const
{
    // The lock covers only copying the pointer; published counts are not modified, so they are
    // read without it.
    std::lock_guard<std::mutex> lock(family.mutex);
    return family.result;
}

CPDCurve* CMarketBreadth::Curve(BreadthCurve which) const
{
    std::shared_ptr<const BreadthCounts> counts
        = Result(InHighsLowsFamily(which) ? m_highsLows : m_advanceDecline);
    return counts ? MakeBreadthCurve(which, *counts) : nullptr;
}
