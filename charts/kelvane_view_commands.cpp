// The chart view's menu and toolbar commands: indicators, display switches,
// pane deletion, their enabling and the right-click menu.
#include <memory>

#include <wx/fontdlg.h>
#include <wx/menu.h>

#include "charts/chart_command_enabling.h"
#include "charts/chart_command_ids.h"
#include "charts/chart_edit_commands.h"
#include "charts/chart_menus.h"
#include "charts/chart_mouse_handler.h"
#include "charts/chart_window.h"
#include "charts/date_range_dlg.h"
#include "charts/indicator_commands.h"
#include "charts/kelvane_view.h"
#include "charts/market_breadth_commands.h"
#include "charts/wx_canvas.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/colour_wx.h"
#include "shell/preferences_dlg.h"

void CKelvaneView::BindChartCommands()
{
    Bind(wxEVT_MENU, &CKelvaneView::OnIndicatorCommand, this, chartcmd::kIndicatorFirst, chartcmd::kIndicatorLast);
    Bind(wxEVT_MENU, &CKelvaneView::OnDeletePaneIndicator, this, chartcmd::kDeletePaneFirst,
        chartcmd::kDeletePaneLast);
    for (const std::vector<int>* ids : { &IndicatorCommandIds(), &MarketBreadthCommandIds() })
        for (int id : *ids)
            if (id < chartcmd::kIndicatorFirst || id > chartcmd::kIndicatorLast)
                Bind(wxEVT_MENU, &CKelvaneView::OnQuickIndicatorCommand, this, id);
    // Every command the view answers says whether it is available: one left
    // unanswered would be greyed by the main window, which knows no chart.
    for (int id : ChartCommandIds())
        Bind(wxEVT_UPDATE_UI, &CKelvaneView::OnUpdateChartCommand, this, id);
}

void CKelvaneView::OnIndicatorCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    // A command ends a line or curve the mouse was about to draw.
    m_mouse->EndDrawModes();
    if (RunIndicatorCommand(*this, id) || RunMarketBreadthCommand(this, id, false))
        return;
    switch (id) {
    case chartcmd::Grid:
        m_look.m_showGrid = !m_look.m_showGrid;
        break;
    case chartcmd::FillUnderCurve:
        m_look.m_fillUnderCurve = !m_look.m_fillUnderCurve && m_mainCurveType != PDCT_POINT_AND_FIGURE
            && m_mainCurveType != PDCT_VOLUME && !IsPortfolioChart();
        break;
    case chartcmd::LogScale:
        // Log scale has no place for values at or below 0.
        m_scaling.m_logScale = !m_scaling.m_logScale && m_scaling.m_valueMin >= 0;
        break;
    case chartcmd::ShowKey:
        m_look.m_showKey = !m_look.m_showKey;
        if (m_look.m_showKey && !m_legendPlaced)
            SetLegendPosition(m_scaling.m_plotLeft + 20, 50);
        m_mouse->ClearLegendSelection();
        break;
    case chartcmd::HideKey:
        m_look.m_showKey = false;
        m_mouse->ClearLegendSelection();
        if (CKelvaneDoc* doc = GetDocument())
            doc->Modify(true);
        break;
    case chartcmd::ShowCurveTips:
        m_showCurveTips = !m_showCurveTips;
        return;
    case chartcmd::CrossWire:
        m_mouse->SetCrossWire(!m_mouse->IsCrossWireOn());
        return;
    case chartcmd::ZoomExtents:
        ZoomExtents();
        return;
    case chartcmd::DisplayedDateRange:
        ChooseDisplayedDateRange();
        return;
    case chartcmd::DeleteAllIndicators:
        m_paneList.RemoveAll();
        m_mouse->ClearPaneSelection();
        MarkPanesChanged();
        break;
    case chartcmd::DeletePane:
        if (m_mouse->GetSelectedPane())
            m_edit->DeleteSelection(true);
        return;
    case chartcmd::CloseChart:
        CloseChart();
        return;
    case chartcmd::Font:
        if (!ChooseAxisFont())
            return;
        break;
    default:
        // Another part of the program may answer it (the main frame's tools).
        event.Skip();
        return;
    }
    Invalidate();
}

