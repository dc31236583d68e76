#include "charts/chart_window.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include "app/kelvane_app.h"
#include "charts/kelvane_view.h"

ChartWindow::ChartWindow(wxWindow* parent, CKelvaneView* view)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS)
    , m_view(view)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ChartWindow::OnPaint, this);
    Bind(wxEVT_SIZE, &ChartWindow::OnSize, this);
    Bind(wxEVT_MOTION, &ChartWindow::OnMouseMove, this);
}

void ChartWindow::OnMouseMove(wxMouseEvent& event)
{
    CKelvaneApp* app = GetKelvaneApp();
    if (m_view && app && event.GetX() > 0) {
        std::string text = m_view->DatePricePaneText(event.GetX());
        if (!text.empty())
            app->SetStatusPaneText(text.c_str());
    }
    event.Skip();
}

ChartWindow::~ChartWindow()
{
    if (m_view)
        m_view->DetachWindow();
}

void ChartWindow::InvalidateChart()
{
    m_chartValid = false;
    Refresh(false);
}

void ChartWindow::RenderChart()
{
    wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    if (!m_chart.IsOk() || m_chart.GetSize() != size)
        m_chart.Create(size);
    wxMemoryDC dc(m_chart);
    if (m_view)
        m_view->OnDraw(&dc);
    m_chartValid = true;
}

void ChartWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (!m_chartValid || !m_chart.IsOk() || m_chart.GetSize() != GetClientSize())
        RenderChart();
    if (m_chart.IsOk())
        dc.DrawBitmap(m_chart, 0, 0);
}

void ChartWindow::OnSize(wxSizeEvent& event)
{
    m_chartValid = false;
    const int height = GetClientSize().y;
    if (m_view && height != m_clientHeight)
        m_view->OnClientResized(m_clientHeight, height);
    m_clientHeight = height;
    event.Skip();
}
