// The database's golden crosses and moving-average gradients, computed
// straight from a security's close column.
#include <algorithm>

#include "pricedata/golden_cross.h"
#include "pricedata/indicators/series_math.h"
#include "pricedata/price_data_list.h"

namespace {

// `count` of the security's closes from `first`, in currency units, in a scratch buffer.
const double* Closes(const SecurityPrices& security, int first, int count)
{
    double* closes = pdseries::Scratch(3, static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        closes[i] = security.close[first + i] / 100.0;
    return closes;
}

// The gradient on the security's day `count` - 1: an exponential average needs
// every close before it, the others only their last two windows.
bool GradientOnDay(const SecurityPrices& security, int count, int type, int period, double* gradient)
{
    const int first = type == pdseries::kExponential ? 0 : std::max(0, count - period - 1);
    return count > 0
        && MovingAverageGradient(Closes(security, first, count - first), count - first, type, period, gradient);
}

} // namespace

bool CPriceDataList::GoldenCrossPoints(const char* code, int type1, int period1, int type2, int period2,
    CPDElement* buys, CPDElement* sells, int capacity, int* buyCount, int* sellCount, const CDate& from) const
{
    const SecurityPrices* security = Find(code);
    if (!security)
        return false;
    return GoldenCrossPointsForSeries(security->dates.data(), Closes(*security, 0, security->Size()),
        security->Size(), type1, period1, type2, period2, buys, sells, capacity, buyCount, sellCount,
        from.ToIntValue());
}

bool CPriceDataList::GetMACurveGradientAtEnd(const char* code, int type, int period, double* gradient) const
{
    const SecurityPrices* security = Find(code);
    return security && GradientOnDay(*security, security->Size(), type, period, gradient);
}

bool CPriceDataList::GetMACurveGradientAtDate(
    const char* code, const CDate& date, int type, int period, double* gradient) const
{
    const SecurityPrices* security = Find(code);
    if (!security)
        return false;
    return GradientOnDay(*security, security->IndexAtOrBefore(date.ToIntValue()) + 1, type, period, gradient);
}
