#pragma once
// Whether a chart command can act on a chart: the one rule that the chart's
// menu bar, its right-click menus and the main window's toolbar buttons follow
// while the chart is active.

#include <vector>

class CKelvaneView;

// The commands whose state the view answers: its display switches, tools,
// indicators, drawing and report commands. The selection commands (Edit
// Delete, Hide, Show Hidden Curves, Get Latest Data), the price-drawing
// switches and the window commands answer on their own; the main window's
// tools (calculator, notepad, preferences...) answer in the main window.
const std::vector<int>& ChartCommandIds();
// Commands without a rule of their own are always available.
bool IsChartCommandEnabled(const CKelvaneView& view, int commandId);
