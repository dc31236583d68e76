// The golden-cross report as the user runs it: settings, progress, the list.
#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

#include "charts/golden_cross_settings_dlg.h"
#include "charts/chart_report_commands.h"
#include "charts/kelvane_doc.h"
#include "charts/kelvane_view.h"
#include "database/database_host.h"
#include "foundation/progress_meter.h"
#include "foundation/ui/endable_message_box.h"
#include "monitoring/golden_cross_report.h"
#include "monitoring/reports.h"
#include "monitoring/warning_list.h"
#include "monitoring/warnings_dlg.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/program_services.h"
#include "shell/shell_text_helpers.h"

namespace {

// Null when there are no program services, which leaves the windows opened with it without a
// parent.
wxWindow* MainWindow()
{
    ProgramServices* services = GetProgramServices();
    return services ? services->GetMainWindow() : nullptr;
}

// The settings chosen in the report's settings window; false when it was not left with OK.
bool AskSettings(GoldenCrossSettings* settings)
{
    CGoldenCRossSettings dialog(MainWindow());
    dialog.SetCaption("Golden Cross Report Settings");
    dialog.HideHidePriceCheck(1);
    // Leaving the window any other way returns before the caller's settings are touched.
    if (dialog.ShowModal() != wxID_OK)
        return false;
    *settings = GoldenCrossSettings::FromPreferences();
    // These six choices replace what the preferences supplied; any other field keeps its
    // preference.
    settings->ma1Type = dialog.GetMA1Type();
    settings->ma1Period = dialog.GetMA1Range();
    settings->ma2Type = dialog.GetMA2Type();
    settings->ma2Period = dialog.GetMA2Range();
    settings->withinDays = dialog.GetWithinDays();
    settings->onlyBuy = dialog.GetOnlyBuyList();
    return true;
}

// Every security's row, with a progress window; false when the user cancelled.
bool Compute(CGoldenCrossReport& report, int securities)
{
    SetLocalUpdateCallbackProgressNotifyFunction(nullptr, nullptr);
    std::unique_ptr<DatabaseProgressWindow> progress = GetDatabaseHost().OpenProgress(
        MainWindow(), { CGoldenCrossReport::kCaption, "Calculating Golden Cross Report...", securities, true });
    for (int j = 0; j < securities; ++j) {
        report.AddSecurity(j);
        // Without a progress window the loop still runs over every security, but then nothing can
        // cancel it.
        if (progress) {
            progress->Meter().StepIt();
            // Cancelling is noticed only between two securities. Rows added so far stay in the
            // report, so the caller has to drop it on false.
            if (progress->Meter().IsCancelled())
                return false;
        }
    }
    return true;
}

// The rows' indexes, latest cross of the column's kind first.
std::vector<int> OrderBy(const std::vector<GCListItem>& rows, bool (*earlier)(const GCListItem&, const GCListItem&))
{
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Swapping the arguments of the ascending test sorts latest first, and an empty date, earliest
    // of all, goes last. Buy dates 3 May, none, 7 May give the order 2, 0, 1. Being stable, the
    // sort keeps rows of equal dates in the report's order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return earlier(rows[b], rows[a]); });
    return order;
}

void ShowReport(const CGoldenCrossReport& report)
{
    CWarningList list(CGoldenCrossReport::kCaption, report.Heading().c_str(), CGoldenCrossReport::kColumnHeader);
    list.SetNarrowColumnMargins();
    // Rows go in unsorted by the window, in the order of Rows(), because the indexes from OrderBy
    // count in that order.
    for (const GCListItem& row : report.Rows())
        list.AddRow(row.text, row.code);
    for (const std::string& line : report.SummaryLines())
        list.AddSummaryLine(line);
    CWarningsDlg window(MainWindow(), list);
    window.SetRowButton([](const std::string& text, const std::string&) { OpenGoldenCrossChart(text); },
        "Open &Chart");
    window.HideEmailSetupButton();
    const int charts = report.ChartsToOpen();
    window.SetListButton(
        [&window, charts](const std::string&, const std::string&) {
            // Takes the rows as the window shows them, so after a reordering the charts opened are
            // those now at the top.
            for (int i = 0; i < charts; ++i)
                OpenGoldenCrossChart(window.GetShownRowKey(i));
        },
        report.OpenChartsButtonText().c_str(), true);
    const std::vector<GCListItem>& rows = report.Rows();
    // The references held by this and the button's function stay valid because ShowModal returns
    // before the report and window go out of scope.
    window.SetRowOrder([&rows](int column) {
        if (column == 2)
            return OrderBy(rows, GCListItem::BuyEarlier);
        if (column == 3)
            return OrderBy(rows, GCListItem::SellEarlier);
        return std::vector<int>();
    });
    window.ShowModal();
}

} // namespace

void ShowGoldenCrossReport()
{
    GoldenCrossSettings settings;
    if (!AskSettings(&settings))
        return;
    const CPriceDataList* list = GetPriceDataList();
    // Ends without a message here, unlike a computed report that has no rows.
    if (!list || list->NumberOfCompanies() == 0)
        return;
    // The start date comes from the settings as chosen, so it can be taken only after AskSettings.
    CGoldenCrossReport report(*list, settings, settings.FromDate());
    if (!Compute(report, list->NumberOfCompanies()))
        return;
    report.SortByLatestBuy();
    if (report.Rows().empty()) {
        EndableMessageBox(CGoldenCrossReport::kNoRowsMessage, wxEmptyString, wxOK, MainWindow());
        return;
    }
    ShowReport(report);
}

int OpenGoldenCrossChart(const std::string& rowText)
{
    // The code ends at the first tab and has at most 27 characters; without a tab, find gives npos
    // and the limit of 27 applies.
    const std::string code = rowText.substr(0, std::min(rowText.find('\t'), size_t(27)));
    ProgramServices* services = GetProgramServices();
    if (code.empty() || !services)
        return 0;
    auto* doc = dynamic_cast<CKelvaneDoc*>(services->OpenDocumentFile(code.c_str()));
    CKelvaneView* view = doc ? doc->GetFirstView() : nullptr;
    if (!view || doc->GetCurveCount() == 0)
        return 0;
    // Counts down so that a removal does not shift the indexes still to come: of three curves, 2
    // goes, then 1. Curve 0 stays as the one the averages and crosses are added to.
    for (int i = doc->GetCurveCount() - 1; i >= 1; --i)
        doc->RemoveCurve(i);
    return view->GetReportCommands().AddGoldenCrosses();
}
