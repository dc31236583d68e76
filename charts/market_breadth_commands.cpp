/*
 * Turns a command id into a market-wide curve on screen. Each command is a row of one table, which
 * gives its dialog texts, its stored colour, the calculation it depends on and the library method
 * that makes the curve. RunMarketBreadthCommand recognises the id and passes it to
 * ChartMarketIndicator, which settles the colour, waits for the calculation and then hands the
 * curve to a pane or a new chart. Windows repaint during that wait, so the chart and the price
 * list may be gone afterwards and are looked up again.
 */
#include "charts/market_breadth_commands.h"

#include <chrono>
#include <thread>

#include <wx/weakref.h>

#include "charts/chart_command_ids.h"
#include "charts/chart_notices.h"
#include "charts/indicator_commands.h"
#include "charts/kelvane_view.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/paint_message_pump.h"
#include "foundation/ui/progress_meter_dlg.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/program_services.h"
#include "shell/settings_table.h"

namespace {

// Selects which of the library's two progress counters a curve depends on; None means there is
// nothing to wait for.
enum class Family { AdvanceDecline, HighsLows, None };

struct MarketIndicator {
    int id;
    int quickId; // 0: none
    const char* caption;
    const char* helpTopic;
    const char* colourName;
    uint32_t colour;
    Family family;
    // Limit for a single wait, not for the calculation: after it the command gives up with a
    // notice and can be tried again.
    int longestWaitSeconds;
    // A pointer to a const member function, called on whichever price list exists once the wait is
    // over. The caller owns the curve it returns.
    CPDCurve* (CPriceDataList::*curve)() const;
};

using namespace chartcmd;

// A new indicator needs only a row here: lookup, dialog, waiting and the list of ids all read this
// table. The ids must be unique across both id columns, because the first matching row wins.
const MarketIndicator kMarketIndicators[] = {
    { AdvanceDeclineLine, QuickAdvanceDeclineLine, "Advance/Decline Line", "/html/AdvanceDeclineLine.html",
        "AdvanceDeclineLineCurveColour", 0x6464B4, Family::AdvanceDecline, 300,
        &CPriceDataList::AdvanceDeclineCurve },
    { AdvanceDeclineRatio, QuickAdvanceDeclineRatio, "Advance/Decline Ratio",
        "/html/AdvanceDeclineRatio.html", "AdvanceDeclineRatioCurveColour", 0x00C800, Family::AdvanceDecline,
        300, &CPriceDataList::AdvanceDeclineRatio },
    { McClellanOscillator, QuickMcClellanOscillator, "McClellan Oscillator", "/html/McClellanOscillator.html",
        "McClellanCurveColour", 0xC8C800, Family::AdvanceDecline, 300, &CPriceDataList::GetMcCellanCurve },
    { McClellanSummation, QuickMcClellanSummation, "McClellan Summation Index",
        "/html/McClellanSummationIndex.html", "McClellanSummationIndexCurveColour", 0x00C8C8,
        Family::AdvanceDecline, 300, &CPriceDataList::GetMcCellanSummationIndexCurve },
    { AbsoluteBreadthIndex, QuickAbsoluteBreadthIndex, "Absolute Breadth Index",
        "/html/AbsoluteBreadthIndex.html", "AbsoluteBreadthCurveColour", 0x0000FF, Family::AdvanceDecline,
        300, &CPriceDataList::AbsoluteBreadthIndex },
    { BreadthThrust, QuickBreadthThrust, "Breadth Thrust", "/html/BreadthThrust.html",
        "BreadthThrustCurveColour", 0xFF6464, Family::AdvanceDecline, 300, &CPriceDataList::BreadthThrust },
    { Stix, QuickStix, "STIX", "/html/STIX.html", "StixCurveColour", 0x00FFFF, Family::AdvanceDecline, 300,
        &CPriceDataList::Stix },
    { NewHighsMinusLows, QuickNewHighsMinusLows, "New Highs-Lows", "/html/NewHighs-Lows.html",
        "HighsLowsCurveColour", 0x646400, Family::HighsLows, 600, &CPriceDataList::GetHighsLowsCurve },
    { NewHighsLowsRatio, QuickNewHighsLowsRatio, "New Highs/Lows Ratio", "/html/NewHighsLowsRatio.html",
        "HighsLowsRatioCurveColour", 0xC8C800, Family::HighsLows, 600,
        &CPriceDataList::GetHighsLowsRatioCurve },
    { NewHighsLowsCumulative, QuickNewHighsLowsCumulative, "New Highs-Lows Cumulative",
        "/html/NewHighs-LowsCumulative.html", "HighsLowsCumulativeCurveColour", 0xC800FA, Family::HighsLows,
        300, &CPriceDataList::GetHighsLowsCumulativeCurve },
    { NewHighs, 0, "New Highs", "/html/NewHighs.html", "NewHighsCurveColour", 0x0000B4, Family::HighsLows,
        600, &CPriceDataList::GetNewHighsCurve },
    { NewLows, 0, "New Lows", "/html/NewLows.html", "NewLowsCurveColour", 0xFF6400, Family::HighsLows, 600,
        &CPriceDataList::GetNewLowsCurve },
    { AllDatabaseAverage, 0, "All Database Average", "/html/AllDatabaseAverage.html", "AllDatabseAverage",
        0x640000, Family::None, 0, &CPriceDataList::AverageAllDBCurve },
};

// Sets *quick only on a match, so callers give it a value first. A quickId of 0 is skipped,
// otherwise an id of 0 would match a row that has no quick command.
const MarketIndicator* Find(int id, bool* quick)
{
    for (const MarketIndicator& row : kMarketIndicators) {
        if (row.id == id || (row.quickId != 0 && row.quickId == id)) {
            *quick = row.id != id;
            return &row;
        }
    }
    return nullptr;
}

int Progress(const CPriceDataList& list, Family family)
{
    // None would fall into the highs and lows branch here, so the caller has to rule it out first.
    return family == Family::AdvanceDecline ? list.ProgressCountAdvanceDeclineCalc()
                                            : list.ProgressDayCountNewHighsLowsCalc();
}

enum class Wait { Finished, Cancelled, TimedOut };

// Polls the library's progress while the windows repaint; no command can run meanwhile.
Wait WaitForCalculation(const MarketIndicator& row)
{
    const CPriceDataList* list = GetPriceDataList();
    const int size = list ? list->Size() : 0;
    // Finished also covers the cases with nothing to wait for; with no list at all, the caller
    // finds that out when it fetches the list again. Testing the progress here avoids flashing a
    // window when the curves are ready.
    if (!list || row.family == Family::None || size <= 0 || Progress(*list, row.family) >= size)
        return Wait::Finished;
    ProgramServices* services = GetProgramServices();
    CProgressMeterDlg dialog(services ? services->GetMainWindow() : nullptr);
    dialog.SetCaption(row.caption);
    dialog.SetMessage(std::string(row.caption) + " calculation is in progress");
    dialog.SetRangeAndStep(size, 1);
    dialog.Create();
    dialog.CentreOnParent();
    dialog.Show();
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        // The database may have been replaced while the windows were pumped.
        list = GetPriceDataList();
        if (!list)
            return Wait::Cancelled;
        const int progress = Progress(*list, row.family);
        // Compared with the size of the list as it is now, while the meter keeps the range it was
        // created with. With 2000 entries, a count of 1999 waits on and 2000 ends the loop.
        if (progress >= list->Size())
            return Wait::Finished;
        dialog.StepTo(progress);
        // Tested after the progress, so a calculation that completes right at the limit still
        // counts as finished. The steady clock keeps the limit independent of changes to the
        // system time.
        if (std::chrono::steady_clock::now() - start >= std::chrono::seconds(row.longestWaitSeconds))
            return Wait::TimedOut;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Pumping follows each sleep, so the window repaints and a click on Cancel is noticed
        // about ten times a second.
        PumpPaintMessages(&dialog);
        if (dialog.IsCancelled())
            return Wait::Cancelled;
    }
}

} // namespace

