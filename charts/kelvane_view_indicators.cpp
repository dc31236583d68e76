// The chart view's indicator curves: made from the main curve by the table of
// indicators, then put into a pane, over the price curve or into a chart of their own.
#include <string>

#include "charts/kelvane_view.h"
#include "database/price_access.h"

namespace {

std::string SeparateTitle(const CPDCurve& curve)
{
    return std::string(curve.GetName()) + " " + curve.GetDescription();
}

} // namespace

// With no main curve there is nothing to compute from, so null is passed on and the result is -1.
int CKelvaneView::CreatePaneIndicator(IndicatorId id, const IndicatorValues& values, bool separate)
{
    const CPDCurve* main = GetMainCurve();
    return AddPaneIndicatorCurve(main ? MakeIndicatorCurve(id, *main, values, this) : nullptr, separate);
}

// Takes over the curve: a pane, a new chart or DeletePDCurve ends up with it, so the caller must
// not free it. The result is the pane's index. It is -1 also when the curve was sent to a chart of
// its own, so -1 alone does not mean failure.
int CKelvaneView::AddPaneIndicatorCurve(CPDCurve* curve, bool separate)
{
    if (!curve)
        return -1;
    if (separate) {
        OpenCurveInSeparateChart(curve, SeparateTitle(*curve).c_str());
        return -1;
    }
    const int pane = AddPaneCurve(curve);
    // A curve no pane can show is nobody's.
    if (pane < 0)
        CPDCurve::DeletePDCurve(curve);
    return pane;
}

// Returns the index it was given in each case, so the result does not tell whether the pane
// changed. A null curve leaves the old one in place; a curve meant for an index out of range is
// freed here.
int CKelvaneView::ReplacePaneIndicatorCurve(int pane, CPDCurve* curve)
{
    if (!curve)
        return pane;
    if (pane < 0 || pane >= m_paneList.GetCount()) {
        CPDCurve::DeletePDCurve(curve);
        return pane;
    }
    m_paneList.ReplacePaneCurve(pane, curve);
    Invalidate();
    return pane;
}

// A refused curve is still the caller's: on a negative result the caller has to free it.
int CKelvaneView::AddCurveToMainChart(CPDCurve* curve)
{
    CKelvaneDoc* doc = GetDocument();
    if (!curve || !doc)
        return -1;
    int index = FindCurveIndex(curve);
    // Slot 0 holds the main curve, so a match there is not replaced; the new curve is added beside
    // it.
    if (index > 0)
        doc->ReplaceCurve(curve, index);
    else
        index = doc->AddCurve(curve);
    if (index >= 0)
        Invalidate();
    return index;
}

void CKelvaneView::AddMainChartIndicator(IndicatorId id, const IndicatorValues& values, bool separate)
{
    const CPDCurve* main = GetMainCurve();
    if (!main)
        return;
    CPDCurve* curve = nullptr;
    // On a point-and-figure chart the main curve makes the average itself. values[0] is the
    // colour, and values[1] and values[2] are the numbers it is made with.
    if (id == IndicatorId::MovingAverage && m_mainCurveType == PDCT_POINT_AND_FIGURE) {
        const int type = static_cast<int>(values[2]);
        curve = main->PointAndFigureMovingAverage(static_cast<int>(values[1]), 0, type);
        if (curve) {
            curve->SetColour(static_cast<uint32_t>(values[0]), false);
            curve->SetStyle(0, false);
        }
    } else {
        curve = MakeIndicatorCurve(id, *main, values, this);
    }
    if (!curve)
        return;
    // Both kinds of bands stay over the main curve even when a separate chart was asked for.
    if (separate && id != IndicatorId::BollingerBands && id != IndicatorId::PriceEnvelopeBands) {
        OpenCurveInSeparateChart(curve, SeparateTitle(*curve).c_str());
        return;
    }
    // A curve the document refuses is freed, not drawn.
    if (AddCurveToMainChart(curve) < 0)
        CPDCurve::DeletePDCurve(curve);
}

void CKelvaneView::AddBestFitLine(int startDate, int endDate, uint32_t colour)
{
    const CPDCurve* main = GetMainCurve();
    CKelvaneDoc* doc = GetDocument();
    if (!main || !doc)
        return;
    // Both dates must be nonzero to limit the fit; a zero in either one fits the whole curve.
    CPDCurve* line = startDate && endDate ? main->LeastSquaresCurveInt(startDate, endDate) : main->LeastSquaresCurve();
    if (!line)
        return;
    line->SetColour(colour, false);
    if (doc->AddCurve(line) < 0) {
        CPDCurve::DeletePDCurve(line);
        return;
    }
    Invalidate();
}

int CKelvaneView::AddOtherSecurityCurve(const char* code, uint32_t colour, bool rebase)
{
    const CPDCurve* main = GetMainCurve();
    if (!GetDocument() || !code)
        return -1;
    CPDCurve* curve = GetCurveForCode(code);
    if (!curve)
        return -1;
    if (!main) {
        CPDCurve::DeletePDCurve(curve);
        return -1;
    }
    curve->SetColour(colour, false);
    if (rebase)
        curve->ReBase(main);
    curve->SetCurveType(PDCT_OTHER_SECURITY);
    const int index = AddCurveToMainChart(curve);
    if (index < 0)
        CPDCurve::DeletePDCurve(curve);
    return index;
}

// After this call the curve is out of the caller's hands, whether a chart opened or not, so a
// title taken from it must be built beforehand.
CKelvaneDoc* CKelvaneView::OpenCurveInSeparateChart(CPDCurve* curve, const char* title)
{
    CKelvaneDoc* doc = OpenCurveInNewChart(curve, title);
    if (!doc)
        CPDCurve::DeletePDCurve(curve);
    return doc;
}

int CKelvaneView::GetChartCurveCount() const
{
    CKelvaneDoc* doc = GetDocument();
    return doc ? doc->GetCurveCount() : 0;
}

void CKelvaneView::DeleteCurve(int index)
{
    CKelvaneDoc* doc = GetDocument();
    // Index 0 is refused as well, so the main curve cannot be removed this way.
    if (!doc || index < 1 || index >= doc->GetCurveCount())
        return;
    doc->RemoveCurve(index);
    Invalidate();
}
