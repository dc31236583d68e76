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

// The menu's items; the caller owns it. Whether each command is available and
// checked is not the menu's business: the chart answers its commands for the
// menu bar, the toolbars and this menu alike (charts/chart_command_enabling.h),
// asked as the menu opens. `paneDescriptions` (the first curve's description of
// each pane, pane 0 first) make the Delete Indicator items.
wxMenu* MakeChartContextMenu(ChartContextMenu which, const std::vector<std::string>& paneDescriptions);
