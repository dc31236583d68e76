/*
 * Finds the days on which two moving averages of one series cross, measures the last step of a
 * single average, and turns found crosses into curves. The curve version only unpacks its arrays
 * and start date for the series version, which collects the indices of the crosses and lets
 * KeepLatest copy out days and closes. The averages are worked out in scratch slots 4 and 5, so
 * closes passed in must not lie in either of them.
 */
#include "pricedata/golden_cross.h"

#include <algorithm>
#include <vector>

#include "pricedata/cpdcurve.h"
#include "pricedata/indicators/series_math.h"
#include "pricedata/pd_element.h"
#include "pricedata/price_compare.h"

namespace {

// Scratch slots of the two averages; the callers' closes may sit in slot 3.
constexpr int kAverage1Slot = 4;
constexpr int kAverage2Slot = 5;

// A period of at least 2 and at most n guarantees one full window, which keeps the sizes n -
// period + 1 used below at 1 or more.
bool AverageFits(int type, int period, int n)
{
    return type >= pdseries::kSimple && type <= pdseries::kExponential && period >= 2 && period <= n;
}

// Copies the newest `capacity` crosses, oldest first.
int KeepLatest(const std::vector<int>& indices, const int* dates, const double* closes, CPDElement* out,
    int capacity)
{
    int n = std::min(static_cast<int>(indices.size()), capacity);
    // Five crosses with a capacity of 3 skip the first two, so the newest three are copied.
    int skip = static_cast<int>(indices.size()) - n;
    for (int k = 0; k < n; ++k) {
        CDate day;
        day.FromIntValue(dates[indices[skip + k]]);
        out[k] = CPDElement(day, closes[indices[skip + k]]);
    }
    return n;
}

} // namespace

bool GoldenCrossPointsForSeries(const int* dates, const double* closes, int n, int type1, int period1,
    int type2, int period2, CPDElement* buys, CPDElement* sells, int capacity, int* buyCount, int* sellCount,
    int fromDay)
{
    // On false the two counts are left unwritten, so callers must not read them.
    if (!dates || !closes || !buys || !sells || !buyCount || !sellCount || capacity < 1)
        return false;
    if (!AverageFits(type1, period1, n) || !AverageFits(type2, period2, n))
        return false;
    double* ma1 = pdseries::Scratch(kAverage1Slot, static_cast<size_t>(n - period1 + 1));
    double* ma2 = pdseries::Scratch(kAverage2Slot, static_cast<size_t>(n - period2 + 1));
    pdseries::Average(type1, closes, n, period1, ma1);
    pdseries::Average(type2, closes, n, period2, ma2);
    // Both averages end on the last day; walk the days they share.
    const int shared = n - std::max(period1, period2) + 1;
    // The offsets line the arrays up on the same day. For n 10 and periods 3 and 5 the averages
    // hold 8 and 6 values, 6 days are shared, o1 is 2, o2 is 0 and oc is 4: ma1[2], ma2[0] and
    // closes[4] belong together.
    const int o1 = period2 > period1 ? period2 - period1 : 0;
    const int o2 = period1 > period2 ? period1 - period2 : 0;
    const int oc = n - shared;
    // The vectors outlive the call, which saves allocating them for every series, so they must be
    // emptied each time.
    thread_local std::vector<int> up, down;
    up.clear();
    down.clear();
    int lastSign = 0;
    for (int k = 0; k < shared; ++k) {
        const int sign = ComparePrices(ma1[o1 + k], ma2[o2 + k]);
        // Days on which the averages are equal leave lastSign alone: below, equal, above is one
        // cross on the last day, while below, equal, below is none.
        if (sign == 0)
            continue;
        // fromDay limits only what is recorded. Earlier days still set lastSign, so a cross on the
        // first wanted day is found. The first sign has nothing before it and counts as no cross.
        if (lastSign != 0 && sign != lastSign && dates[oc + k] >= fromDay)
            (sign > 0 ? up : down).push_back(oc + k);
        lastSign = sign;
    }
    *buyCount = KeepLatest(up, dates, closes, buys, capacity);
    *sellCount = KeepLatest(down, dates, closes, sells, capacity);
    return true;
}

bool GoldenCrossPointsForCPDCurve(const CPDCurve* curve, int type1, int period1, int type2, int period2,
    CPDElement* buys, CPDElement* sells, int capacity, int* buyCount, int* sellCount, const CDate& from)
{
    if (!curve)
        return false;
    return GoldenCrossPointsForSeries(curve->Dates(), curve->Values(), curve->Size(), type1, period1, type2,
        period2, buys, sells, capacity, buyCount, sellCount, from.ToIntValue());
}

bool MovingAverageGradient(const double* closes, int n, int type, int period, double* gradient)
{
    // Checking against n - 1 asks for one close more than the period, so that the day before has
    // an average too.
    if (!closes || !gradient || !AverageFits(type, period, n - 1))
        return false;
    // A simple or weighted average needs only its last two windows; an
    // exponential one carries every close before them.
    const int first = type == pdseries::kExponential ? 0 : n - period - 1;
    // For 100 closes and a simple period of 20, first is 79 and count 21, which gives exactly two
    // averages, at 0 and 1.
    const int count = n - first;
    double* averages = pdseries::Scratch(kAverage1Slot, static_cast<size_t>(count - period + 1));
    pdseries::Average(type, closes + first, count, period, averages);
    const double before = averages[count - period - 1];
    if (before == 0.0)
        return false;
    *gradient = 100.0 * (averages[count - period] - before) / before;
    return true;
}

bool CPDCurve::CreateGoldenCrossBuysCurve(const CPDElement* crosses, int count)
{
    return CreateCrossesCurve(crosses, count, PDCT_GOLDEN_CROSS_BUYS, "Golden cross buys");
}

bool CPDCurve::CreateGoldenCrossSellsCurve(const CPDElement* crosses, int count)
{
    return CreateCrossesCurve(crosses, count, PDCT_GOLDEN_CROSS_SELLS, "Golden cross sells");
}

bool CPDCurve::CreateCrossesCurve(
    const CPDElement* crosses, int count, PDCurveType type, const char* description)
{
    // Null or empty input returns before the curve is touched.
    if (!crosses || count <= 0)
        return false;
    AllocatePoints(count);
    for (int i = 0; i < count; ++i)
        AddPoint(*crosses[i].GetDateP(), crosses[i].GetPrice());
    SortInDateOrder();
    m_type = type;
    SetName(description);
    SetDescription(description);
    return Size() > 0;
}
