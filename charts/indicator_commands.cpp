/*
 * Turns a menu command id into an indicator on the chart. A dialog command reads the stored
 * values, builds a layout and an IndicatorDlgModel around a drawing callback, and runs the dialog;
 * the callback draws each preview, so after OK there is usually only storing left, while Cancel
 * has to remove what the previews added. Pane indicators go through ApplyPaneIndicator, which
 * tracks one pane by index; curves on the main chart are tracked by comparing the curve count with
 * the count before the dialog. Quick commands skip the dialog and draw from the stored values.
 */
#include "charts/indicator_commands.h"

#include <algorithm>
#include <string>

#include "charts/chart_command_ids.h"
#include "charts/chart_window.h"
#include "charts/indicator_help.h"
#include "charts/indicator_param_dlg.h"
#include "charts/chart_notices.h"
#include "charts/kelvane_view.h"
#include "database/price_access.h"
#include "foundation/registry_helpers.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/settings_table.h"
#include "shell/program_services.h"

namespace {

// A function-local static is constructed on first use, so a runner can be set from another file's
// static initialisation without depending on its order.
IndicatorDlgRunner& Runner()
{
    static IndicatorDlgRunner runner;
    return runner;
}

// An indicator can have two rows, one for each way of running it. Point and figure, the
// price-relative dialog, the other security and the best fit line have functions of their own and
// no dialog row here.
struct Command {
    int id;
    IndicatorId indicator;
    // The command with the dialog, or the quick one with the stored settings.
    bool quick;
};

using namespace chartcmd;

const Command kCommands[] = {
    { RSI, IndicatorId::RSI, false },
    { Momentum, IndicatorId::Momentum, false },
    { Meisels, IndicatorId::Meisels, false },
    { ROC, IndicatorId::ROC, false },
    { Volatility, IndicatorId::Volatility, false },
    { StdDeviation, IndicatorId::StdDeviation, false },
    { WilliamsPercentR, IndicatorId::WilliamsPercentR, false },
    { OBOS, IndicatorId::OBOS, false },
    { Stochastic, IndicatorId::Stochastic, false },
    { MACD, IndicatorId::MACD, false },
    { Trix, IndicatorId::Trix, false },
    { GapCurve, IndicatorId::GapCurve, false },
    { Coppock, IndicatorId::Coppock, false },
    { Ticks, IndicatorId::Ticks, false },
    { Volume, IndicatorId::Volume, false },
    { MovingAverage, IndicatorId::MovingAverage, false },
    { CentredAverage, IndicatorId::CentredAverage, false },
    { BollingerBands, IndicatorId::BollingerBands, false },
    { PriceEnvelopeBands, IndicatorId::PriceEnvelopeBands, false },
    { QuickMovingAverage, IndicatorId::MovingAverage, true },
    { QuickMovingAverage1, IndicatorId::MovingAverage1, true },
    { QuickMovingAverage2, IndicatorId::MovingAverage2, true },
    { QuickCoppock, IndicatorId::Coppock, true },
    { QuickGapCurve, IndicatorId::GapCurve, true },
    { QuickMACD, IndicatorId::MACD, true },
    { QuickMeisels, IndicatorId::Meisels, true },
    { QuickMomentum, IndicatorId::Momentum, true },
    { QuickOBOS, IndicatorId::OBOS, true },
    { QuickPriceRelative, IndicatorId::PriceRelative, true },
    { QuickROC, IndicatorId::ROC, true },
    { QuickRSI, IndicatorId::RSI, true },
    { QuickStochastics, IndicatorId::Stochastic, true },
    { QuickStdDeviation, IndicatorId::StdDeviation, true },
    { QuickTicks, IndicatorId::Ticks, true },
    { QuickTrix, IndicatorId::Trix, true },
    { QuickVolatility, IndicatorId::Volatility, true },
    { QuickWilliamsPercentR, IndicatorId::WilliamsPercentR, true },
};

// Both the id and the kind must match, so a quick id handed to the dialog path finds nothing, and
// the reverse. The pointer refers to the static table and stays valid.
const Command* FindCommand(int id, bool quick)
{
    for (const Command& command : kCommands)
        if (command.id == id && command.quick == quick)
            return &command;
    return nullptr;
}

using Field = IndicatorDlgField;

// In this and the next three helpers, index is the slot in IndicatorValues that the field edits,
// not its place in the window. The order of a layout's fields can therefore change freely, but a
// changed index would read and store another setting.
Field Colour(int index, const char* label = "Colour")
{
    return { Field::Colour, label, index, {} };
}
Field Period(int index, const char* label, std::vector<double> list)
{
    return { Field::Period, label, index, std::move(list) };
}
Field AverageType(int index)
{
    return { Field::AverageType, "Average type", index, {} };
}
Field Check(int index, const char* label)
{
    return { Field::Check, label, index, {} };
}

// Slot 1 is the period and slot 0 the colour, so the indicators that share this window must keep
// their values in that order.
IndicatorDlgLayout SingleRange(const char* caption)
{
    IndicatorDlgLayout layout { caption, { Period(1, "Period (days)", PeriodList(2, 364)), Colour(0) }, true };
    layout.onlyOnChange = true;
    return layout;
}

// The box-size list follows the chart's highest price, and the box starts at
// 1% of it; prices below 100 get fractional boxes.
IndicatorDlgLayout PointAndFigureLayout(const CPDCurve* main, IndicatorValues* values)
{
    IndicatorDlgLayout layout { "Point & Figure", {}, true };
    Field box = Period(1, "Box size", PeriodList(1, 99));
    if (main) {
        // The stored box size is replaced whenever there is a chart. A highest price of 500 gives
        // a box of 5 and a list of 1 to 49. A highest price of 50 gives a box of 0.5 and a list of
        // 0.25 to 4.75 in steps of 0.25. At 20 the box is 0.2, below 0.25, so the steps are 0.01
        // and the list ends at 1.99.
        const double highest = main->MaxPrice();
        (*values)[1] = highest / 100;
        // At least 1, so that a price below 10 still gets a list: at 5 the division gives 0, and
        // with the limit of 1 the boxes run from 0.01 to 0.99.
        const int limit = std::max(1, static_cast<int>(highest / 10));
        box.list = PeriodList(1, limit - 1);
        if (highest < 100) {
            // As a Real field the box is no longer held to its list by FirstPeriodOutsideList,
            // which looks at Period fields alone.
            box.kind = Field::Real;
            box.list = RealList((*values)[1] < 0.25 ? 0.01 : 0.25, limit);
        }
    }
    layout.fields = { box, Period(2, "Reversal multiple", PeriodList(1, 19)), Colour(0) };
    return layout;
}

// Returns true after Cancel as well: the result tells that the command was handled, not that a
// curve was kept. The other command functions do the same.
bool RunPointAndFigureCommand(CKelvaneView& view)
{
    IndicatorValues values = ReadIndicatorValues(IndicatorId::PointAndFigure);
    // Has to come before the model is built, because it puts the starting box size into values and
    // the model takes its own copy of them.
    IndicatorDlgLayout layout = PointAndFigureLayout(view.GetMainCurve(), &values);
    IndicatorDlgModel model(std::move(layout), values, [&view](const IndicatorValues& v, bool separate, const std::string&, int* pane) {
        const auto make = [&v](const CPDCurve& main) {
            // Slot 1 is the box size, which may be fractional, and slot 2 the reversal multiple, a
            // whole number.
            CPDCurve* curve = main.PointAndFigure(v[1], static_cast<int>(v[2]));
            if (curve)
                curve->SetColour(static_cast<uint32_t>(v[0]), false);
            return curve;
        };
        return ApplyPaneIndicator(&view, make, separate, pane);
    });
    // On OK the curve is already in its pane through the callback, so just the settings are
    // stored. On Cancel the pane the previews used is taken away.
    if (RunIndicatorDialog(&view, model)) {
        WriteIndicatorValues(IndicatorId::PointAndFigure, model.Values());
        view.SetFullRange();
    } else {
        view.GetPaneList().RemovePane(model.PaneIndex());
    }
    view.Invalidate();
    return true;
}

// The code passed in is the fallback: it comes back unchanged unless the registry read succeeds.
// The buffer has room for 28 characters and the terminator.
std::string ReadCode(const char* name, std::string code)
{
    char text[29] = {};
    unsigned long size = sizeof text;
    if (GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, text, &size) == ERROR_SUCCESS)
        code = text;
    return code;
}

