/*
 * Owns the indicator panes and shares the client height between them and the main chart. Draw
 * stores the gap and the date-line setting, measures the title height and only then works out one
 * height for the panes, because that calculation reads all three. It stacks the panes upwards from
 * the bottom, index 0 first. Lookups by index go through GetPane, whose null for a bad index
 * becomes each caller's own "nothing there" result. SaveLayout and RestoreLayout copy the sizes
 * and settings around a paint of another size, but not the curves.
 */
#include "charts/chart_pane_list.h"

#include <algorithm>

#include "charts/chart_scaling.h"

int CChartPaneList::AddPane(CPDCurve* curve, bool copy)
{
    if (!curve || curve->Size() <= 1)
        return -1;
    auto pane = std::make_unique<CChartPane>();
    if (copy)
        pane->AddCurveCopy(curve);
    else
        pane->AddCurve(curve);
    // The list's current font and rectangle are passed on at once, so the pane has them before the
    // first Draw.
    pane->SetFont(m_font);
    pane->SetClientRect(m_clientRect);
    m_panes.push_back(std::move(pane));
    return GetCount() - 1;
}

void CChartPaneList::RemovePane(int index)
{
    if (!GetPane(index))
        return;
    // Panes above the removed one move down by one: after removing index 1 of three, the former
    // pane 2 answers to index 1. Indexes held elsewhere must be adjusted, and pointers to the
    // removed pane are dead.
    m_panes.erase(m_panes.begin() + index);
    if (m_panes.empty())
        m_fixedMainHeight = 0;
}

void CChartPaneList::RemoveAll()
{
    // Assigning a fresh list resets everything, including the font, client rectangle, gap and
    // fixed main height. Only the date-line setting is carried over.
    const bool threeLineDates = m_threeLineDates;
    *this = CChartPaneList();
    m_threeLineDates = threeLineDates;
}

void CChartPaneList::ReplacePaneCurve(int index, CPDCurve* curve)
{
    // For an index without a pane the curve is not touched and stays with the caller.
    if (CChartPane* pane = GetPane(index))
        pane->ReplaceCurve(curve, 0);
}

CChartPane* CChartPaneList::GetPane(int index) const
{
    // The pointer is borrowed: the list keeps ownership, and it is valid until the pane is
    // removed.
    return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].get() : nullptr;
}

bool CChartPaneList::GetPaneRect(int index, ChartRect* rect) const
{
    // On false the caller's rectangle is left as it was.
    const CChartPane* pane = GetPane(index);
    if (!pane)
        return false;
    *rect = pane->GetRect();
    return true;
}

CPDCurve* CChartPaneList::GetPaneCurve(int index, int curveIndex) const
{
    const CChartPane* pane = GetPane(index);
    return pane ? pane->GetCurve(curveIndex) : nullptr;
}

int CChartPaneList::GetPaneCurveType(int index) const
{
    const CPDCurve* c = GetPaneCurve(index, 0);
    // 0 covers both a missing pane and a pane without a first curve.
    return c ? c->GetCurveType() : 0;
}

const char* CChartPaneList::GetPaneDescription(int index) const
{
    const CChartPane* pane = GetPane(index);
    return pane ? pane->GetDescription() : nullptr;
}

int CChartPaneList::GetPanePlotBottom(int index) const
{
    const CChartPane* pane = GetPane(index);
    return pane ? pane->GetPlotBottom() : -1;
}

int CChartPaneList::GetPanePlotTop(int index) const
{
    const CChartPane* pane = GetPane(index);
    return pane ? pane->GetPlotTop() : -1;
}

int CChartPaneList::HitTestPane(ChartPoint p) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[static_cast<size_t>(i)]->ContainsPoint(p))
            return i;
    return -1;
}

int CChartPaneList::HitTestPointAndFigure(int pane, int curveIndex, ChartPoint p, int* box) const
{
    const CChartPane* found = GetPane(pane);
    return found ? found->HitTestPointAndFigure(curveIndex, p, box) : -1;
}

bool CChartPaneList::HasPointAndFigurePane() const
{
    for (const auto& pane : m_panes)
        if (pane->IsPointAndFigure())
            return true;
    return false;
}

