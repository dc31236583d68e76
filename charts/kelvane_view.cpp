#include "charts/kelvane_view.h"

#include <algorithm>
#include <vector>

#include <wx/app.h>
#include <wx/dc.h>
#include <wx/docmdi.h>

#include "app/preferences_dlg.h"
#include "charts/chart_doc_name.h"
#include "charts/chart_window.h"
#include "charts/child_frame.h"

wxIMPLEMENT_DYNAMIC_CLASS(CKelvaneView, wxView);

namespace {

wxColour FromColorref(uint32_t c)
{
    return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

} // namespace

CKelvaneView::CKelvaneView() = default;

CKelvaneView::~CKelvaneView()
{
    if (m_window)
        m_window->DetachView();
}

CKelvaneDoc* CKelvaneView::GetDocument() const
{
    return wxDynamicCast(wxView::GetDocument(), CKelvaneDoc);
}

CPDCurve* CKelvaneView::GetMainCurve() const
{
    CKelvaneDoc* doc = GetDocument();
    return m_isEmptyChart || !doc ? nullptr : doc->GetCurve(0);
}

const char* CKelvaneView::GetMainCurveCode() const
{
    const CPDCurve* main = GetMainCurve();
    return main ? main->GetCode() : nullptr;
}

const char* CKelvaneView::GetMainCurveName() const
{
    const CPDCurve* main = GetMainCurve();
    return main ? main->GetName() : nullptr;
}

int CKelvaneView::FindCurveIndex(const CPDCurve* curve) const
{
    CKelvaneDoc* doc = GetDocument();
    if (!curve || !doc)
        return 0;
    for (int i = 1; i < doc->GetCurveCount(); ++i)
        if (const CPDCurve* c = doc->GetCurve(i); c && *c == *curve)
            return i;
    return 0;
}

int CKelvaneView::GetDisplayedDayCount() const
{
    const CPDCurve* main = GetMainCurve();
    return main ? main->GetXRange() : 365;
}

bool CKelvaneView::HasCurveOfType(int type) const
{
    CKelvaneDoc* doc = GetDocument();
    for (int i = 0; doc && i < doc->GetCurveCount(); ++i)
        if (const CPDCurve* c = doc->GetCurve(i); c && c->GetCurveType() == type)
            return true;
    return false;
}

bool CKelvaneView::IsFileChart() const
{
    CKelvaneDoc* doc = GetDocument();
    return doc && doc->IsFileChart();
}

void CKelvaneView::SetLegendPosition(int x, int y)
{
    m_legendX = x;
    m_legendY = y;
    m_legendPlaced = 1;
}

wxSize CKelvaneView::GetClientSize() const
{
    return m_window ? m_window->GetClientSize() : wxSize(0, 0);
}

void CKelvaneView::ApplyPreferences()
{
    const CPreferencesDlg& s = thePreferences;
    m_backgroundColour = static_cast<uint32_t>(s.GetBackGroundColour());
    m_axisTextColour = static_cast<uint32_t>(s.GetAxisTextColour());
    m_titleTextColour = static_cast<uint32_t>(s.GetTitleTextColour());
    m_priceCurveColour = static_cast<uint32_t>(s.GetPriceCrvColour());
    m_gridColour = static_cast<uint32_t>(s.GetGridColour());
    m_axisColour = static_cast<uint32_t>(s.GetAxisColour());
    m_fillColour = static_cast<uint32_t>(s.GetFillColour());
    m_numXGridLines = s.GetNumXGridLines();
    m_numYGridLines = s.GetNumYGridLines();
    m_showGrid = s.GetShowGridLines();
    CPDCurve* main = GetMainCurve();
    if (main && !m_isPortfolioChart && main->GetCurveType() == PDCT_PRICE)
        main->SetColour(m_priceCurveColour, false);
    m_logScale = s.GetLogScalePrice() && !(main && (main->HasNegativeY() || main->HasZeroY()));
    m_crossWireOn = s.GetCursorType() != 0 && !m_isEmptyChart;
    m_gridDateFormat = s.GetGridDateFormat();
    m_showCurveTips = s.GetShowCurveTips();
    m_showKey = s.GetShowKey();
    Invalidate();
}

std::string CKelvaneView::DisplayName(const CPDCurve& curve) const
{
    std::string name = curve.GetName();
    if (curve.GetCurveType() != PDCT_PRICE && curve.GetDescription()[0] != '\0')
        name += std::string(" - ") + curve.GetDescription();
    return name;
}

void CKelvaneView::OnInitialUpdate()
{
    CKelvaneDoc* doc = GetDocument();
    const CPDCurve* main = doc ? doc->GetCurve(0) : nullptr;
    if (!main) {
        Invalidate();
        return;
    }
    m_mainCurveType = main->GetCurveType();
    m_startDate = main->StartDateInt();
    m_endDate = main->EndDateInt();
    if (!IsFileChart())
        ApplyPreferences();
    if (!HasExtensionNoCase(doc->GetPathName(), ".cht")) {
        std::string title = m_chartTitle.empty() ? DisplayName(*main) : m_chartTitle;
        doc->SetPathName(title, true);
    }
    if (main->HasNegativeY() || main->HasZeroY() || m_mainCurveType == PDCT_VOLUME)
        m_logScale = 0;
    if (thePreferences.GetOpenChartWithDefaultStartDate() && HasCurveOfType(PDCT_PRICE)) {
        CDate start = thePreferences.GetChartDefaultStartDate();
        int d = start.Valid() ? start.ToIntValue() : 0;
        if (d > m_startDate && d < m_endDate)
            m_startDate = d;
    }
    Invalidate();
}

void CKelvaneView::CloseChart()
{
    if (CKelvaneDoc* doc = GetDocument())
        doc->Close();
}

void CKelvaneView::Invalidate()
{
    if (m_window)
        m_window->InvalidateChart();
}

bool CKelvaneView::OnCreate(wxDocument* doc, long)
{
    auto* parent = wxTheApp ? wxDynamicCast(wxTheApp->GetTopWindow(), wxDocMDIParentFrame) : nullptr;
    if (!parent)
        return true;
    auto* frame = new CChildFrame(doc, this, parent);
    m_window = new ChartWindow(frame, this);
    SetFrame(frame);
    return true;
}

bool CKelvaneView::OnClose(bool deleteWindow)
{
    if (!wxView::OnClose(deleteWindow))
        return false;
    Activate(false);
    if (deleteWindow && GetFrame()) {
        m_window->DetachView();
        m_window = nullptr;
        GetFrame()->Destroy();
        SetFrame(nullptr);
    }
    return true;
}

void CKelvaneView::OnUpdate(wxView*, wxObject*)
{
    Invalidate();
}

void CKelvaneView::OnDraw(wxDC* dc)
{
    wxSize size = dc->GetSize();
    dc->SetBackground(wxBrush(FromColorref(m_backgroundColour)));
    dc->Clear();
    const CPDCurve* main = GetMainCurve();
    if (!main || main->Size() < 2 || size.x < 2 || size.y < 2)
        return;
    int first = std::max(0, main->NearIndexFromIntDate(m_startDate));
    int last = main->NearIndexFromIntDate(m_endDate);
    if (last <= first)
        return;
    double low = main->GetY(first), high = low;
    for (int i = first; i <= last; ++i) {
        low = std::min(low, main->GetY(i));
        high = std::max(high, main->GetY(i));
    }
    double span = high > low ? high - low : 1.0;
    int days = std::max(1, main->GetDateInt(last) - main->GetDateInt(first));
    std::vector<wxPoint> points;
    points.reserve(static_cast<size_t>(last - first + 1));
    for (int i = first; i <= last; ++i) {
        int x = static_cast<int>(
            static_cast<long long>(main->GetDateInt(i) - main->GetDateInt(first)) * (size.x - 1) / days);
        int y = static_cast<int>((high - main->GetY(i)) / span * (size.y - 1));
        points.emplace_back(x, y);
    }
    dc->SetPen(wxPen(FromColorref(main->GetColour())));
    dc->DrawLines(static_cast<int>(points.size()), points.data());
}