// Gives an empty name for an empty code, without a price data list, or for a security that has no
// name. The null check matters because a std::string must not be made from a null pointer.
std::string NameOf(const std::string& code)
{
    const char* name = code.empty() || !GetPriceDataList() ? nullptr : GetSecurityName(code.c_str());
    return name ? name : "";
}

// The price-relative curve of the chart against another security, averaged
// over `days` (0: not averaged).
bool RunPriceRelativeCommand(CKelvaneView& view)
{
    IndicatorValues values = ReadIndicatorValues(IndicatorId::PriceRelative);
    int days = static_cast<int>(values[1]);
    GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PriceRelativeAverageCurveDays", &days);
    values[1] = days;
    // The tick box is derived from the days instead of being stored by itself: 0 days opens with
    // averaging off, 20 days with it on.
    values[5] = days > 0 ? 1 : 0;
    const CPriceDataList* list = GetPriceDataList();
    // Only codes that the data list contains are preferred, the first match winning. A code stored
    // by an earlier OK takes precedence over this choice.
    const char* preferred = list && list->CodeExists("^FTAS") ? "^FTAS"
        : list && list->CodeExists(kDefaultPriceRelativeCode)  ? kDefaultPriceRelativeCode
                                                            : "";
    const std::string code = ReadCode("PriceRelativeCode", preferred);
    const CPDCurve* main = view.GetMainCurve();
    // The list of days follows the chart's length: 250 points give 2 to 248, and without any
    // points it runs from 2 to 364.
    IndicatorDlgLayout layout { "Price Relative Curve",
        { Check(5, "Create average curve"),
            Period(1, "days", PeriodList(2, ListLimit(main ? main->GetXRange() : 0, 365) - 1)), Colour(0) },
        true };
    layout.securityField = true;
    // Slot 5 switches the period in slot 1. While it is off, the model hands out a period of 0 and
    // leaves that period out of its range check. Both numbers are value slots, not positions among
    // the fields.
    layout.averageSwitch = 5;
    layout.averagedPeriod = 1;
    layout.onlyOnChange = true;
    layout.help = IndicatorHelp(IndicatorId::PriceRelative);
    IndicatorDlgModel model(std::move(layout), values,
        [&view](const IndicatorValues& v, bool separate, const std::string& other, int* pane) {
            const auto make = [&v, &other](const CPDCurve& main) -> CPDCurve* {
                // The other security's curve is held just for the length of this call. When it
                // cannot be had, the result is null, and ApplyPaneIndicator passes that on to the
                // view.
                PDCurvePtr against(GetCurveForCode(other.c_str()));
                CPDCurve* curve = against ? main.PriceRelativeCurve(against.get(), false, static_cast<int>(v[1])) : nullptr;
                if (curve)
                    curve->SetColour(static_cast<uint32_t>(v[0]), false);
                return curve;
            };
            return ApplyPaneIndicator(&view, make, separate, pane);
        });
    model.SetSecurity(code, NameOf(code));
    if (RunIndicatorDialog(&view, model)) {
        // EffectiveValues rather than Values, so that an average switched off is stored as 0 days,
        // the number that opens the window with averaging off.
        WriteIndicatorValues(IndicatorId::PriceRelative, model.EffectiveValues());
        SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PriceRelativeCode", model.Code().c_str());
    } else {
        view.GetPaneList().RemovePane(model.PaneIndex());
    }
    view.Invalidate();
    return true;
}

