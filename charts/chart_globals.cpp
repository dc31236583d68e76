/*
 * Holds operations that reach beyond a single chart: the saved list of displayed charts, the
 * update state, and actions on all open chart views. The latter go through ForEachChartView, which
 * walks the documents of the wx document manager and hands each chart view to a callback.
 */
#include "charts/chart_globals.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include <wx/app.h>
#include <wx/docview.h>

#include "charts/chart_series.h"
#include "charts/displayed_chart_list.h"
#include "charts/kelvane_doc.h"
#include "charts/kelvane_view.h"
#include "database/price_access.h"
#include "foundation/registry_helpers.h"
#include "pricedata/market_breadth.h"
#include "shell/program_services.h"
#include "shell/settings_table.h"

void ForgetDisplayedChart(const char* code)
{
    if (!code)
        return;
    // Only the first matching slot is emptied, and the others keep their numbers. Slots that
    // cannot be read or parsed are passed over.
    for (int n = 0; n < DisplayedChartList::kMaxCharts; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "DisplayedShareChart%-d", n);
        char text[512] = "";
        unsigned long size = sizeof text;
        if (GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, text, &size) != ERROR_SUCCESS)
            continue;
        auto entry = DisplayedChartList::Parse(text);
        if (entry && entry->key == code) {
            SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, "");
            return;
        }
    }
}

bool IsDataUpdateInProgress()
{
    ProgramServices* services = GetProgramServices();
    return services && services->IsUpdateRunning();
}

void UpdateAllChartViews()
{
    if (ProgramServices* services = GetProgramServices())
        services->UpdateAllDocumentViews();
}

namespace {
void ForEachChartView(const std::function<void(CKelvaneView&)>& action)
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!manager)
        return;
    // wx returns these vectors by value, so an action that destroyed a document or view could
    // leave a dangling pointer in the walk. Actions should therefore only note what is to be
    // closed.
    for (wxDocument* document : manager->GetDocumentsVector())
        for (wxView* view : document->GetViewsVector())
            if (auto* chart = wxDynamicCast(view, CKelvaneView))
                action(*chart);
}
} // namespace

void RefreshChartsAfterDataUpdate()
{
    ForEachChartView([](CKelvaneView& view) { view.RefreshAfterDataUpdate(); });
}

std::vector<std::string> CloseChartsMissingFromDatabase()
{
    std::vector<std::string> closed;
    std::vector<wxDocument*> missing;
    ForEachChartView([&](CKelvaneView& view) {
        const CPDCurve* main = view.GetMainCurve();
        // Charts loaded from files and charts whose main curve is not a price are kept. The search
        // in missing lists a document with several views once, so it is not closed twice.
        if (!main || view.IsFileChart() || main->GetCurveType() != PDCT_PRICE
            || std::find(missing.begin(), missing.end(), view.GetDocument()) != missing.end())
            return;
        const PDCurvePtr fresh(GetCurveForCodeOrName(main->GetCode(), main->GetName()));
        if (fresh)
            return;
        // The code is copied here because closing the document later takes the curve away.
        closed.push_back(main->GetCode());
        missing.push_back(view.GetDocument());
    });
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    for (wxDocument* document : missing) {
        // Clearing the modified flag first keeps wx from asking whether to save, and the true
        // argument forces the close.
        document->Modify(false);
        manager->CloseDocument(document, true);
    }
    return closed;
}

void ReCreateMarketCurvesOnCharts(bool highsLows)
{
    ForEachChartView([highsLows](CKelvaneView& view) {
        if (highsLows)
            view.ReCreateHiLowsMarketCurves();
        else
            view.ReCreateAdvanceDeclineMarketCurves();
    });
}

void RemakeMarketCurvesAfterEachRun(bool watch)
{
    if (!watch) {
        SetBreadthFinishedHandler(nullptr);
        return;
    }
    SetBreadthFinishedHandler([](bool highsLows) {
        // CallAfter queues the work for the event loop, so the curves are not remade inside the
        // breadth run's own callback. The flag is captured by value because the handler has
        // returned by then.
        if (wxAppConsole* app = wxAppConsole::GetInstance())
            app->CallAfter([highsLows] { ReCreateMarketCurvesOnCharts(highsLows); });
    });
}
