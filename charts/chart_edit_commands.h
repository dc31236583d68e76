#pragma once
// The commands that act on what the mouse selected in a chart: deleting, hiding,
// recolouring and copying curves, pasting a copied curve, showing hidden curves,
// deleting and editing text annotations, adding text, detaching a pane into a
// chart of its own, and the chart's background colour. Every change the chart
// file keeps marks the document modified.

#include <string>
#include <utility>
#include <vector>

#include "charts/canvas.h"

class CKelvaneView;
class CPDCurve;

class ChartEditCommands {
public:
    explicit ChartEditCommands(CKelvaneView& view);

    // The chart window's commands for these (menu bar and right-click menus), on the view.
    void BindCommands();

    // Removes a main-chart curve; the main curve (index 0) only with `allowMain`.
    bool DeleteCurve(int index, bool allowMain);
    // The Delete key and Edit Delete: the selected curve (never the main one),
    // else the annotation, else the pane, else (key only) the legend. From the
    // menu, with nothing selected, the status bar asks for a selection.
    void DeleteSelection(bool fromMenu);
    // The curve menu's Delete: the main curve only when its kind may go.
    void DeleteSelectedCurve();
    void HideSelectedCurve();
    void RecolourSelectedCurve(ChartColour colour);

    // The hidden curves in document order, with their list texts.
    std::vector<std::pair<std::string, int>> HiddenCurves() const;
    // Shows the given document curves again.
    void ShowCurves(const std::vector<int>& indexes);
    // One hidden curve is shown at once; several are offered in a list.
    void ShowHiddenCurves();

    bool CopySelectedCurve();
    bool PasteCopiedCurve();
    // A copy of the selected curve in a chart window of its own.
    void OpenSelectedCurveInSeparateChart();
    // The selected pane's curves in a new chart window; the pane stays.
    void DetachSelectedPane();

    void DeleteSelectedAnnotation();
    // Edits the selected annotation in the add-text dialog; Cancel puts it back.
    void ModifySelectedAnnotation();
    // A new annotation at the point through the add-text dialog.
    void AddTextAt(ChartPoint p);

    void SetBackgroundColour(ChartColour colour);

    // The price curve as bars, candlesticks or a line, for every chart.
    static void SetPriceCurveDrawType(int type);

private:
    CPDCurve* SelectedCurve() const;
    void ChooseBackgroundColour();
    void ChooseSelectedCurveColour();

    CKelvaneView& m_view;
};
