// The CPDCurve members for market-breadth curves, the all-database average and
// volume, which come from the loaded database rather than from a base curve.
#include "pricedata/cpdcurve.h"
#include "pricedata/market_breadth.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"

namespace {

// The order of the && matters: *which is read only after BreadthCurveOfType has accepted the type.
// A type it does not accept belongs to neither family, so both public tests are false for it.
bool IsOfFamily(PDCurveType type, bool highsLows, BreadthCurve* which)
{
    return BreadthCurveOfType(type, which) && InHighsLowsFamily(*which) == highsLows;
}

} // namespace

bool CPDCurve::IsAdvanceDeclineBasedMarketCurve() const
{
    BreadthCurve which;
    return IsOfFamily(m_type, false, &which);
}

bool CPDCurve::IsHiLowsBasedMarketCurve() const
{
    BreadthCurve which;
    return IsOfFamily(m_type, true, &which);
}

CPDCurve* CPDCurve::ReCreateAdvanceDeclineBasedMarketCurve() const
{
    return ReCreateMarketCurve(false);
}

CPDCurve* CPDCurve::ReCreateHiLowsBasedMarketCurve() const
{
    return ReCreateMarketCurve(true);
}

CPDCurve* CPDCurve::ReCreateMarketCurve(bool highsLows) const
{
    BreadthCurve which;
    const CPriceDataList* list = GetPriceDataList();
    // IsOfFamily stands first because it fills in which for the call below. A curve of the other
    // family and a missing database both give null.
    if (!IsOfFamily(m_type, highsLows, &which) || list == nullptr)
        return nullptr;
    return InThisCurvesLook(list->Breadth().Curve(which));
}

CPDCurve* CPDCurve::ReCreateAllDatabaseAverageCurve() const
{
    const CPriceDataList* list = GetPriceDataList();
    if (!IsAllDatabaseAverageCurve() || list == nullptr)
        return nullptr;
    return InThisCurvesLook(list->AverageAllDBCurve());
}

CPDCurve* CPDCurve::ReCreateVolumeCurve() const
{
    const CPriceDataList* list = GetPriceDataList();
    if (m_type != PDCT_VOLUME || list == nullptr)
        return nullptr;
    // The volume is looked up by this curve's own code, so m_code must be set to the security
    // wanted.
    return InThisCurvesLook(list->GetVolumeCurve(m_code.c_str()));
}

// Writes the colour, style and hidden flag into fresh itself, not into a copy, and passes null
// through so that callers can hand over a lookup's result unchecked.
CPDCurve* CPDCurve::InThisCurvesLook(CPDCurve* fresh) const
{
    if (fresh != nullptr) {
        fresh->m_colour = m_colour;
        fresh->m_style = m_style;
        fresh->m_hidden = m_hidden;
    }
    return fresh;
}
