#pragma once
// The chart view's indicator commands: each opens the indicator's parameter
// dialog with the stored settings, lets it preview on the chart, and then
// keeps the indicator and stores the settings (OK) or takes the previews away
// (Cancel). The quick commands draw with the stored settings at once.

#include <functional>
#include <vector>

#include "charts/indicator_dlg_model.h"

class CKelvaneView;
class CPDCurve;

// Runs a parameter dialog modally; true for OK. The program's runner shows the
// wx dialog; tests put their own in its place (null puts the dialog back).
using IndicatorDlgRunner = std::function<bool(IndicatorDlgModel& model)>;
void SetIndicatorDlgRunner(IndicatorDlgRunner runner);
// Runs the dialog over the chart (null: over the main window); true for OK.
bool RunIndicatorDialog(CKelvaneView* view, IndicatorDlgModel& model);

// The dialog command of an indicator; false for an id that is none.
bool RunIndicatorCommand(CKelvaneView& view, int commandId);
// The quick command "using the current settings"; false for an id that is none.
bool RunQuickIndicatorCommand(CKelvaneView& view, int commandId);
// Every id the two functions above answer.
const std::vector<int>& IndicatorCommandIds();

// The pane-indicator rule of every preview: the first call (or one for a
// separate chart) creates, later ones update the pane in place. A pane a
// preview made goes before a separate chart opens.
// `make` makes the curve from the main curve; the view takes it.
using PaneCurveMaker = std::function<CPDCurve*(const CPDCurve& main)>;
int ApplyPaneIndicator(CKelvaneView* view, const PaneCurveMaker& make, bool separate, int* paneIndex);

// The dialog of an indicator, laid out for the view's chart (null: no chart).
IndicatorDlgLayout IndicatorLayout(IndicatorId id, const CKelvaneView* view);