// Another security's price curve over the chart's own, rebased when asked.
bool RunOtherEquityCommand(CKelvaneView& view)
{
    const IndicatorValues values = ReadIndicatorValues(IndicatorId::OtherSecurity);
    const std::string code = ReadCode("AddCurveCode", kDefaultPriceRelativeCode);
    IndicatorDlgLayout layout { "Select Security or Index", { Colour(0), Check(1, "Rebase") }, false };
    layout.securityField = true;
    layout.onlyOnChange = true;
    // The model refuses OK while its index is negative, so the window cannot be accepted before a
    // curve has been added.
    layout.okNeedsResult = true;
    layout.help = IndicatorHelp(IndicatorId::OtherSecurity);
    // Lets Cancel tell whether a preview left a curve behind; without that test it could ask for a
    // deletion when nothing was added.
    const int curvesBefore = view.GetChartCurveCount();
    IndicatorDlgModel model(
        std::move(layout), values, [&view](const IndicatorValues& v, bool, const std::string& other, int* index) {
            // The index the model keeps is that of a curve on the chart here, not of a pane.
            const CPDCurve* main = view.GetMainCurve();
            if (main && main->GetCurveType() == PDCT_PRICE && other == main->GetCode()) {
                GetChartNotices().MessageBox("The selected security is already displayed on this chart",
                    "Kelvane", false);
                // Leaves the index as it was. While that is still negative, the model counts the
                // call as refused and repeats it at the next Preview, even with unchanged values.
                return *index;
            }
            // The earlier preview goes first, so that trying several securities in turn leaves one
            // added curve and not one for each.
            if (*index >= 0) {
                view.DeleteCurve(*index);
                *index = -1;
            }
            *index = view.AddOtherSecurityCurve(other.c_str(), static_cast<uint32_t>(v[0]), v[1] != 0);
            view.SetFullRange();
            view.FitValueRangeToDisplayedDates();
            view.Invalidate();
            return *index;
        });
    model.SetSecurity(code, NameOf(code));
    if (RunIndicatorDialog(&view, model)) {
        WriteIndicatorValues(IndicatorId::OtherSecurity, model.Values());
        SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "AddCurveCode", model.Code().c_str());
    } else if (view.GetChartCurveCount() > curvesBefore) {
        view.DeleteCurve(model.PaneIndex());
    }
    // Runs after OK and Cancel alike, since a curve added or deleted can change both the dates and
    // the values to be shown.
    view.SetFullRange();
    view.FitValueRangeToDisplayedDates();
    view.Invalidate();
    return true;
}

