#pragma once
// Small global operations of the chart code that other subsystems call.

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
// After a market-breadth run: its curves on every chart are made again.
void ReCreateMarketCurvesOnCharts(bool highsLows);
// From now on every finished market-breadth run remakes its curves on the
// charts (on the window thread); `watch` false ends that.
void RemakeMarketCurvesAfterEachRun(bool watch);
