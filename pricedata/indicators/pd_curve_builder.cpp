/*
 * Supplies the steps that indicator methods share, from choosing source points to labelling the
 * result. A caller selects points with Range or Window, has Make allocate a curve of known size,
 * fills the arrays it points to, and then adds recipe and descriptions. The selected points are
 * views into the source curve, so that curve must outlive their use. The high and low source is
 * one process-wide setting, and closes stand in when it is absent or fails.
 */
#include "pricedata/indicators/pd_curve_builder.h"

#include "pricedata/indicators/series_math.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

std::atomic<PDHighLowSource> g_highLowSource { nullptr };

} // namespace

void SetPDHighLowSource(PDHighLowSource source)
{
    g_highLowSource = source;
}

PDSource PDCurveBuilder::Range(const CPDCurve& curve, int startDate, int endDate)
{
    const int* begin = curve.Dates();
    const int* end = begin + curve.Size();
    // A limit of 0 or less leaves that side open, and both limits are inclusive. Dates must ascend
    // for the searches to work. Dates 10, 20, 30 with limits 15 and 30 give offset 1 and n 2.
    const int* lo = startDate > 0 ? std::lower_bound(begin, end, startDate) : begin;
    // Searching from lo keeps n at 0, not negative, when the end lies before the start.
    const int* hi = endDate > 0 ? std::upper_bound(lo, end, endDate) : end;
    PDSource s;
    s.offset = static_cast<int>(lo - begin);
    s.dates = lo;
    s.values = curve.Values() + s.offset;
    s.n = static_cast<int>(hi - lo);
    return s;
}

bool PDCurveBuilder::Window(
    const CPDCurve& curve, int avgType, int period, int startDate, int endDate, PDSource* src)
{
    if (avgType < 0 || avgType > 2)
        return false;
    *src = Range(curve, startDate, endDate);
    // An empty range fails too, since the period must be at least 2.
    return period >= 2 && period <= src->n;
}

CPDCurve* PDCurveBuilder::Make(const CPDCurve& from, PDCurveType type, const PDSource& src, int first,
    int count, double** values, int** dates)
{
    // The caller receives the new curve and must delete it if it gives up later. The pointers
    // handed back hold only until the arrays are resized.
    auto* c = new CPDCurve(type);
    c->m_name = from.m_name;
    c->m_code = from.m_code;
    if (dates) {
        c->m_dates.resize(static_cast<size_t>(count));
        *dates = c->m_dates.data();
    } else {
        c->m_dates.assign(src.dates + first, src.dates + first + count);
    }
    c->m_values.resize(static_cast<size_t>(count));
    *values = c->m_values.data();
    return c;
}

void PDCurveBuilder::SetRecipe(
    CPDCurve* curve, PDCurveType member, std::initializer_list<double> params, int startDate, int endDate)
{
    PDCurveRecipe& r = curve->m_recipe;
    r.member = member;
    // Parameters beyond kMaxParams are dropped silently.
    r.paramCount = static_cast<int>(std::min<size_t>(params.size(), PDCurveRecipe::kMaxParams));
    std::copy_n(params.begin(), r.paramCount, r.params);
    r.startDate = startDate;
    r.endDate = endDate;
}

void PDCurveBuilder::Describe(CPDCurve* curve, const char* description, const char* shortDescription)
{
    curve->m_description = description;
    curve->m_shortDescription = shortDescription;
}

void PDCurveBuilder::HighsAndLows(
    const CPDCurve& curve, const PDSource& src, const double** highs, const double** lows)
{
    thread_local std::vector<double> allHighs, allLows;
    // Read once, so the null test and the call use the same function even if another thread
    // replaces it in between.
    PDHighLowSource source = g_highLowSource;
    // Sizes must match the whole curve, not just the range, because the arrays are indexed from
    // src.offset below.
    if (!source || !source(curve, &allHighs, &allLows) || allHighs.size() != static_cast<size_t>(curve.Size())
        || allLows.size() != static_cast<size_t>(curve.Size())) {
        *highs = src.values;
        *lows = src.values;
        return;
    }
    double* h = pdseries::Scratch(0, static_cast<size_t>(src.n));
    double* l = pdseries::Scratch(1, static_cast<size_t>(src.n));
    // A day the database has no high or low for counts at its close.
    for (int i = 0; i < src.n; ++i) {
        double c = src.values[i], hi = allHighs[src.offset + i], lo = allLows[src.offset + i];
        // Keeps high >= close >= low. A close of 50 with both others 0 gives 50 for each.
        h[i] = hi > c ? hi : c;
        l[i] = lo > 0.0 && lo < c ? lo : c;
    }
    *highs = h;
    *lows = l;
}

const char* AverageKindName(int avgType)
{
    switch (avgType) {
    case 1:
        return "linearly weighted";
    case 2:
        return "exponentially weighted";
    default:
        return "simple";
    }
}