// The best fit line command's colour while none is stored.
constexpr double kBestFitLineDialogColour = 0xC8C8C8;

// The best fit line over the displayed dates or the whole curve; no preview.
bool RunBestFitLineCommand(CKelvaneView& view)
{
    IndicatorDlgLayout layout { "Best Fit Line", { Colour(0), Check(1, "Displayed date range only") }, false };
    layout.previewButton = false;
    layout.help = IndicatorHelp(IndicatorId::BestFitLine);
    // The command's line starts light grey; a new chart's own line keeps its own colour.
    IndicatorValues stored = ReadIndicatorValues(IndicatorId::BestFitLine);
    stored[0] = ReadIndicatorParam({ "BestFitLineColour", kBestFitLineDialogColour });
    // With a null callback the model's Preview returns at once, so nothing is drawn while the
    // window is open. Cancel therefore has nothing to undo, and the line is added below after OK.
    IndicatorDlgModel model(std::move(layout), stored, nullptr);
    if (!RunIndicatorDialog(&view, model))
        return true;
    const IndicatorValues& values = model.Values();
    const bool displayed = values[1] != 0;
    // Two zero dates stand for the whole curve; with the box ticked, the view's displayed dates
    // are passed instead.
    view.AddBestFitLine(displayed ? view.GetStartDate() : 0, displayed ? view.GetEndDate() : 0,
        static_cast<uint32_t>(values[0]));
    WriteIndicatorValues(IndicatorId::BestFitLine, values);
    return true;
}

// On a point-and-figure chart the moving average keeps settings of its own,
// which start from the ordinary average's.
constexpr IndicatorParam kPointAndFigureAverage[] = { { "PointAndFigureMAColour", 0 },
    { "PointAndFigureMARange", 0 }, { "PointAndFigureMAType", 0 } };

