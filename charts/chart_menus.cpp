/*
 * Builds the chart window's menu bar and right-click menus from tables of ids and labels. MakeMenu
 * creates a menu and AppendItems fills it, settling clashes between access letters. The menus
 * shared with the rest of the program come from a maker set through SetSharedMenuMaker, which has
 * to be called before MakeChartMenuBar for them to appear. Each public function that builds menus
 * turns wx assertions off while it runs. The menus returned are new objects that belong to the
 * caller until they are attached to a bar or a parent menu.
 */
#include "charts/chart_menus.h"

#include <initializer_list>

#include <wx/menu.h>

#include "charts/chart_command_ids.h"
#include "foundation/ui/cp1252_text.h"
#include "shell/menu_letter.h"

namespace {

SharedMenuMaker& MenuMaker()
{
    // A static inside the function is constructed on first use, so the maker can be set whatever
    // the order in which static objects are initialised. It starts empty, which callers test
    // before calling it.
    static SharedMenuMaker maker;
    return maker;
}

// The command ids are the fixed ones the toolbars and saved states use, above
// the 16-bit range wx checks for the sake of Windows; menus are made without
// that check, as the program runs.
class FixedIdsAllowed {
public:
    FixedIdsAllowed()
        : m_handler(wxSetAssertHandler(nullptr))
    {
    }
    // Guards may nest. When the general menu builds the market indicators, the inner guard saves
    // null and restores null, and the outer one then brings back the real handler.
    ~FixedIdsAllowed() { wxSetAssertHandler(m_handler); }

private:
    wxAssertHandler_t m_handler;
};

enum class Kind { Plain, Check, Separator };

struct Item {
    int id;
    const char* label;
    Kind kind = Kind::Plain;
};

// The label is null, so the kind must be tested before the label is used.
constexpr Item kSeparator { 0, nullptr, Kind::Separator };

// Looks only at the items directly in this menu, including the titles of submenus, and not at what
// the submenus contain.
bool LetterTaken(const wxMenu& menu, char letter)
{
    for (const wxMenuItem* item : menu.GetMenuItems())
        if (!item->IsSeparator() && MenuLabelLetter(item->GetItemLabel()) == letter)
            return true;
    return false;
}

// A menu that holds two lists (the right-click Indicators menu holds the pane
// indicators and the curves) has more items than letters: an item whose letter
// an earlier item took goes without one, so Alt and a letter reaches one item.
void AppendItems(wxMenu* menu, std::initializer_list<Item> items)
{
    for (const Item& item : items) {
        // Handled before the label is converted, as a separator has none.
        if (item.kind == Kind::Separator) {
            menu->AppendSeparator();
            continue;
        }
        // FromAscii expects 7-bit text, so labels in the tables must stay plain ASCII. Pane
        // descriptions go through LabelFromCp1252 instead.
        wxString label = wxString::FromAscii(item.label);
        // The earlier item keeps the letter. In the right-click Indicators menu "Standard
        // &Deviation..." comes first, so "&Dynamic Moving Average..." loses its D; in the bar's
        // Add Curve menu, where the pane indicators are absent, it keeps it.
        if (const char letter = MenuLabelLetter(label); letter != 0 && LetterTaken(*menu, letter))
            label = WithoutMenuLetter(label);
        // Only the kind of item is chosen here; the tick itself is not set.
        if (item.kind == Kind::Check)
            menu->AppendCheckItem(item.id, label);
        else
            menu->Append(item.id, label);
    }
}

wxMenu* MakeMenu(std::initializer_list<Item> items)
{
    auto* menu = new wxMenu;
    AppendItems(menu, items);
    return menu;
}

// The pane indicators, each with its dialog.
constexpr std::initializer_list<Item> kPaneIndicators = { { chartcmd::RSI, "RS&I..." },
    { chartcmd::Momentum, "Momen&tum..." }, { chartcmd::Meisels, "M&eisels..." },
    { chartcmd::ROC, "Rate Of C&hange (ROC)..." }, { chartcmd::Volatility, "Volatilit&y..." },
    { chartcmd::StdDeviation, "Standard &Deviation..." }, { chartcmd::WilliamsPercentR, "Williams %R..." },
    { chartcmd::OBOS, "O&BOS..." }, { chartcmd::Stochastic, "&Stochastic..." }, { chartcmd::MACD, "&MACD..." },
    { chartcmd::Trix, "TRI&X..." }, { chartcmd::GapCurve, "&Gap Curve..." },
    { chartcmd::PointAndFigure, "&Point && Figure..." }, { chartcmd::PriceRelative, "Price &Relative Chart..." },
    { chartcmd::Coppock, "Coppoc&k..." }, { chartcmd::Ticks, "Single Increment Curve..." },
    { chartcmd::Volume, "Vo&lume..." } };

// The curves drawn over the main chart, and the drawing tools.
constexpr std::initializer_list<Item> kAddCurves = { { chartcmd::MovingAverage, "Mo&ving Average..." },
    { chartcmd::CentredAverage, "Ce&ntred Average..." },
    { chartcmd::DynamicMovingAverage, "&Dynamic Moving Average..." },
    { chartcmd::BollingerBands, "B&ollinger Bands..." }, { chartcmd::PriceEnvelopeBands, "&Price Envelope Bands..." },
    { chartcmd::BestFitLine, "Best &Fit Line..." }, { chartcmd::OtherEquity, "Other E&quity Price Curve..." },
    { chartcmd::GoldenCrosses, "Golden &Crosses..." }, kSeparator, { chartcmd::DrawLine, "Dra&w Line" },
    { chartcmd::DrawCurve, "Draw C&urve" }, { chartcmd::AddText, "&Add Text" } };

wxMenu* MakeEditMenu()
{
    using namespace chartcmd;
    // wx reads the text after the tab as the shortcut, so Del is displayed beside the item and
    // also triggers EditDelete.
    return MakeMenu({ { EditDelete, "&Delete\tDel" }, { HideCurve, "&Hide" },
        { ShowHiddenCurves, "&Show Hidden Curves" }, kSeparator, { CopyCurve, "&Copy Curve" },
        { PasteCurve, "&Paste Curve" } });
}

// The chart's display switches: shared by the View menu and the general right-click menu.
constexpr std::initializer_list<Item> kDisplaySwitches = { { chartcmd::Grid, "&Grid", Kind::Check },
    { chartcmd::FillUnderCurve, "Fill &Under Curve", Kind::Check },
    { chartcmd::LogScale, "Log Scale Price A&xis", Kind::Check },
    { chartcmd::ShowKey, "Show &Key", Kind::Check }, { chartcmd::ShowCurveTips, "S&how Curve Tips", Kind::Check },
    { chartcmd::CrossWire, "Cross Wir&e Cursor", Kind::Check } };

void AppendChartViewItems(wxMenu* view)
{
    using namespace chartcmd;
    // The menu may already hold the program's shared View items. They are divided from the chart's
    // own, and because they were there first they keep their letters when both want the same one.
    // An empty menu gets no leading separator.
    if (view->GetMenuItemCount() > 0)
        view->AppendSeparator();
    AppendItems(view, { { Font, "&Font..." }, { BackgroundColour, "&Background Colour..." } });
    AppendItems(view, kDisplaySwitches);
    AppendItems(view,
        { { ZoomExtents, "&Zoom Extents" }, { DisplayedDateRange, "Specify Displayed Date &Range..." },
            kSeparator, { BarChart, "Bar &Chart", Kind::Check },
            { Candlesticks, "&Japanese Candlesticks", Kind::Check }, { LineChart, "Li&ne Chart", Kind::Check },
            kSeparator, { LatestData, "Get Latest Data For Acti&ve Chart" },
            { FurtherInformation, "Further Information..." }, { ListCurveData, "&List Curve Data" },
            { CurveRangeInformation, "Display Curve Date Range &Information" }, kSeparator,
            { Maximize, "M&aximize" },
            { Restore, "Restore" },
            { InitialViewPosition, "Specify Initial View Position To Be The Same As The Current Active View" } });
}

void AppendShared(wxMenuBar* bar, SharedMenu which, const char* title)
{
    // Without a maker, or when the maker returns null for this menu, the title is left off the bar
    // rather than shown over an empty menu.
    if (!MenuMaker())
        return;
    if (wxMenu* menu = MenuMaker()(which))
        bar->Append(menu, title);
}

// "&Delete Indicator": "&All", then one item per described pane, the last pane first.
wxMenu* MakeDeleteIndicatorMenu(const std::vector<std::string>& panes)
{
    auto* menu = MakeMenu({ { chartcmd::DeleteAllIndicators, "&All" } });
    // The id comes from the pane's index, not from its place in the menu, so skipped panes do not
    // shift the others. With three panes and an empty middle description, the menu reads All, pane
    // 2 with id kDeletePaneFirst + 2, then pane 0 with kDeletePaneFirst.
    for (int i = static_cast<int>(panes.size()) - 1; i >= 0; --i)
        if (!panes[i].empty())
            menu->Append(chartcmd::kDeletePaneFirst + i, LabelFromCp1252(panes[i]));
    return menu;
}

wxMenu* MakeGeneralMenu(const std::vector<std::string>& paneDescriptions)
{
    using namespace chartcmd;
    auto* menu = MakeMenu({ { ZoomExtents, "&Zoom Extents" }, { DisplayedDateRange, "Specify Displayed Date &Range" } });
    // The item is kept so that it can be greyed at the end when there are no panes at all. If
    // panes exist but none has a description, it stays enabled and offers All alone. AppendSubMenu
    // does not check letters, though items added later count this title's letter as taken.
    wxMenuItem* deleteIndicator = menu->AppendSubMenu(MakeDeleteIndicatorMenu(paneDescriptions), "&Delete Indicator");
    menu->AppendSeparator();
    AppendItems(menu, kDisplaySwitches);
    AppendItems(menu,
        { kSeparator, { Font, "&Font..." }, { ShowHiddenCurves, "&Show Hidden Curves" }, { Volume, "&Volume" },
            { LatestData, "Get &Latest Data For Active Chart" }, { FurtherInformation, "Further Information..." },
            { InitialViewPosition, "Specify Initial View Position To Be The Same As The Current Active View" },
            kSeparator, { Preferences, "&Preferences..." }, kSeparator });
    // The bar shows these two lists as separate menus; here they share one, and the order decides
    // which list keeps a disputed letter.
    wxMenu* indicators = MakeMenu(kPaneIndicators);
    indicators->AppendSeparator();
    AppendItems(indicators, kAddCurves);
    menu->AppendSubMenu(indicators, kIndicatorsMenuTitle);
    menu->AppendSubMenu(MakeMarketIndicatorsMenu(), kMarketIndicatorsMenuTitle);
    AppendItems(menu,
        { kSeparator, { Calculator, "Calcula&tor" }, { Notepad, "&Notepad" },
            { PortfolioManager, "Portfolio M&anager..." }, kSeparator, { CloseChart, "&Close" } });
    // A submenu has no command of its own to answer for it.
    deleteIndicator->Enable(!paneDescriptions.empty());
    return menu;
}

} // namespace

