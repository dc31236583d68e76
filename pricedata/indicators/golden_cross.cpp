#include "pricedata/golden_cross.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "pricedata/cpdcurve.h"
#include "pricedata/pd_element.h"

namespace {

// Copies the newest `capacity` crosses, oldest first.
int KeepLatest(const std::vector<int>& indices, const CPDCurve& curve, CPDElement* out, int capacity)
{
    int n = std::min(static_cast<int>(indices.size()), capacity);
    int skip = static_cast<int>(indices.size()) - n;
    for (int k = 0; k < n; ++k)
        out[k] = curve.GetEl(indices[skip + k]);
    return n;
}

} // namespace

bool GoldenCrossPointsForCPDCurve(const CPDCurve* curve, int type1, int period1, int type2, int period2,
    CPDElement* buys, CPDElement* sells, int capacity, int* buyCount, int* sellCount, const CDate& from)
{
    if (!curve || !buys || !sells || !buyCount || !sellCount || capacity < 1)
        return false;
    std::unique_ptr<CPDCurve> ma1(curve->GetMovingAverageCurve(type1, period1, 0));
    std::unique_ptr<CPDCurve> ma2(curve->GetMovingAverageCurve(type2, period2, 0));
    if (!ma1 || !ma2)
        return false;
    // Both averages end on the curve's last day; walk the days they share.
    int shared = std::min(ma1->Size(), ma2->Size());
    int o1 = ma1->Size() - shared, o2 = ma2->Size() - shared, oc = curve->Size() - shared;
    int fromDay = from.ToIntValue();
    std::vector<int> up, down;
    int lastSign = 0;
    for (int k = 0; k < shared; ++k) {
        double diff = ma1->GetY(o1 + k) - ma2->GetY(o2 + k);
        int sign = (diff > 0) - (diff < 0);
        if (sign == 0)
            continue;
        if (lastSign != 0 && sign != lastSign && curve->GetDateInt(oc + k) >= fromDay)
            (sign > 0 ? up : down).push_back(oc + k);
        lastSign = sign;
    }
    *buyCount = KeepLatest(up, *curve, buys, capacity);
    *sellCount = KeepLatest(down, *curve, sells, capacity);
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