// Each ordinary value serves as the default for its counterpart: with an ordinary period of 50,
// the point-and-figure period is 50 until one is stored under its own name. The zero defaults in
// the table are not used here. The table's order must match slots 0 to 2: colour, period, type.
IndicatorValues ReadPointAndFigureAverage()
{
    IndicatorValues values = ReadIndicatorValues(IndicatorId::MovingAverage);
    for (int i = 0; i < 3; ++i)
        values[i] = ReadIndicatorParam({ kPointAndFigureAverage[i].name, values[i] });
    return values;
}

// Writes under the point-and-figure names, so the ordinary average keeps its settings.
void WritePointAndFigureAverage(const IndicatorValues& values)
{
    for (int i = 0; i < 3; ++i)
        WriteIndicatorParam(kPointAndFigureAverage[i], values[i]);
}

} // namespace

void SetIndicatorDlgRunner(IndicatorDlgRunner runner)
{
    Runner() = std::move(runner);
}

// The model is changed in place, and callers read its values, code and pane index after this
// returns. A runner that has been set comes first, so no window is created and the program
// services are not asked for.
bool RunIndicatorDialog(CKelvaneView* view, IndicatorDlgModel& model)
{
    if (Runner())
        return Runner()(model);
    ProgramServices* services = GetProgramServices();
    // A view without a chart window also falls back to the main window, and without program
    // services the dialog has no parent.
    wxWindow* parent = view && view->GetChartWindow() ? view->GetChartWindow()
        : services                                    ? services->GetMainWindow()
                                                      : nullptr;
    CIndicatorParamDlg dialog(parent, model);
    return dialog.ShowModal() == wxID_OK;
}