void SetSharedMenuMaker(SharedMenuMaker maker)
{
    // Affects only menus built from now on; a bar that already exists keeps the menus it was
    // given.
    MenuMaker() = std::move(maker);
}

wxMenu* MakeMarketIndicatorsMenu()
{
    // Needed here as well because this function is also called from outside, where no guard may be
    // active.
    FixedIdsAllowed allowed;
    using namespace chartcmd;
    return MakeMenu({ { AdvanceDeclineLine, "Advance-Decline Line" }, { AdvanceDeclineRatio, "Advance/Decline Ratio" },
        { AbsoluteBreadthIndex, "Absolute Breadth Index" }, { BreadthThrust, "Breadth Thrust" },
        { McClellanOscillator, "McClellan Oscillator" }, { McClellanSummation, "McClellan Summation Index" },
        { NewHighsMinusLows, "New Highs - New Lows" }, { NewHighsLowsRatio, "New Highs/Lows Ratio" },
        { NewHighsLowsCumulative, "New Highs-Lows Cumulative" }, { NewHighs, "New Highs Curve" },
        { NewLows, "New Lows Curve" }, { Stix, "STIX" }, kSeparator,
        { AllDatabaseAverage, "All &Database Average Curve" } });
}

wxMenuBar* MakeChartMenuBar()
{
    FixedIdsAllowed allowed;
    auto* bar = new wxMenuBar;
    AppendShared(bar, SharedMenu::File, "&File");
    bar->Append(MakeEditMenu(), "&Edit");
    // Unlike the other shared menus, View is always present: the chart's own items live in it, so
    // an empty menu is made when the maker supplies none.
    wxMenu* view = MenuMaker() ? MenuMaker()(SharedMenu::View) : nullptr;
    if (!view)
        view = new wxMenu;
    AppendChartViewItems(view);
    bar->Append(view, "&View");
    // The titles appear in the order of these calls. Without a maker the bar consists of Edit,
    // View, Indicators, Add Curve and Market Indicators.
    bar->Append(MakeMenu(kPaneIndicators), kIndicatorsMenuTitle);
    bar->Append(MakeMenu(kAddCurves), "&Add Curve");
    bar->Append(MakeMarketIndicatorsMenu(), kMarketIndicatorsMenuTitle);
    AppendShared(bar, SharedMenu::DataAnalysis, "Data A&nalysis");
    AppendShared(bar, SharedMenu::Tools, "&Tools");
    AppendShared(bar, SharedMenu::Data, "&Data");
    AppendShared(bar, SharedMenu::Window, "&Window");
    AppendShared(bar, SharedMenu::Help, "&Help");
    return bar;
}

