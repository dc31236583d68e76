#pragma once
// The market indicators: curves of the whole database (advance/decline,
// McClellan, breadth thrust, new highs and lows, the all-database average)
// that the price-data library computes on threads of its own. A command asks
// for the colour and "Separate chart" (or takes the stored colour), waits for
// the library's calculation with a progress window, and shows the curve in a
// new pane of the chart or in a chart of its own.

#include <vector>

class CKelvaneView;

// Runs the command `id` (the dialog or the quick id) for `view`, or without a
// chart (null: the curve opens in a new chart). `useCurrentSettings` skips the
// dialog. False when `id` is no market-indicator command.
bool RunMarketBreadthCommand(CKelvaneView* view, int id, bool useCurrentSettings);
// True when a curve was shown.
bool ChartMarketIndicator(CKelvaneView* view, int id, bool useCurrentSettings);
// The dialog ids and the quick ids.
const std::vector<int>& MarketBreadthCommandIds();