namespace {

// The window of the indicator without its help.
IndicatorDlgLayout IndicatorFields(IndicatorId id, const CKelvaneView* view)
{
    const CPDCurve* main = view ? view->GetMainCurve() : nullptr;
    // Zero stands for no view or no main curve and makes ListLimit use its fallback.
    const int points = main ? main->GetXRange() : 0;
    // The usual lists end one below the limit.
    const auto usual = [points](int withoutChart) { return PeriodList(2, ListLimit(points, withoutChart) - 1); };
    const bool pointAndFigure = view && view->GetMainCurveType() == PDCT_POINT_AND_FIGURE;
    switch (id) {
    case IndicatorId::RSI:
        return SingleRange("RSI");
    case IndicatorId::Momentum:
        return SingleRange("Momentum");
    case IndicatorId::Meisels:
        return SingleRange("Meisels");
    case IndicatorId::ROC:
        return SingleRange("Rate of Change (ROC)");
    case IndicatorId::Volatility:
        return SingleRange("Volatility");
    case IndicatorId::StdDeviation:
        return SingleRange("Standard Deviation");
    case IndicatorId::WilliamsPercentR:
        return SingleRange("Williams %R");
    case IndicatorId::OBOS:
        // A chart of 250 points offers 2 to 248 days and no chart offers 2 to 729. With one to
        // three points the list is empty, and the model then does not check the period at all.
        return { "OBOS", { Period(1, "Period (days)", usual(730)), AverageType(2), Colour(0) }, true };
    case IndicatorId::MovingAverage1:
    case IndicatorId::MovingAverage2:
    case IndicatorId::MovingAverage:
        return { "Moving Average",
            { Period(1, pointAndFigure ? "Range (colums)" : "Period (days)", usual(730)), AverageType(2), Colour(0) },
            !pointAndFigure, "&Draw Curve" };
    case IndicatorId::CentredAverage: {
        // Odd periods only, so that the averaged days have a middle one: 250 points give 3, 5 and
        // so on up to 247.
        const int limit = ListLimit(points, 730);
        return { "Centred Average", { Period(1, "Period (days)", PeriodList(3, limit - 1, true)), AverageType(2), Colour(0) },
            true, "&Draw Curve" };
    }
    case IndicatorId::BollingerBands:
    case IndicatorId::PriceEnvelopeBands: {
        const bool bollinger = id == IndicatorId::BollingerBands;
        // Periods reach about half the curve here: 250 points allow up to 124 days.
        const int most = points > 0 ? (points - 1) / 2 : 1000;
        // RealList leaves out its limit, so 50.01 is what lets 50 in as the last entry.
        return { bollinger ? "Bollinger Bands" : "Price Envelope Bands",
            { Period(1, "Period (days)", PeriodList(2, most)),
                { Field::Real, bollinger ? "Number of standard deviations" : "Percent boundary", 2, RealList(0.25, 50.01) },
                AverageType(3), Check(4, "Display bands only (not the central moving average)"), Colour(0) },
            false, "Preview" };
    }
    case IndicatorId::GapCurve:
        return { "Gap Curve",
            { Period(1, "Moving average 1 range", PeriodList(1, 364)),
                Period(2, "Moving average 2 range", PeriodList(1, 364)), Colour(0) },
            true };
    case IndicatorId::MACD:
        // Two colours fill slots 0 and 1, so the periods start at slot 2. TRIX and Stochastics
        // below are arranged in the same way.
        return { "MACD",
            { Period(2, "1st moving average (days)", usual(365)), Period(3, "2nd moving average (days)", usual(365)),
                Period(4, "Signal curve days", usual(365)), Colour(0, "MACD Curve"), Colour(1, "Signal Curve") },
            true };
    case IndicatorId::Trix:
        return { "TRIX",
            { Period(2, "Moving average days", usual(365)), Period(3, "Signal curve days", usual(365)),
                Colour(0, "TRIX Curve"), Colour(1, "Signal Curve") },
            true };
    case IndicatorId::Stochastic: {
        IndicatorDlgLayout layout { "Stochastics",
            { Period(2, "%K moving average period", usual(365)), Colour(0, "%K colour"),
                Period(3, "%D moving average period", usual(365)), Colour(1, "%D colour"), AverageType(5),
                Check(4, "Slow stochastics") },
            true };
        layout.onlyOnChange = true;
        return layout;
    }
    case IndicatorId::Coppock:
    case IndicatorId::Ticks:
    case IndicatorId::Volume: {
        const char* caption = id == IndicatorId::Coppock ? "Coppock"
            : id == IndicatorId::Ticks                   ? "Single Increment Curve"
                                                         : "Volume";
        IndicatorDlgLayout layout { caption, { Colour(0) }, view != nullptr };
        // Without the button, the curve is drawn when Accept calls Preview.
        layout.previewButton = false;
        return layout;
    }
    // Indicators whose commands build their own layout, such as point and figure, end up here and
    // get a window with just a colour.
    default:
        break;
    }
    return { "Indicator", { Colour(0) }, false };
}

} // namespace

IndicatorDlgLayout IndicatorLayout(IndicatorId id, const CKelvaneView* view)
{
    IndicatorDlgLayout layout = IndicatorFields(id, view);
    layout.help = IndicatorHelp(id);
    return layout;
}

// The index is the caller's memory between calls: negative means no pane yet, and it is updated
// here for the next preview and for Cancel. Without a view nothing changes.
int ApplyPaneIndicator(CKelvaneView* view, const PaneCurveMaker& make, bool separate, int* paneIndex)
{
    if (!view)
        return *paneIndex;
    // Resetting the index makes the branch below create a new chart; the old value would refer to
    // a pane that is gone.
    if (separate && *paneIndex >= 0) {
        view->GetPaneList().RemovePane(*paneIndex);
        *paneIndex = -1;
    }
    const CPDCurve* main = view->GetMainCurve();
    // Without a main curve, make is not called and the view is given null.
    CPDCurve* curve = main ? make(*main) : nullptr;
    if (*paneIndex < 0 || separate) {
        *paneIndex = view->AddPaneIndicatorCurve(curve, separate);
        view->Invalidate();
    } else {
        view->ReplacePaneIndicatorCurve(*paneIndex, curve);
    }
    return *paneIndex;
}

