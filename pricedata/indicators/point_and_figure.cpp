// Point-and-figure columns from closing prices, and averages over the columns.
//
// Box k holds the prices [k * box, (k + 1) * box). An X column holds boxes lo..hi;
// it reverses when a close falls `reversal` boxes below hi, and the O column then
// runs from hi - 1 down. An O column reverses likewise and the X column runs
// from lo + 1 up. Each column is one point: its signed box count, dated on the
// day it began.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "pricedata/indicators/pd_curve_builder.h"
#include "pricedata/indicators/series_math.h"

namespace {

constexpr double kMaxBox = 1e15;

bool SmallWhole(double v)
{
    return std::isfinite(v) && std::fabs(v) < kMaxBox;
}

// Calls emit(day index, signed boxes, first box) for each column.
template <typename Emit> void WalkColumns(const double* x, int n, double box, int reversal, Emit emit)
{
    // A value that is no number (a damaged chart file) is no price: it is passed over.
    int first = 0;
    while (first < n && std::isnan(x[first]))
        ++first;
    if (first >= n)
        return;
    // Clamped so that absurd prices cannot overflow the box numbers.
    auto boxOf = [box](double p) {
        return static_cast<long long>(std::clamp(std::floor(p / box), -kMaxBox, kMaxBox));
    };
    long long lo = boxOf(x[first]), hi = lo;
    int dir = 0, began = first;
    for (int i = first + 1; i < n; ++i) {
        if (std::isnan(x[i]))
            continue;
        long long b = boxOf(x[i]);
        if (dir == 0) {
            if (b == lo)
                continue;
            dir = b > lo ? 1 : -1;
            (dir > 0 ? hi : lo) = b;
            began = i;
        } else if (dir > 0) {
            if (b > hi) {
                hi = b;
            } else if (b <= hi - reversal) {
                emit(began, hi - lo + 1, lo);
                dir = -1;
                hi = hi - 1;
                lo = b;
                began = i;
            }
        } else {
            if (b < lo) {
                lo = b;
            } else if (b >= lo + reversal) {
                emit(began, -(hi - lo + 1), hi);
                dir = 1;
                lo = lo + 1;
                hi = b;
                began = i;
            }
        }
    }
    if (dir > 0)
        emit(began, hi - lo + 1, lo);
    if (dir < 0)
        emit(began, -(hi - lo + 1), hi);
}

bool ValidBox(double box, int reversal)
{
    return box > 0.0 && std::isfinite(box) && reversal >= 1;
}

} // namespace

CPDCurve* CPDCurve::PointAndFigure(double boxSize, int reversal, int startDate, int endDate) const
{
    if (!ValidBox(boxSize, reversal))
        return nullptr;
    PDSource src = PDCurveBuilder::Range(*this, startDate, endDate);
    auto* c = new CPDCurve(PDCT_POINT_AND_FIGURE);
    c->m_name = m_name;
    c->m_code = m_code;
    double firstBox = 0.0;
    WalkColumns(src.values, src.n, boxSize, reversal, [&](int day, long long boxes, long long first) {
        if (c->Size() == 0)
            firstBox = static_cast<double>(first);
        c->AddPoint(src.dates[day], static_cast<double>(boxes));
    });
    char text[96];
    std::snprintf(text, sizeof text, "Point & figure, box size %g, reversal %d", boxSize, reversal);
    PDCurveBuilder::Describe(c, text, "P&F");
    PDCurveBuilder::SetRecipe(
        c, PDCT_POINT_AND_FIGURE, { boxSize, double(reversal), firstBox }, startDate, endDate);
    return c;
}

// The largest box size (in hundredths) that still gives at least `columns` columns.
double CPDCurve::PointAndFigureBoxSizeToGiveColumns(int reversal, int columns) const
{
    if (reversal < 1 || columns < 1 || Size() < 2)
        return 0.0;
    auto count = [&](double box) {
        int n = 0;
        WalkColumns(Values(), Size(), box, reversal, [&n](int, long long, long long) { ++n; });
        return n;
    };
    double lo = 0.01, hi = std::max(MaxPrice() - MinPrice(), 0.01);
    if (count(lo) < columns)
        return lo;
    for (int step = 0; step < 60 && hi - lo > 0.005; ++step) {
        double mid = 0.5 * (lo + hi);
        (count(mid) >= columns ? lo : hi) = mid;
    }
    return std::max(0.01, std::floor(lo * 100.0) / 100.0);
}

bool CPDCurve::GetElementInformation(int column, int box, char* out, int size) const
{
    if (m_recipe.member != PDCT_POINT_AND_FIGURE || !out || size <= 0 || column < 0 || column >= Size()
        || box < 0 || !SmallWhole(m_recipe.params[2]))
        return false;
    // Walk the columns to the first box of the one asked for.
    long long first = static_cast<long long>(m_recipe.params[2]);
    for (int i = 0; i <= column; ++i)
        if (!SmallWhole(m_values[i]))
            return false;
    for (int i = 0; i < column; ++i) {
        long long v = static_cast<long long>(m_values[i]);
        first = v > 0 ? first + v - 2 : first + v + 2;
    }
    long long boxes = static_cast<long long>(m_values[column]);
    if (box >= (boxes < 0 ? -boxes : boxes))
        return false;
    long long k = boxes > 0 ? first + box : first - box;
    double b = m_recipe.params[0];
    std::snprintf(out, static_cast<size_t>(size), "Box price range %.2f to %.2f", k * b, (k + 1) * b);
    return true;
}

CPDCurve* CPDCurve::PointAndFigureMovingAverage(
    int period, int centred, int avgType, int startDate, int endDate) const
{
    PDSource src;
    if (m_recipe.member != PDCT_POINT_AND_FIGURE
        || !PDCurveBuilder::Window(*this, avgType, period, startDate, endDate, &src))
        return nullptr;
    // Each column stands for the middle of its run of levels, in price units above
    // the first column's base, as the chart lays the columns out.
    double* mids = pdseries::Scratch(0, static_cast<size_t>(src.n));
    double level = 0.0;
    for (int i = 0; i < src.n; ++i) {
        double v = src.values[i];
        level += i == 0 ? v : v > 0 ? v + 1 : v - 1;
        mids[i] = (level - v / 2.0) * m_recipe.params[0];
    }
    int count = src.n - period + 1;
    int first = period - 1 - (centred ? (period - 1) / 2 : 0);
    double* out = nullptr;
    CPDCurve* c = PDCurveBuilder::Make(*this, PDCT_PF_MOVING_AVERAGE, src, first, count, &out);
    pdseries::Average(avgType, mids, src.n, period, out);
    char text[96];
    std::snprintf(text, sizeof text, "%d column %s moving average", period, AverageKindName(avgType));
    PDCurveBuilder::Describe(c, text, "P&F MA");
    PDCurveBuilder::SetRecipe(c, PDCT_PF_MOVING_AVERAGE,
        { double(period), double(centred != 0), double(avgType), m_recipe.params[0], m_recipe.params[1] },
        startDate, endDate);
    return c;
}