int CChartPaneList::HitTestCurves(ChartPoint p, int* curveIndex, CPDCurve** curve) const
{
    for (int i = 0; i < GetCount(); ++i) {
        CPDCurve* hit = nullptr;
        const int index = m_panes[static_cast<size_t>(i)]->HitTestCurve(p, &hit);
        if (index >= 0) {
            if (curveIndex)
                *curveIndex = index;
            if (curve)
                *curve = hit;
            return i;
        }
    }
    // A miss overwrites both outputs, so a caller never reads the result of an earlier test.
    // Either pointer may be null.
    if (curveIndex)
        *curveIndex = -1;
    if (curve)
        *curve = nullptr;
    return -1;
}

void CChartPaneList::DrawPaneFrame(Canvas& canvas, int index, bool normal) const
{
    if (const CChartPane* pane = GetPane(index))
        pane->DrawFrame(canvas, normal);
}

int CChartPaneList::GetMaxAxisLabelWidth(Canvas& canvas) const
{
    int widest = 0;
    for (const auto& pane : m_panes)
        widest = std::max(widest, pane->GetAxisLabelWidth(canvas));
    return widest;
}

void CChartPaneList::SetFont(const ChartFont& font)
{
    // Kept as well as passed on, because AddPane gives it to later panes.
    m_font = font;
    for (const auto& pane : m_panes)
        pane->SetFont(font);
}

void CChartPaneList::SetClientRect(const ChartRect& r)
{
    m_clientRect = r;
    for (const auto& pane : m_panes)
        pane->SetClientRect(r);
}

int CChartPaneList::TextHeight(Canvas& canvas) const
{
    // The font stays selected on the canvas after the call.
    canvas.SetFont(m_font);
    return canvas.GetTextExtent("89").cy;
}

int CChartPaneList::DateLabelBand(Canvas& canvas) const
{
    const int t = TextHeight(canvas);
    return m_threeLineDates ? 3 * t : t;
}

int CChartPaneList::GetMainHeight(Canvas& canvas) const
{
    const int h = m_clientRect.Height();
    const int n = GetCount();
    int main;
    if (m_fixedMainHeight != 0)
        main = m_fixedMainHeight;
    else if (n == 0)
        main = h;
    else {
        // The height is split into one part for each pane and half a part more. With 600 pixels
        // and two panes q is 600 / 2.5 = 240; single-line dates then give the main chart 240 - 30
        // = 210.
        const int q = static_cast<int>(h / (n + 0.5));
        main = m_threeLineDates ? q + 3 * TextHeight(canvas) + m_gap : q - kTopMargin;
    }
    // The inner max keeps the upper bound from falling below 0 in a tiny window, since std::clamp
    // needs its bounds in order.
    return std::clamp(main, 0, std::max(0, h - kTopMargin));
}

int CChartPaneList::ComputeMainBottomMargin(Canvas& canvas)
{
    // Without panes only the date labels and the gap lie below the plot. With panes the margin is
    // all that the main chart leaves: 600 - 210 - 30 = 360.
    if (m_panes.empty())
        m_mainBottomMargin = DateLabelBand(canvas) + m_gap;
    else
        m_mainBottomMargin = std::max(0, m_clientRect.Height() - GetMainHeight(canvas) - kTopMargin);
    return m_mainBottomMargin;
}

int CChartPaneList::MeasureTitleHeight(Canvas& canvas)
{
    // GetPaneHeight reads the stored value, so this must run again after a font change and before
    // the heights are worked out.
    m_titleHeight = TextHeight(canvas);
    return m_titleHeight;
}

int CChartPaneList::GetPaneHeight(Canvas& canvas) const
{
    const int n = GetCount();
    if (n == 0)
        return 0;
    // Continuing with 600 pixels, two panes, text 12 high and a gap of 6: 600 - 30 - 210 - 12 - 2
    // * (6 + 12) - 10 = 302, so each pane gets 151. An odd pixel is dropped.
    const int rest = m_clientRect.Height() - kTopMargin - GetMainHeight(canvas) - DateLabelBand(canvas)
        - n * (m_gap + m_titleHeight) - kBottomOffset;
    return std::max(0, rest / n);
}

