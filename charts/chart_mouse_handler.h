#pragma once
// What the mouse does in a chart: selecting a curve, a text annotation, a pane or
// the key; dragging the key, an annotation, the border between the main chart and
// the panes, and a zoom band; drawing a line or a free-hand curve; placing text;
// the cross wire. Rubber bands, wires and highlights are overlay state that the
// window draws over its cached chart. Plain class: tests drive it without a display.

#include <memory>

#include "charts/canvas.h"
#include "charts/chart_menus.h"
#include "charts/chart_series.h"
#include "charts/cross_wire_cursor.h"
#include "charts/curve_tip_window.h"

class CKelvaneView;
class CPDCurve;

class ChartMouseHandler {
public:
    // A curve hit within this many pixels; panes and price bars take 10.
    static constexpr int kCurveTolerance = 8;
    static constexpr int kBarTolerance = 10;
    // A move of more than this in x or y is a drag, not a click.
    static constexpr int kDragThreshold = 3;
    // A press this close to the main plot's bottom edge drags the split.
    static constexpr int kSplitReach = 16;
    static constexpr int kFreehandCapacity = 2000;

    explicit ChartMouseHandler(CKelvaneView& view);
    ~ChartMouseHandler();
    ChartMouseHandler(const ChartMouseHandler&) = delete;
    ChartMouseHandler& operator=(const ChartMouseHandler&) = delete;

    void OnLButtonDown(ChartPoint p);
    // `withButtonOrKey`: a mouse button or a modifier key is down (the wire goes).
    void OnMouseMove(ChartPoint p, bool withButtonOrKey);
    void OnLButtonUp(ChartPoint p);
    void OnLButtonDblClk(ChartPoint p);
    // Selects what lies under the point, as the right-click menu needs.
    void OnRButtonDown(ChartPoint p);
    // Takes a curve tip away (before a press, the wheel or a key).
    void HideCurveTip();
    // The wheel zoomed while the left button was down: the drag zooms no more.
    void OnWheelWhileDragging();
    // A zoom band is being dragged (the wheel is then ignored).
    bool IsZoomDragging() const { return m_zoomDrag; }
    // The pointer left the window: the wire goes.
    void OnMouseLeave();
    // Another window took the mouse in the middle of a drag: the drag ends unapplied.
    void OnCaptureLost();
    // The window holds the mouse only while the left button is down.
    bool WantsCapture() const { return m_buttonDown; }
    // Over the split border, where a press drags the main chart's height.
    bool IsOverSplit(ChartPoint p) const;

    // The menu for the present selection; a copied curve equal to one of the
    // chart's curves is discarded (it would be pasted back where it came from).
    ChartContextMenu ChooseContextMenu();

    // Index of the main-chart curve under the point (the last one hit), or -1.
    int HitTestCurve(ChartPoint p, CPDCurve** hit) const;

    // Modes the commands enter; each lasts one drag or click.
    void SetDrawLineMode();
    void SetDrawCurveMode();
    void SetAddTextMode();
    bool IsDrawLineMode() const { return m_drawLineMode; }
    bool IsDrawCurveMode() const { return m_drawCurveMode; }
    bool IsAddTextMode() const { return m_addTextMode; }
    void EndDrawModes();
    void SetCrossWire(bool on);
    bool IsCrossWireOn() const { return m_crossWireOn; }
    const CCrossWireCursor& GetCrossWire() const { return m_crossWire; }
    // Takes the wire off the screen (before a menu, a dialog or a deletion).
    void EraseCrossWire();

    // Selections: index + 1, 0 for none (curve 1 is the main curve).
    int GetSelectedCurve() const { return m_selectedCurve; }
    int GetSelectedAnnotation() const { return m_selectedAnnotation; }
    int GetSelectedPane() const { return m_selectedPane; }
    bool IsLegendSelected() const { return m_legendSelected; }
    void SelectCurve(int index);
    void SelectAnnotation(int index);
    void ClearCurveSelection() { m_selectedCurve = 0; }
    void ClearAnnotationSelection() { m_selectedAnnotation = 0; }
    void ClearPaneSelection() { m_selectedPane = 0; }
    void ClearLegendSelection() { m_legendSelected = false; }
    void ClearSelections();
    // The last press of a button, where a menu's dialog opens.
    ChartPoint GetClickPoint() const { return m_clickPoint; }
    bool IsPastePending() const { return m_pastePending; }
    void SetPastePending(bool pending) { m_pastePending = pending; }
    // The view is activated or deactivated: selections and the free-hand curve go.
    void OnActivate();

    // Rubber line, zoom band, the curve being drawn, the key's drag frame,
    // highlights of what is selected, and the wire, over the cached chart.
    void DrawOverlays(Canvas& canvas) const;

private:
    void ShowCurveStatus(const CPDCurve& curve) const;
    // A left click selects a curve (naming it in the status bar) and a text
    // under the point; a right click one of them, the curve first.
    enum class ClickButton { Left, Right };
    void SelectAt(ChartPoint p, ClickButton button);
    void SelectPaneAt(ChartPoint p);
    bool PaneSelectionBlocked() const;
    void UpdateCrossWire(ChartPoint p, bool withButtonOrKey);
    // Shows the tip of the curve under the point; true while a tip shows or waits to show.
    bool ShowCurveTipAt(ChartPoint p);
    CPDCurve* CurveForTip(ChartPoint p) const;
    void DragAnnotation(ChartPoint p);
    void DragSplit(ChartPoint p);
    void AddFreehandPoint(ChartPoint p);
    void FinishDrag(ChartPoint p);
    void FinishLine(ChartPoint p);
    void FinishSplit();
    void Zoom(ChartPoint p);
    void FinishLegendAndAnnotationDrags();
    void ResetAfterRelease();
    bool ZoomAllowed() const;
    bool InPlotX(int x) const;
    bool IsMainPointAndFigure() const;
    bool HitCurveChain(
        const CPDCurve& head, const ChartSeries& series, ChartPoint p, int date, bool* exact) const;
    CCrossWireCursor::Area WireArea() const;
    ChartColour OverlayColour() const;
    void MarkModified() const;
    void Repaint() const;

    CKelvaneView& m_view;
    bool m_buttonDown = false;
    bool m_pressInPlotX = false;
    ChartPoint m_pressPoint;
    ChartPoint m_lastMousePoint;
    ChartPoint m_clickPoint;
    bool m_doubleClicked = false;
    bool m_drawLineMode = false;
    bool m_rubberLineShown = false;
    bool m_drawCurveMode = false;
    PDCurvePtr m_drawnCurve;
    bool m_addTextMode = false;
    int m_selectedCurve = 0;
    int m_selectedAnnotation = 0;
    int m_selectedPane = 0;
    bool m_legendSelected = false;
    int m_legendDragState = 0; // 0 none, 1 pressed on it, 2 being dragged
    int m_draggedAnnotation = 0;
    ChartPoint m_dragOffset;
    bool m_annotationMoved = false;
    bool m_splitDrag = false;
    bool m_zoomDrag = false;
    bool m_wheelScrolled = false;
    bool m_pastePending = false;
    bool m_crossWireOn = false;
    CCrossWireCursor m_crossWire;
    std::unique_ptr<CurveTipWindow> m_tip;
    ChartPoint m_lastTipPoint { -1, -1 };
};