wxMenu* MakeChartContextMenu(ChartContextMenu which, const std::vector<std::string>& paneDescriptions)
{
    FixedIdsAllowed allowed;
    using namespace chartcmd;
    // The small menus are fixed and ignore paneDescriptions, which only the general menu uses.
    // General leaves the switch and is built by the final return, as would be any value without a
    // case.
    switch (which) {
    case ChartContextMenu::Curve:
        return MakeMenu({ { DeleteCurve, "&Delete" }, { CurveProperties, "&Properties..." }, { CopyCurve, "&Copy" },
            { HideCurve, "&Hide" }, { CurveInSeparateChart, "Open This Curve in a &Separate Chart" },
            { DisplayCurveData, "D&isplay Data" } });
    case ChartContextMenu::Text:
        return MakeMenu({ { DeleteText, "&Delete" }, { ModifyText, "&Modify" } });
    case ChartContextMenu::Pane:
        return MakeMenu({ { DeletePane, "&Delete" }, { PaneInSeparateChart, "Open in Separate Chart" } });
    case ChartContextMenu::Key:
        return MakeMenu({ { HideKey, "Don't Show Key" } });
    case ChartContextMenu::Paste:
        return MakeMenu({ { PasteCurve, "&Paste" } });
    case ChartContextMenu::General:
        break;
    }
    return MakeGeneralMenu(paneDescriptions);
}