void CChartPaneList::Draw(Canvas& canvas, const DrawSettings& s)
{
    m_gap = s.gap;
    m_threeLineDates = s.threeLineDates;
    MeasureTitleHeight(canvas);
    const int height = GetPaneHeight(canvas);
    const int width = m_clientRect.Width() - s.left - s.rightMargin;
    int offset = kBottomOffset;
    for (int i = 0; i < GetCount(); ++i) {
        CChartPane& pane = *m_panes[static_cast<size_t>(i)];
        pane.SetClientRect(m_clientRect);
        pane.SetLeft(s.left);
        pane.SetWidth(width);
        pane.SetHeight(height);
        pane.SetBottomOffset(offset);
        pane.SetDates(s.firstDate, s.lastDate);
        pane.SetDateGridCount(s.dateGridCount);
        pane.SetValueGridCount(s.valueGridCount);
        pane.SetColours(s.textColour, s.gridColour, s.frameColour);
        pane.SetFont(m_font);
        pane.SetShowGrid(s.showGrid);
        pane.SetTitleHeight(m_titleHeight);
        pane.SetTopPane(i == GetCount() - 1);
        pane.Draw(canvas, s.thumbTracking);
        // Each step leaves room for the pane, its title and the gap: with a height of 151 the
        // offsets run 10, 179 and so on.
        offset += height + s.gap + m_titleHeight;
    }
}

void CChartPaneList::KeepMainShareOnResize(int oldClientHeight, int newClientHeight)
{
    if (m_fixedMainHeight == 0)
        return;
    // A main height of 200 in a 500 pixel client is a share of 0.4, which becomes 320 when the
    // client grows to 800.
    const double share
        = oldClientHeight == 0 ? 0.5 : static_cast<double>(m_fixedMainHeight) / oldClientHeight;
    m_fixedMainHeight = static_cast<int>(newClientHeight * share);
}

int CChartPaneList::InitialFixedMainHeight(int clientHeight, double proportion)
{
    if (!ChartScaling::IsValidMainChartProportion(proportion))
        return 0;
    return static_cast<int>((clientHeight - kTopMargin) * proportion);
}

bool CChartPaneList::ReCreateFromBaseCurve(const CPDCurve* base)
{
    bool replaced = false;
    // The call stands before the ||, so a pane is still recreated after an earlier one has
    // reported success.
    for (const auto& pane : m_panes)
        replaced = pane->ReCreateFromBaseCurve(base) || replaced;
    return replaced;
}

void CChartPaneList::RebuildPointAndFigurePanes(const CPDCurve& main, int startDate, int endDate)
{
    for (const auto& pane : m_panes) {
        const CPDCurve* old = pane->GetFirstCurve();
        int count = 0;
        const double* params = old ? old->GetCurveDefinitionParameters(&count) : nullptr;
        // The first two definition parameters are needed for the new curve, so a pane with fewer
        // keeps its curve. So does one for which PointAndFigure returns null.
        if (!pane->IsPointAndFigure() || !params || count < 2)
            continue;
        CPDCurve* fresh = main.PointAndFigure(params[0], static_cast<int>(params[1]), startDate, endDate);
        if (!fresh)
            continue;
        // The old curve belongs to the pane, so its colour and style are read before ReplaceCurve
        // puts the new one in its place.
        fresh->SetColour(old->GetColour(), false);
        fresh->SetStyle(old->GetStyle(), false);
        pane->ReplaceCurve(fresh, 0);
    }
}

CChartPaneList::Layout CChartPaneList::SaveLayout() const
{
    // The values are matched by position and must follow the order of the members in Layout.
    Layout layout { m_clientRect, m_gap, m_font, m_mainBottomMargin, m_titleHeight, m_threeLineDates,
        m_fixedMainHeight, {} };
    for (const auto& pane : m_panes)
        layout.panes.push_back(pane->Geometry());
    return layout;
}

void CChartPaneList::RestoreLayout(const Layout& layout)
{
    m_clientRect = layout.clientRect;
    m_gap = layout.gap;
    m_font = layout.font;
    m_mainBottomMargin = layout.mainBottomMargin;
    m_titleHeight = layout.titleHeight;
    m_threeLineDates = layout.threeLineDates;
    m_fixedMainHeight = layout.fixedMainHeight;
    // Geometry is matched by index and stops at the shorter of the two lists.
    for (size_t i = 0; i < m_panes.size() && i < layout.panes.size(); ++i)
        m_panes[i]->SetGeometry(layout.panes[i]);
}
