// The chart view's point-and-figure panes and the hit test of a point-and-figure main chart.
#include <cstdio>

#include "charts/kelvane_view.h"
#include "charts/point_and_figure_painter.h"

// Returns the new pane's index, or -1 when nothing was made and also when the curve went to a
// separate chart.
int CKelvaneView::AddPointAndFigure(double boxSize, int reversal, bool separateChart, ChartColour colour)
{
    const CPDCurve* main = GetMainCurve();
    if (!main)
        return -1;
    // A separate chart gets columns built from the whole main curve, a pane only those of the
    // displayed dates.
    PDCurvePtr curve(separateChart ? main->PointAndFigure(boxSize, reversal)
                                   : main->PointAndFigure(boxSize, reversal, GetStartDate(), GetEndDate()));
    if (!curve || curve->Size() == 0)
        return -1;
    curve->SetColour(colour, false);
    if (separateChart) {
        char title[512];
        std::snprintf(title, sizeof title, "%s %s", curve->GetName(), curve->GetDescription());
        // The title is a local copy, and release() hands the curve over, since the callee frees it
        // if no chart opens.
        OpenCurveInSeparateChart(curve.release(), title);
        return -1;
    }
    // The smart pointer keeps the curve until a pane has accepted it, so a refused curve is freed
    // on return.
    const int index = m_paneList.AddPane(curve.get(), false);
    if (index >= 0) {
        curve.release();
        Invalidate();
    }
    return index;
}

int CKelvaneView::ReplacePointAndFigurePane(int pane, double boxSize, int reversal, ChartColour colour)
{
    const CPDCurve* main = GetMainCurve();
    if (!main || !m_paneList.GetPane(pane))
        return pane;
    if (CPDCurve* curve = main->PointAndFigure(boxSize, reversal, GetStartDate(), GetEndDate())) {
        curve->SetColour(colour, false);
        m_paneList.ReplacePaneCurve(pane, curve);
        Invalidate();
    }
    return pane;
}

// The columns depend on the displayed dates, so they are built again from the dates as they stand
// at the call.
void CKelvaneView::RebuildPointAndFigurePanes()
{
    if (const CPDCurve* main = GetMainCurve(); main && m_paneList.HasPointAndFigurePane())
        m_paneList.RebuildPointAndFigurePanes(*main, GetStartDate(), GetEndDate());
}

int CKelvaneView::HitTestPointAndFigure(ChartPoint p, int* box) const
{
    const CPDCurve* main = GetMainCurve();
    if (!main || main->GetCurveType() != PDCT_POINT_AND_FIGURE)
        return -1;
    // The layout is computed from the current scaling at each call, so there is no stored layout
    // to keep in step with zooming.
    return PointAndFigureLayout(*main, MainChartPnfPlot(m_scaling)).HitTest(p, box);
}

std::vector<std::string> CKelvaneView::PointAndFigureTipAt(ChartPoint p) const
{
    const DateFormatSpecifier format = m_look.m_userDateFormat;
    int box = -1;
    const int pane = m_paneList.HitTestPane(p);
    if (pane >= 0) {
        const int column = m_paneList.HitTestPointAndFigure(pane, 0, p, &box);
        // A point inside a pane is answered by that pane alone; a miss there does not fall through
        // to the main chart.
        if (column < 0)
            return {};
        return PointAndFigureTipLines(*m_paneList.GetPaneCurve(pane, 0), column, box, format);
    }
    const int column = HitTestPointAndFigure(p, &box);
    if (column < 0)
        return {};
    // A column of 0 or more proves that a main curve exists, so it can be dereferenced here.
    return PointAndFigureTipLines(*GetMainCurve(), column, box, format);
}