bool ChartMarketIndicator(CKelvaneView* view, int id, bool useCurrentSettings)
{
    bool quick = false;
    const MarketIndicator* row = Find(id, &quick);
    if (!row)
        return false;
    int colour = static_cast<int>(row->colour);
    GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, row->colourName, &colour);
    // Without a chart there is no pane to use, so the curve has to open in a chart of its own.
    bool separate = view == nullptr;
    if (!useCurrentSettings) {
        IndicatorDlgLayout layout { row->caption, { { IndicatorDlgField::Colour, "Colour", 0, {} } }, view != nullptr };
        layout.previewButton = false;
        layout.help = row->helpTopic;
        IndicatorValues values {};
        values[0] = static_cast<uint32_t>(colour);
        IndicatorDlgModel model(layout, values, nullptr);
        // Leaving the dialog without accepting it ends here, before the colour is stored.
        if (!RunIndicatorDialog(view, model))
            return false;
        colour = static_cast<int>(static_cast<uint32_t>(model.Values()[0]));
        separate = separate || model.Separate();
    }
    // Stored before the wait, so the chosen colour is remembered even if the calculation is
    // cancelled or times out.
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, row->colourName, colour);
    if (!GetPriceDataList())
        return false;
    // The chart may close while the windows are pumped.
    wxWeakRef<CKelvaneView> chart(view);
    const Wait wait = WaitForCalculation(*row);
    if (wait == Wait::TimedOut)
        GetChartNotices().MessageBox(
            std::string(row->caption) + " calculation is still running, try again later.", row->caption, false);
    // Only a timeout gets a notice; after a cancel the command ends silently.
    if (wait != Wait::Finished)
        return false;
    // Fetched again, because the list seen before the wait may have been replaced or closed.
    const CPriceDataList* list = GetPriceDataList();
    CPDCurve* curve = list ? (list->*(row->curve))() : nullptr;
    if (!curve)
        return false;
    curve->SetColour(static_cast<uint32_t>(colour), false);
    // A chart closed during the wait leaves the weak reference empty, and the curve then opens in
    // a new chart instead of being lost.
    if (separate || !chart) {
        CKelvaneDoc* doc = OpenCurveInNewChart(curve, curve->GetName());
        if (!doc)
            CPDCurve::DeletePDCurve(curve);
        return doc != nullptr;
    }
    if (chart->AddPaneCurve(curve) < 0) {
        CPDCurve::DeletePDCurve(curve);
        return false;
    }
    return true;
}

// True means that the id belongs here, not that a curve appeared: a cancelled dialog or a failed
// calculation still returns true, so the caller need not look for another handler.
bool RunMarketBreadthCommand(CKelvaneView* view, int id, bool useCurrentSettings)
{
    bool quick = false;
    if (!Find(id, &quick))
        return false;
    ChartMarketIndicator(view, id, useCurrentSettings || quick);
    return true;
}

const std::vector<int>& MarketBreadthCommandIds()
{
    // Built once, on the first call, and then shared; the returned reference stays valid until the
    // program ends.
    static const std::vector<int> ids = [] {
        std::vector<int> all;
        for (const MarketIndicator& row : kMarketIndicators) {
            all.push_back(row.id);
            if (row.quickId)
                all.push_back(row.quickId);
        }
        return all;
    }();
    return ids;
}
