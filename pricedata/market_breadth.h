#pragma once
// The market-breadth calculations over the whole database, each family on a
// thread of its own: advances and declines per day (and the curves made from
// them), and new 52-week highs and lows per day. Progress counters rise to the
// database's day count; a curve asked for is made from the last finished run,
// so it is always a consistent snapshot. Nothing here touches a window.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "pricedata/pd_curve_type.h"

class CPDCurve;
class CPriceDataList;

// In the order of their curve types (PDCT_ADVANCE_DECLINE_LINE onwards).
enum class BreadthCurve {
    AdvanceDeclineLine,
    AdvanceDeclineRatio,
    McClellanOscillator,
    McClellanSummationIndex,
    AbsoluteBreadthIndex,
    BreadthThrust,
    Stix,
    HighsLows,
    HighsLowsRatio,
    HighsLowsCumulative,
    NewHighs,
    NewLows,
};

// The new highs/lows family; the others come from advances and declines.
inline bool InHighsLowsFamily(BreadthCurve which)
{
    return which >= BreadthCurve::HighsLows;
}

// Per-day counts of one finished run, on the database's days.
struct BreadthCounts {
    std::vector<int> days;
    std::vector<int> up; // advances, or new highs
    std::vector<int> down; // declines, or new lows
};

class CMarketBreadth {
public:
    explicit CMarketBreadth(const CPriceDataList* list)
        : m_list(list)
    {
    }
    ~CMarketBreadth() { Stop(); }
    CMarketBreadth(const CMarketBreadth&) = delete;
    CMarketBreadth& operator=(const CMarketBreadth&) = delete;

    // Each cancels a run of its family that is still going, then starts afresh
    // and returns at once.
    void StartAdvanceDecline();
    void StartNewHighsLows();
    // Cancels both runs and waits for their threads; the last finished results stay.
    void Stop();

    int ProgressAdvanceDecline() const { return m_advanceDecline.progress.load(); }
    int ProgressNewHighsLows() const { return m_highsLows.progress.load(); }

    // A new curve the caller owns, or null when its family has not finished a run.
    CPDCurve* Curve(BreadthCurve which) const;

    // A new-high day: a close above every close of the security's previous
    // kHighLowWindow days of data.
    static constexpr int kHighLowWindow = 260;

private:
    struct Family {
        std::thread thread;
        std::atomic<bool> cancel { false };
        std::atomic<int> progress { 0 };
        mutable std::mutex mutex;
        std::shared_ptr<const BreadthCounts> result;
    };
    using Counter = void (*)(const CPriceDataList& list, const std::atomic<bool>& cancel,
        std::atomic<int>& progress, BreadthCounts* counts);

    void Start(Family& family, Counter counter);
    static void StopFamily(Family& family);
    std::shared_ptr<const BreadthCounts> Result(const Family& family) const;

    const CPriceDataList* m_list;
    Family m_advanceDecline;
    Family m_highsLows;
};

// Told, on the calculation's own thread, each time a family finishes a run
// (not a cancelled one), so that curves shown from the last run can be made
// again; `highsLows` names the family. Null: nobody is told.
using BreadthFinishedHandler = std::function<void(bool highsLows)>;
void SetBreadthFinishedHandler(BreadthFinishedHandler handler);

// The counts of one family, computed on the calling thread (the threads run these).
void CountAdvancesDeclines(const CPriceDataList& list, const std::atomic<bool>& cancel,
    std::atomic<int>& progress, BreadthCounts* counts);
void CountNewHighsLows(const CPriceDataList& list, const std::atomic<bool>& cancel,
    std::atomic<int>& progress, BreadthCounts* counts);
// The curve of `which` from the counts of its family.
CPDCurve* MakeBreadthCurve(BreadthCurve which, const BreadthCounts& counts);
// The breadth curve a curve type stands for; false for any other type.
bool BreadthCurveOfType(PDCurveType type, BreadthCurve* which);
