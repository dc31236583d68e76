#pragma once
// Small global operations of the chart code that other subsystems call.

#include <string>
#include <vector>

// Clears the first entry of the displayed-chart list whose key is the code
// (a security deleted from the database is not reopened at the next start).
void ForgetDisplayedChart(const char* code);
// True while the main frame runs a download and update.
bool IsDataUpdateInProgress();
// Redraws every open chart (after the price drawing type changed).
void UpdateAllChartViews();
// After the price database changed: every chart of the database takes the new
// prices (file charts stay as they are).
void RefreshChartsAfterDataUpdate();
// After another database was loaded in place of the one the charts were drawn
// from: the price charts of securities it does not hold are closed, since they
// cannot be drawn from it (RefreshChartsAfterDataUpdate would keep their old
// prices). The codes of the charts closed.
std::vector<std::string> CloseChartsMissingFromDatabase();
// After a market-breadth run: its curves on every chart are made again.
void ReCreateMarketCurvesOnCharts(bool highsLows);
// From now on every finished market-breadth run remakes its curves on the
// charts (on the window thread); `watch` false ends that.
void RemakeMarketCurvesAfterEachRun(bool watch);
