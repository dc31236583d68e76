/*
 * Carries out the chart's report commands on behalf of its view. BindCommands ties the menu ids to
 * the three public actions, and each action fetches the document afresh and does nothing without
 * the curve or document it needs. Listings and range statistics read curves that the document
 * holds, while golden crosses create new curves and hand them to the main chart. Range statistics
 * can also come back as a text note on the chart.
 */
#include "charts/chart_report_commands.h"

#include <string>
#include <vector>

#include <wx/event.h>

#include "charts/chart_command_ids.h"
#include "charts/chart_mouse_handler.h"
#include "charts/chart_notices.h"
#include "charts/chart_text_annotation.h"
#include "charts/chart_window.h"
#include "charts/golden_cross_settings_dlg.h"
#include "charts/kelvane_doc.h"
#include "charts/kelvane_view.h"
#include "database/golden_cross_curves.h"
#include "database/information_reports.h"
#include "shell/preferences_dlg.h"

namespace {

// Where a range's text goes on the chart: near the plot's top-left corner.
constexpr ChartPoint kRangeTextPosition { 60, 30 };

constexpr const char* kNoGoldenCrosses
    = "No golden crosses created. Try increasing the 'Consider only crosses within the last n days' setting "
      "and/or adjusting the moving average settings.";
// Lines of a width that fits over the main window.
const std::vector<std::string> kPriceCurveHidden { "The price curve is hidden for a golden cross chart,",
    "use menu option View->'Show Hidden Curves' to display the price curve",
    "or the view context menu (right click)" };
constexpr int kPriceCurveHiddenSeconds = 10;

} // namespace

ChartReportCommands::ChartReportCommands(CKelvaneView& view)
    : m_view(view)
{
}

void ChartReportCommands::BindCommands()
{
    const auto on = [this](int id, auto handler) {
        // The handler is copied into the binding because the local lambdas end with BindCommands.
        // They hold this object's address, so it must live as long as the view can send these
        // events.
        m_view.Bind(wxEVT_MENU, [handler](wxCommandEvent&) { handler(); }, id);
    };
    on(chartcmd::DisplayCurveData, [this] { ListCurveData(false); });
    on(chartcmd::ListCurveData, [this] { ListCurveData(true); });
    on(chartcmd::CurveRangeInformation, [this] { ShowRangeInformation(); });
    on(chartcmd::GoldenCrosses, [this] {
        CGoldenCRossSettings dialog(m_view.GetChartWindow());
        dialog.HideOnlyBuyListCheck(1);
        if (dialog.ShowModal() == wxID_OK)
            AddGoldenCrosses();
    });
    on(chartcmd::QuickGoldenCrosses, [this] { AddGoldenCrosses(); });
}

void ChartReportCommands::ListCurveData(bool orMain)
{
    CKelvaneDoc* doc = m_view.GetDocument();
    if (!doc)
        return;
    ChartMouseHandler& mouse = m_view.GetMouse();
    // The mouse handler counts selected curves from 1: a selection of 3 becomes index 2, and 0,
    // for none, becomes -1.
    const int selected = mouse.GetSelectedCurve() - 1;
    const CPDCurve* curve = doc->GetCurve(selected >= 0 ? selected : orMain ? 0 : -1);
    mouse.EraseCrossWire();
    // The main curve is listed with the prices its bars are drawn from, be they
    // the database's or those of the file the chart came from.
    const CurvePriceColumns drawn { doc->GetOpenCurve(), doc->GetHighCurve(), doc->GetLowCurve() };
    // Only the main curve is listed with the open, high and low. Testing curve first keeps two
    // null pointers from passing as the main curve.
    ShowCurveDataList(m_view.GetChartWindow(), curve, true, curve && curve == doc->GetCurve(0) ? &drawn : nullptr);
    // The listed curve is drawn plain again: the highlight ends with the selection.
    if (selected >= 0) {
        mouse.ClearCurveSelection();
        m_view.RefreshOverlays();
    }
}

void ChartReportCommands::ShowRangeInformation()
{
    CKelvaneDoc* doc = m_view.GetDocument();
    const CPDCurve* curve = doc ? doc->GetCurve(0) : nullptr;
    if (!curve)
        return;
    CDate start, end;
    start.FromIntValue(m_view.GetStartDate());
    end.FromIntValue(m_view.GetEndDate());
    CKelvaneView* view = &m_view;
    ShowDisplayedRangeInformation(m_view.GetChartWindow(),
        [view](const std::string& text) {
            // The document is looked up when the text arrives, not kept from the time the window
            // was opened.
            CKelvaneDoc* chart = view->GetDocument();
            if (!chart)
                return;
            auto* note = new CChartTextAnnotation;
            note->SetText(text.c_str());
            note->SetPosition(kRangeTextPosition);
            // A negative result means the document did not take the note, so it is freed here.
            if (chart->AddTextAnnotation(note) < 0)
                delete note;
            view->Invalidate();
        },
        curve, start, end);
}

int ChartReportCommands::AddGoldenCrosses()
{
    CKelvaneDoc* doc = m_view.GetDocument();
    CPDCurve* price = doc ? doc->GetCurve(0) : nullptr;
    if (!price)
        return 0;
    // Starting from null lets the loop below skip the curves that were not made.
    CPDCurve* curves[4] = {};
    const bool made = CreateGoldenCrossCurves(price, &curves[0], &curves[1], &curves[2], &curves[3]);
    // A curve that the main chart accepts is left to it. After a failed creation, or when the
    // chart refuses a curve, the curve is deleted here.
    for (CPDCurve* curve : curves)
        if (curve && (!made || m_view.AddCurveToMainChart(curve) < 0))
            CPDCurve::DeletePDCurve(curve);
    // Leaving here keeps the price curve visible or hidden as it was.
    if (!made) {
        GetChartNotices().LogLine(kNoGoldenCrosses);
        return 0;
    }
    const bool hide = thePreferences.GetGCHidePriceCurve();
    // Set in both directions, so a price curve hidden by an earlier run shows again once the
    // preference is off.
    price->SetHiddenStatus(hide ? 1 : 0);
    m_view.Invalidate();
    // Once is enough to learn where the hidden price curve is shown again.
    if (hide)
        GetChartNotices().TransientMessageOnce(kPriceCurveHiddenSeconds, kPriceCurveHidden);
    return 0;
}
