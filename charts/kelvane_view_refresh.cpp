// The chart view after the price database changed: fresh prices, indicators
// computed again, and the displayed dates kept or extended.
#include <cstdlib>

#include "charts/kelvane_view.h"
#include "database/price_access.h"

namespace {
// Ends this close (in weekdays) to the curve's count as showing the whole history.
constexpr int kWholeRangeSlack = 10;
} // namespace

bool CKelvaneView::IsShowingWholeRange() const
{
    const CPDCurve* main = GetMainCurve();
    return main && std::abs(m_scaling.m_startDate - main->StartDateInt()) < kWholeRangeSlack
        && std::abs(m_scaling.m_endDate - main->EndDateInt()) < kWholeRangeSlack;
}

bool CKelvaneView::ReCreateCurvesFromBase(const CPDCurve* base, int firstIndex)
{
    CKelvaneDoc* doc = GetDocument();
    bool replaced = false;
    for (int i = firstIndex; doc && i < doc->GetCurveCount(); ++i) {
        const CPDCurve* old = doc->GetCurve(i);
        if (!old || old->GetCurveType() == PDCT_PRICE)
            continue;
        if (CPDCurve* fresh = old->ReCreateCurveFromBaseCurve(base)) {
            doc->ReplaceCurve(fresh, i);
            replaced = true;
        }
    }
    return m_paneList.ReCreateFromBaseCurve(base) || replaced;
}

template <typename Recreate> bool CKelvaneView::ReplaceDatabaseCurves(Recreate recreate)
{
    CKelvaneDoc* doc = GetDocument();
    bool replaced = false;
    for (int i = 0; doc && i < doc->GetCurveCount(); ++i) {
        if (CPDCurve* fresh = recreate(*doc->GetCurve(i))) {
            doc->ReplaceCurve(fresh, i);
            replaced = true;
        }
    }
    for (int pane = 0; pane < m_paneList.GetCount(); ++pane) {
        CChartPane* p = m_paneList.GetPane(pane);
        for (int i = 0; i < p->GetCurveCount(); ++i) {
            if (CPDCurve* fresh = recreate(*p->GetCurve(i))) {
                p->ReplaceCurve(fresh, i);
                replaced = true;
            }
        }
    }
    return replaced;
}

void CKelvaneView::RefreshAfterDataUpdate()
{
    CKelvaneDoc* doc = GetDocument();
    const CPDCurve* main = GetMainCurve();
    if (!doc || !main || IsFileChart())
        return;
    const bool whole = IsShowingWholeRange();
    const int oldStart = main->StartDateInt(), oldEnd = main->EndDateInt();
    bool replaced = false;
    if (main->GetCurveType() == PDCT_PRICE) {
        // A price curve the user hid (a golden-cross chart hides it) stays hidden.
        if (CPDCurve* fresh = main->InThisCurvesLook(GetCurveForCodeOrName(main->GetCode(), main->GetName()))) {
            doc->ReplaceCurve(fresh, 0);
            main = fresh;
        }
        doc->ReloadAlignedOHLCurves();
        replaced = ReCreateCurvesFromBase(main, 1);
    } else {
        PDCurvePtr base(GetCurveForCodeOrName(main->GetCode(), main->GetName()));
        if (base)
            replaced = ReCreateCurvesFromBase(base.get(), 0);
    }
    // Curves read from the database itself (the average of every security, a
    // security's volume) change whatever this chart's main curve is.
    replaced = ReplaceDatabaseCurves([](const CPDCurve& c) {
        CPDCurve* average = c.ReCreateAllDatabaseAverageCurve();
        return average ? average : c.ReCreateVolumeCurve();
    }) || replaced;
    main = GetMainCurve();
    // A chart that showed its whole history follows it to a new first day as to a new last one.
    const bool datesChanged = main->StartDateInt() != oldStart || main->EndDateInt() != oldEnd;
    if ((replaced || datesChanged) && whole) {
        ZoomExtents();
        return;
    }
    // A view that ended on the last day goes on showing the latest prices.
    m_scaling.FollowLastDay(*main, oldEnd);
    FitValueRangeToDisplayedDates();
    OnDisplayedDatesChanged();
}

template <typename Recreate> void CKelvaneView::ReCreateMarketCurves(Recreate recreate)
{
    if (!GetDocument() || IsFileChart())
        return;
    const bool whole = IsShowingWholeRange();
    const bool replaced = ReplaceDatabaseCurves(recreate);
    if (replaced && whole)
        ZoomExtents();
    else if (replaced)
        Invalidate();
}

void CKelvaneView::ReCreateHiLowsMarketCurves()
{
    ReCreateMarketCurves([](const CPDCurve& c) {
        return c.IsHiLowsBasedMarketCurve() ? c.ReCreateHiLowsBasedMarketCurve() : nullptr;
    });
}

void CKelvaneView::ReCreateAdvanceDeclineMarketCurves()
{
    ReCreateMarketCurves([](const CPDCurve& c) {
        return c.IsAdvanceDeclineBasedMarketCurve() ? c.ReCreateAdvanceDeclineBasedMarketCurve() : nullptr;
    });
}
