/*
 * Turns the stored golden-cross preferences and a price curve into the chart's curves. The
 * settings are read afresh on each call; they give the two averages and the date from which
 * crosses count. The crosses are collected into fixed-size buffers, and each side that has some
 * becomes a coloured curve of its own. All curves made pass to the caller.
 */
#include "database/golden_cross_curves.h"

#include <vector>

#include "pricedata/cpdcurve.h"
#include "pricedata/golden_cross.h"
#include "pricedata/pd_element.h"
#include "shell/preferences_dlg.h"

namespace {

// The most crosses taken for each side; the search is told this limit, and both buffers are sized
// by it.
constexpr int kMaxCrosses = 512;

// Shared by the buy and sell makers, which differ only in the fill call. No crosses means no curve
// at all, and a curve whose fill fails is released here, so the caller gets a finished curve or
// null.
template <typename Fill> CPDCurve* CrossesCurve(int count, std::uint32_t colour, Fill fill)
{
    if (count <= 0)
        return nullptr;
    CPDCurve* curve = AllocateCPDCurve();
    if (!fill(*curve)) {
        CPDCurve::DeletePDCurve(curve);
        return nullptr;
    }
    curve->SetColour(colour, false);
    return curve;
}

// A new curve of the crosses in the colour (the caller owns it); null for none.
CPDCurve* MakeGoldenCrossBuysCurve(const CPDElement* crosses, int count, std::uint32_t colour)
{
    return CrossesCurve(count, colour, [&](CPDCurve& c) { return c.CreateGoldenCrossBuysCurve(crosses, count); });
}

CPDCurve* MakeGoldenCrossSellsCurve(const CPDElement* crosses, int count, std::uint32_t colour)
{
    return CrossesCurve(count, colour, [&](CPDCurve& c) { return c.CreateGoldenCrossSellsCurve(crosses, count); });
}

} // namespace

GoldenCrossSettings GoldenCrossSettings::FromPreferences()
{
    GoldenCrossSettings s;
    s.ma1Type = thePreferences.GetGCMovingAverage1Type();
    s.ma1Period = thePreferences.GetGCMovingAverage1Range();
    s.ma1Colour = static_cast<std::uint32_t>(thePreferences.GetGCMovingAverage1Colour());
    s.ma2Type = thePreferences.GetGCMovingAverage2Type();
    s.ma2Period = thePreferences.GetGCMovingAverage2Range();
    s.ma2Colour = static_cast<std::uint32_t>(thePreferences.GetGCMovingAverage2Colour());
    s.buyColour = static_cast<std::uint32_t>(thePreferences.GetGCBuyCrossColour());
    s.sellColour = static_cast<std::uint32_t>(thePreferences.GetGCSellCrossColour());
    s.withinDays = thePreferences.GetGCOnlyCalculateGCsWithinDays();
    s.onlyBuy = thePreferences.GetGCOnlyListWhereNoSellGCAfterLatestBuyGC() != 0;
    return s;
}

CDate GoldenCrossSettings::FromDate() const
{
    // Counted from the current day, so the same settings give a later date tomorrow. The default
    // of 1000 weekdays reaches back nearly four years, at about 260 a year.
    CDate from;
    from.SetToday();
    from.AddDays(-withinDays);
    return from;
}

bool CreateGoldenCrossCurves(
    const CPDCurve* curve, CPDCurve** ma1, CPDCurve** ma2, CPDCurve** buys, CPDCurve** sells)
{
    *ma1 = *ma2 = *buys = *sells = nullptr;
    if (!curve)
        return false;
    const GoldenCrossSettings s = GoldenCrossSettings::FromPreferences();
    *ma1 = curve->GetMovingAverageCurve(s.ma1Type, s.ma1Period, 0);
    *ma2 = curve->GetMovingAverageCurve(s.ma2Type, s.ma2Period, 0);
    // One average may exist while the other is null. It stays in its out pointer, so the caller
    // must release it even though the result is false.
    if (!*ma1 || !*ma2)
        return false;
    (*ma1)->SetColour(s.ma1Colour, false);
    (*ma2)->SetColour(s.ma2Colour, false);
    // Scratch storage for this call; the cross curves are built from the first buyCount and
    // sellCount elements.
    std::vector<CPDElement> buyPoints(kMaxCrosses), sellPoints(kMaxCrosses);
    int buyCount = 0, sellCount = 0;
    if (!GoldenCrossPointsForCPDCurve(curve, s.ma1Type, s.ma1Period, s.ma2Type, s.ma2Period, buyPoints.data(),
            sellPoints.data(), kMaxCrosses, &buyCount, &sellCount, s.FromDate()))
        return false;
    *buys = MakeGoldenCrossBuysCurve(buyPoints.data(), buyCount, s.buyColour);
    *sells = MakeGoldenCrossSellsCurve(sellPoints.data(), sellCount, s.sellColour);
    // One side is enough: buys without sells still give true, with sells left null. False can come
    // with both averages made.
    return *buys || *sells;
}