bool RunIndicatorCommand(CKelvaneView& view, int commandId)
{
    // These commands are tested before the table, which has no dialog row for them. The quick
    // point-and-figure id opens the dialog too.
    if (commandId == PointAndFigure || commandId == QuickPointAndFigure)
        return RunPointAndFigureCommand(view);
    if (commandId == PriceRelative)
        return RunPriceRelativeCommand(view);
    if (commandId == OtherEquity)
        return RunOtherEquityCommand(view);
    if (commandId == BestFitLine)
        return RunBestFitLineCommand(view);
    const Command* command = FindCommand(commandId, false);
    if (!command)
        return false;
    const IndicatorId id = command->indicator;
    const bool pane = IsPaneIndicator(id);
    // Curves beyond this count were added by this dialog; the bands' preview and Cancel both rely
    // on it.
    const int curvesBefore = view.GetChartCurveCount();
    IndicatorDlgCallback callback;
    if (pane)
        callback = [&view, id](const IndicatorValues& values, bool separate, const std::string&, int* paneIndex) {
            return ApplyPaneIndicator(
                &view,
                [&view, id, &values](const CPDCurve& main) { return MakeIndicatorCurve(id, main, values, &view); },
                separate, paneIndex);
        };
    else
        callback = [&view, id, curvesBefore](const IndicatorValues& values, bool separate, const std::string&, int*) {
            // The bands replace their previous preview rather than pile up.
            if ((id == IndicatorId::BollingerBands || id == IndicatorId::PriceEnvelopeBands)
                && view.GetChartCurveCount() > curvesBefore)
                view.DeleteCurve(view.GetChartCurveCount() - 1);
            // Apart from the bands, each call adds another curve: drawing with 20 and then with 50
            // days leaves two on the chart. Returning 0 reports success, as no pane is involved.
            view.AddMainChartIndicator(id, values, separate);
            return 0;
        };
    const bool pointAndFigureAverage
        = id == IndicatorId::MovingAverage && view.GetMainCurveType() == PDCT_POINT_AND_FIGURE;
    IndicatorDlgModel model(IndicatorLayout(id, &view),
        pointAndFigureAverage ? ReadPointAndFigureAverage() : ReadIndicatorValues(id), std::move(callback));
    if (!RunIndicatorDialog(&view, model)) {
        if (pane)
            view.GetPaneList().RemovePane(model.PaneIndex());
        // Deletes at the same index each time because later curves move down. With 3 curves before
        // and 2 added, index 3 is deleted twice. The number is taken once, before the first
        // deletion changes the count.
        for (int added = view.GetChartCurveCount() - curvesBefore; !pane && added > 0; --added)
            view.DeleteCurve(curvesBefore);
        view.Invalidate();
        return true;
    }
    // Must make the same choice as the read above, or a period counted in columns would overwrite
    // the ordinary average's days.
    if (pointAndFigureAverage)
        WritePointAndFigureAverage(model.Values());
    else
        WriteIndicatorValues(id, model.Values());
    if (id == IndicatorId::GapCurve)
        view.SetFullRange();
    view.Invalidate();
    return true;
}

// Stores nothing, as the values come straight from the settings. The quick point-and-figure id
// gives false here, since RunIndicatorCommand answers it, so a caller has to offer an id to both
// functions.
bool RunQuickIndicatorCommand(CKelvaneView& view, int commandId)
{
    const Command* command = FindCommand(commandId, true);
    if (!command)
        return false;
    const IndicatorValues values = ReadIndicatorValues(command->indicator);
    if (IsPaneIndicator(command->indicator))
        view.CreatePaneIndicator(command->indicator, values, false);
    else
        view.AddMainChartIndicator(command->indicator, values, false);
    view.Invalidate();
    return true;
}

const std::vector<int>& IndicatorCommandIds()
{
    // Built once on the first call; the reference returned stays valid while the program runs.
    static const std::vector<int> ids = [] {
        // The displayed date range is the view's own command.
        std::vector<int> all { DisplayedDateRange, PointAndFigure, QuickPointAndFigure, PriceRelative, OtherEquity,
            BestFitLine };
        for (const Command& command : kCommands)
            all.push_back(command.id);
        std::sort(all.begin(), all.end());
        // std::unique only drops neighbours that are equal, so the sort has to come first.
        all.erase(std::unique(all.begin(), all.end()), all.end());
        return all;
    }();
    return ids;
}