bool CKelvaneView::ChooseAxisFont()
{
    wxFontData data;
    data.SetInitialFont(ToWxFont(m_look.m_axisFont));
    data.SetColour(ToWxColour(m_look.m_axisTextColour));
    data.EnableEffects(true);
    wxFontDialog dialog(m_window, data);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const wxFont chosen = dialog.GetFontData().GetChosenFont();
    ChartFont font;
    font.height = chosen.GetPixelSize().y > 0 ? chosen.GetPixelSize().y : m_look.m_axisFont.height;
    font.face = chosen.GetFaceName().ToStdString();
    font.italic = chosen.GetStyle() == wxFONTSTYLE_ITALIC;
    // Bold or the normal weight (wx has no "default" weight of 0).
    font.weight = chosen.GetWeight() >= wxFONTWEIGHT_BOLD ? 700 : 400;
    m_look.m_axisFont = font;
    m_look.m_axisTextColour = FromWxColour(dialog.GetFontData().GetColour());
    return true;
}

void CKelvaneView::ChooseDisplayedDateRange()
{
    CDateRangeDlg dialog(m_window, m_scaling.m_startDate, m_scaling.m_endDate);
    const CPDCurve* main = GetMainCurve();
    if (dialog.ShowModal() != wxID_OK || !main)
        return;
    int start = dialog.GetStart();
    int end = dialog.GetEnd();
    FitDisplayedRange(*main, &start, &end);
    m_scaling.m_startDate = start;
    m_scaling.m_endDate = end;
    FitValueRangeToDisplayedDates();
    m_mouse->ClearSelections();
    OnDisplayedDatesChanged();
}

void CKelvaneView::OnQuickIndicatorCommand(wxCommandEvent& event)
{
    // A market indicator's own id decides whether it asks (its dialog id may lie outside the indicator range).
    if (!RunQuickIndicatorCommand(*this, event.GetId()) && !RunIndicatorCommand(*this, event.GetId())
        && !RunMarketBreadthCommand(this, event.GetId(), false))
        event.Skip();
}

void CKelvaneView::OnUpdateChartCommand(wxUpdateUIEvent& event)
{
    event.Enable(IsChartCommandEnabled(*this, event.GetId()));
    switch (event.GetId()) {
    case chartcmd::Grid:
        event.Check(m_look.m_showGrid);
        return;
    case chartcmd::FillUnderCurve:
        event.Check(m_look.m_fillUnderCurve);
        return;
    case chartcmd::LogScale:
        event.Check(m_scaling.m_logScale);
        return;
    case chartcmd::ShowKey:
        event.Check(m_look.m_showKey);
        return;
    case chartcmd::ShowCurveTips:
        event.Check(m_showCurveTips != 0);
        return;
    case chartcmd::CrossWire:
        event.Check(m_mouse->IsCrossWireOn());
        return;
    default:
        return;
    }
}

void CKelvaneView::OnDeletePaneIndicator(wxCommandEvent& event)
{
    m_paneList.RemovePane(event.GetId() - chartcmd::kDeletePaneFirst);
    m_mouse->ClearPaneSelection();
    MarkPanesChanged();
    Invalidate();
}

void CKelvaneView::MarkPanesChanged()
{
    // A chart file keeps its panes: closing must ask before the change is lost.
    if (CKelvaneDoc* doc = GetDocument())
        doc->Modify(true);
}

bool CKelvaneView::HasVolumeData() const
{
    const CPDCurve* main = GetMainCurve();
    const CPriceDataList* prices = GetPriceDataList();
    PDCurvePtr volume(prices && main ? prices->GetVolumeCurve(main->GetCode()) : nullptr);
    return volume && volume->MaxPrice() > 0;
}

wxMenu* CKelvaneView::MakeContextMenu(ChartContextMenu which) const
{
    std::vector<std::string> paneDescriptions;
    for (int i = 0; i < m_paneList.GetCount(); ++i) {
        const char* description = m_paneList.GetPaneDescription(i);
        paneDescriptions.push_back(description ? description : "");
    }
    wxMenu* menu = MakeChartContextMenu(which, paneDescriptions);
    // Asked as the menu bar asks: through the chart's window, so the view, its
    // frame and the main window answer, each for its own commands.
    if (m_window)
        menu->UpdateUI(m_window->GetEventHandler());
    return menu;
}

void CKelvaneView::OnContextMenu(const wxPoint& screenPoint)
{
    if (m_isEmptyChart || !m_window)
        return;
    m_mouse->EraseCrossWire();
    const ChartContextMenu which = m_mouse->ChooseContextMenu();
    std::unique_ptr<wxMenu> menu(MakeContextMenu(which));
    m_window->PopupMenu(menu.get(), m_window->ScreenToClient(screenPoint));
}
