// Moving averages and the indicators that are a plain function of them.
#include <cstdio>

#include "pricedata/indicators/pd_curve_builder.h"
#include "pricedata/indicators/series_math.h"

namespace {

// The index is not checked here, so avgType must be 0 to 2. AverageCurve calls this only after
// Window has turned other values down.
PDCurveType TypeOfAverage(int avgType)
{
    static const PDCurveType kTypes[]
        = { PDCT_MOVING_AVERAGE, PDCT_LINWTD_MOVING_AVERAGE, PDCT_EXPWTD_MOVING_AVERAGE };
    return kTypes[avgType];
}

// The public average methods below differ only in what they pass here. Window checks the input
// before anything is allocated, so a bad type, a period under 2 or a range shorter than the period
// gives null.
CPDCurve* AverageCurve(
    const CPDCurve& from, int avgType, int period, int centred, int startDate, int endDate, bool wilder)
{
    PDSource src;
    if (!PDCurveBuilder::Window(from, avgType, period, startDate, endDate, &src))
        return nullptr;
    int count = src.n - period + 1;
    // A centred average is dated at the middle of its window, not at its end.
    int first = period - 1 - (centred ? (period - 1) / 2 : 0);
    // Centring moves only the dates; the values stay the same. With a period of 5, first is 4, or
    // 2 when centred. An even period of 4 gives 3, or 2 when centred, the later of its two middle
    // days.
    double* out = nullptr;
    CPDCurve* c = PDCurveBuilder::Make(from, TypeOfAverage(avgType), src, first, count, &out);
    // Taken apart from the other kinds because only this call passes wilder on; the recipe records
    // the flag for every kind.
    if (avgType == pdseries::kExponential)
        pdseries::ExponentialAverage(src.values, src.n, period, out, wilder);
    else
        pdseries::Average(avgType, src.values, src.n, period, out);
    PDCurveBuilder::SetRecipe(c, TypeOfAverage(avgType),
        { double(period), double(centred != 0), double(wilder) }, startDate, endDate);
    char text[96], brief[32];
    std::snprintf(text, sizeof text, "%d day %s%s moving average", period, centred ? "centred " : "",
        AverageKindName(avgType));
    // Indexed by avgType, so the order must match kTypes. A centred 20 day exponential average
    // reads CEMA(20).
    static const char* const kBrief[] = { "MA", "LWMA", "EMA" };
    std::snprintf(brief, sizeof brief, "%s%s(%d)", centred ? "C" : "", kBrief[avgType], period);
    PDCurveBuilder::Describe(c, text, brief);
    return c;
}

} // namespace

CPDCurve* CPDCurve::MovingAverage(int period, int centred, int startDate, int endDate) const
{
    return AverageCurve(*this, 0, period, centred, startDate, endDate, false);
}

CPDCurve* CPDCurve::LinWtdMovingAverage(int period, int centred, int startDate, int endDate) const
{
    return AverageCurve(*this, 1, period, centred, startDate, endDate, false);
}

CPDCurve* CPDCurve::ExpWtdMovingAverage(
    int period, int centred, int startDate, int endDate, bool wilder) const
{
    return AverageCurve(*this, 2, period, centred, startDate, endDate, wilder);
}

CPDCurve* CPDCurve::GetMovingAverageCurve(
    int avgType, int period, int centred, int startDate, int endDate) const
{
    return AverageCurve(*this, avgType, period, centred, startDate, endDate, false);
}

CPDCurve* CPDCurve::OBOSCurve(int period, PDCurveType averaging, int startDate, int endDate) const
{
    // Relies on the three average types having consecutive values, which gives 0, 1 or 2. Other
    // types fall outside that and Window turns them down.
    int avgType = averaging - PDCT_MOVING_AVERAGE;
    PDSource src;
    if (!PDCurveBuilder::Window(*this, avgType, period, startDate, endDate, &src))
        return nullptr;
    int count = src.n - period + 1;
    double* out = nullptr;
    CPDCurve* c = PDCurveBuilder::Make(*this, PDCT_OBOS, src, period - 1, count, &out);
    // The averages go into out and are then overwritten in place, so each is read before its slot
    // is reused. A close of 110 over an average of 100 gives 10; an average of 0 gives 0.
    pdseries::Average(avgType, src.values, src.n, period, out);
    // Per cent above (or below) the average.
    for (int k = 0; k < count; ++k) {
        double avg = out[k];
        out[k] = avg != 0.0 ? 100.0 * (src.values[k + period - 1] - avg) / avg : 0.0;
    }
    PDCurveBuilder::SetRecipe(c, PDCT_OBOS, { double(period), double(averaging) }, startDate, endDate);
    char text[96], brief[32];
    std::snprintf(text, sizeof text, "%d day OBOS (%s average)", period, AverageKindName(avgType));
    std::snprintf(brief, sizeof brief, "OBOS(%d)", period);
    PDCurveBuilder::Describe(c, text, brief);
    return c;
}

CPDCurve* CPDCurve::GapCurve(int period1, int period2) const
{
    PDSource src = PDCurveBuilder::Range(*this, 0, 0);
    // Either period may be the longer one, but both must fit the whole curve, since no dates limit
    // it here.
    if (period1 < 2 || period2 < 2 || period1 > src.n || period2 > src.n)
        return nullptr;
    int longer = period1 > period2 ? period1 : period2;
    int count = src.n - longer + 1;
    double* out = nullptr;
    CPDCurve* c = PDCurveBuilder::Make(*this, PDCT_GAP, src, longer - 1, count, &out);
    double* first = pdseries::Scratch(0, static_cast<size_t>(src.n - period1 + 1));
    double* second = pdseries::Scratch(1, static_cast<size_t>(src.n - period2 + 1));
    pdseries::SimpleAverage(src.values, src.n, period1, first);
    pdseries::SimpleAverage(src.values, src.n, period2, second);
    // Both averages must end on the same day: the shorter one starts earlier.
    int lag1 = longer - period1, lag2 = longer - period2;
    // Periods 5 and 20 give lags of 15 and 0: first[15] averages days 15 to 19 and second[0] days
    // 0 to 19, so both end on day 19.
    for (int k = 0; k < count; ++k)
        out[k] = first[k + lag1] - second[k + lag2];
    PDCurveBuilder::SetRecipe(c, PDCT_GAP, { double(period1), double(period2) }, 0, 0);
    char text[96], brief[32];
    std::snprintf(text, sizeof text, "Gap between %d and %d day moving averages", period1, period2);
    std::snprintf(brief, sizeof brief, "Gap(%d,%d)", period1, period2);
    PDCurveBuilder::Describe(c, text, brief);
    return c;
}
