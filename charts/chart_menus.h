#pragma once
// The chart window's menu bar and its right-click menus. The chart's own menus
// (Edit, the chart part of View, Indicators, Add Curve, Market Indicators) are
// made here; the menus it shares with the main window (File, View's toolbars,
// Data Analysis, Tools, Data, Window, Help) come from the program, which
// registers a maker for them, so both windows carry one copy of each.

#include <functional>
#include <string>
#include <vector>

class wxMenu;
class wxMenuBar;

// The menus a chart window's menu bar takes from the main window.
enum class SharedMenu { File, View, DataAnalysis, Tools, Data, Window, Help };
// The program's maker of a shared menu; null (a test's program) leaves them out.
using SharedMenuMaker = std::function<wxMenu*(SharedMenu)>;
void SetSharedMenuMaker(SharedMenuMaker maker);

// Top-level positions of the chart menu bar that the main frame greys.
inline constexpr int kIndicatorsMenuPosition = 3;
inline constexpr int kMarketIndicatorsMenuPosition = 5;
inline constexpr const char* kIndicatorsMenuTitle = "&Indicators";
inline constexpr const char* kMarketIndicatorsMenuTitle = "&Market Indicators";

// File, Edit, View, Indicators, Add Curve, Market Indicators, Data Analysis,
// Tools, Data, Window, Help (the shared ones only where a maker is set).
wxMenuBar* MakeChartMenuBar();
// The market indicators as the main window's menu lists them too.
wxMenu* MakeMarketIndicatorsMenu();

// The right-click menus, by what is selected.
enum class ChartContextMenu { General, Curve, Text, Pane, Key, Paste };

// What the right-click menus show and grey, taken from the view when it opens one.
struct ChartMenuFacts {
    int mainCurveType = 0;
    bool portfolioChart = false;
    // The main curve has a value of zero or below: no log scale.
    bool mainNotPositive = false;
    bool showGrid = false;
    bool fillUnderCurve = false;
    bool logScale = false;
    bool showKey = false;
    bool curveTips = false;
    bool crossWire = false;
    // The displayed dates are already the main curve's whole span.
    bool showingWholeCurve = false;
    bool fixedViewPositions = false;
    bool hasHiddenCurve = false;
    bool hasVolumeData = false;
    // The selected curve is the main curve of a kind that may not be deleted.
    bool selectedCurveUndeletable = false;
    // The first curve's description of each pane, pane 0 first.
    std::vector<std::string> paneDescriptions;
};

// Builds the menu with its check marks and greying; the caller owns it.
wxMenu* MakeChartContextMenu(ChartContextMenu which, const ChartMenuFacts& facts);
