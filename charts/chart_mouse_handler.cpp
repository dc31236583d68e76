/*
 * Turns mouse events in a chart into selections, drags, zooms and drawn curves. A left press
 * records what lies under the pointer and where, moves update the drag that the press or a draw
 * mode started, and the release applies the result and then clears the drag state. Losing the
 * mouse capture clears the same state without that final step. While no press is active, moves
 * feed the curve tip and the cross wire instead, and the tip takes precedence. What shows during a
 * drag lives in members that DrawOverlays reads, so the handlers change state first and then ask
 * the view to refresh.
 */
#include "charts/chart_mouse_handler.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "charts/chart_notices.h"
#include "charts/chart_overlays.h"
#include "charts/chart_pane_list.h"
#include "charts/chart_status_text.h"
#include "charts/chart_window.h"
#include "charts/curve_clipboard.h"
#include "charts/curve_painter.h"
#include "charts/date_range_dlg.h"
#include "charts/kelvane_view.h"
#include "charts/segment_hit.h"
#include "foundation/registry_helpers.h"
#include "shell/preferences_dlg.h"
#include "shell/settings_table.h"

namespace {
// The zoom band and the rubber line pass over the whole client height.
constexpr int kBelowClient = 1;
// Kept above the split and below it while dragging it.
constexpr int kSplitTopLimit = 80;
constexpr int kSplitBottomRoom = 60;
// Replaces the overlay colour for a selected curve that already has that colour, which would
// otherwise show no highlight.
constexpr ChartColour kSecondHighlight = 0x00FFFF;

// These types are hit-tested as one line through their first two points, extended across the plot,
// rather than segment by segment.
bool IsStraightLine(int type)
{
    return type == PDCT_LEAST_SQUARES || type == PDCT_HORIZONTAL_LINE || type == PDCT_DRAWN_LINE
        || type == PDCT_STOP_LOSS_LINE || type == PDCT_VERTICAL_LINE;
}

// The comparison is strict and either axis suffices: with a threshold of 3, a move of 3 pixels is
// still a click and one of 4 is a drag.
bool Moved(ChartPoint a, ChartPoint b, int threshold)
{
    return std::abs(a.x - b.x) > threshold || std::abs(a.y - b.y) > threshold;
}
} // namespace

// Keeps a reference to the view, so the view must outlive this handler.
ChartMouseHandler::ChartMouseHandler(CKelvaneView& view)
    : m_view(view)
{
}

ChartMouseHandler::~ChartMouseHandler() = default;

// Both edges count as inside: with a left edge of 50 and a width of 600, x from 50 to 650 is
// accepted.
bool ChartMouseHandler::InPlotX(int x) const
{
    const ChartScaling& s = m_view.GetScaling();
    return x >= s.m_plotLeft && x <= s.m_plotLeft + s.m_plotWidth;
}

bool ChartMouseHandler::IsMainPointAndFigure() const
{
    return m_view.GetMainCurveType() == PDCT_POINT_AND_FIGURE;
}

// There is a split to drag only when at least one pane exists. The draw and text modes come first,
// so a press near the border starts their work instead. The reach is strict: 15 pixels above or
// below the plot's bottom still counts, 16 does not.
bool ChartMouseHandler::IsOverSplit(ChartPoint p) const
{
    if (m_view.GetPaneList().GetCount() == 0 || m_drawLineMode || m_drawCurveMode || m_addTextMode)
        return false;
    const ChartScaling& s = m_view.GetScaling();
    return InPlotX(p.x) && std::abs(p.y - s.PlotBottom()) < kSplitReach;
}

ChartColour ChartMouseHandler::OverlayColour() const
{
    return InvertedColour(m_view.GetBackgroundColour());
}

void ChartMouseHandler::MarkModified() const
{
    if (CKelvaneDoc* doc = m_view.GetDocument())
        doc->Modify(true);
}

// Refreshes the overlays only. Steps that change the chart itself, such as an added curve or a
// moved split, need m_view.Invalidate().
void ChartMouseHandler::Repaint() const
{
    m_view.RefreshOverlays();
}

// The right margin mirrors the left one: with a client width of 800 and a plot starting at 50, the
// wire's area ends at 750.
CCrossWireCursor::Area ChartMouseHandler::WireArea() const
{
    const ChartScaling& s = m_view.GetScaling();
    const wxSize client = m_view.GetClientSize();
    CCrossWireCursor::Area area;
    area.left = s.m_plotLeft;
    area.right = client.x - s.m_plotLeft;
    area.top = ChartScaling::kTopMargin;
    area.bottom = m_view.GetChartsBottom();
    return area;
}

// Switching the wire on draws nothing yet; it appears with the next mouse move that shows no tip.
// Switching it off erases it at once.
void ChartMouseHandler::SetCrossWire(bool on)
{
    m_crossWireOn = on;
    if (!on)
        EraseCrossWire();
}

void ChartMouseHandler::EraseCrossWire()
{
    if (m_crossWire.Erase())
        Repaint();
}

// The line, curve and text modes exclude each other, so each setter clears the other two flags.
void ChartMouseHandler::SetDrawLineMode()
{
    m_drawLineMode = true;
    m_drawCurveMode = false;
    m_addTextMode = false;
    GetChartNotices().StatusMessage("Press and hold down left mouse button and drag it to define the line");
}

void ChartMouseHandler::SetDrawCurveMode()
{
    m_drawCurveMode = true;
    m_drawLineMode = false;
    m_addTextMode = false;
    GetChartNotices().StatusMessage("Press and hold down left mouse button and move it to define the curve");
}

void ChartMouseHandler::SetAddTextMode()
{
    m_addTextMode = true;
    m_drawLineMode = false;
    m_drawCurveMode = false;
    m_drawnCurve.reset();
    GetChartNotices().StatusMessage("Indicate text position (top left corner)");
}

// Leaves the text mode and a partly drawn curve as they are.
void ChartMouseHandler::EndDrawModes()
{
    m_drawLineMode = false;
    m_drawCurveMode = false;
}

// Stores index + 1, so index 0 becomes 1 and -1 means no selection. Other kinds of selection are
// kept.
void ChartMouseHandler::SelectCurve(int index)
{
    m_selectedCurve = index + 1;
    Repaint();
}

void ChartMouseHandler::SelectAnnotation(int index)
{
    m_selectedAnnotation = index + 1;
    Repaint();
}

void ChartMouseHandler::ClearSelections()
{
    m_selectedCurve = 0;
    m_selectedAnnotation = 0;
    m_selectedPane = 0;
    m_legendSelected = false;
    Repaint();
}

// The line and text modes survive activation; the free-hand mode ends together with its curve.
void ChartMouseHandler::OnActivate()
{
    ClearSelections();
    m_drawCurveMode = false;
    m_drawnCurve.reset();
}

void ChartMouseHandler::OnLButtonDown(ChartPoint p)
{
    // Returning before m_buttonDown is set means that WantsCapture() stays false for a press the
    // busy view ignores.
    if (m_view.IsBusy())
        return;
    // A dismissed Paste menu keeps the copy: it lives until it is pasted.
    m_pastePending = false;
    // The wire and the tip stay off while a button is down.
    m_crossWire.Erase();
    HideCurveTip();
    m_doubleClicked = false;
    m_legendSelected = false;
    m_zoomDrag = false;
    m_wheelScrolled = false;
    if (m_addTextMode) {
        // The dialog opens once this press is over; the window must not hold the mouse then.
        m_addTextMode = false;
        m_clickPoint = p;
        m_view.RequestAddText(p);
        return;
    }
    // WantsCapture() answers true from here until the release or a lost capture.
    m_buttonDown = true;
    m_selectedCurve = 0;
    m_selectedAnnotation = 0;
    m_annotationMoved = false;
    if (CKelvaneDoc* doc = m_view.GetDocument()) {
        const int hit = ::HitTestTextAnnotation(m_view.GetAnnotations(), p);
        if (hit >= 0) {
            m_draggedAnnotation = hit + 1;
            const ChartPoint at = doc->GetTextAnnotation(hit)->GetPosition();
            // Remembers where inside the text it was grabbed, so that it doesn't jump to the
            // pointer. A press at (120, 80) on a text at (100, 70) gives (20, 10); a move to (150,
            // 90) then puts the text at (130, 80).
            m_dragOffset = { p.x - at.x, p.y - at.y };
        }
    }
    // The press point stays as the drag's origin, the last point follows the moves, and the click
    // point is compared with the release to recognise a click in place.
    m_pressPoint = m_lastMousePoint = m_clickPoint = p;
    // Decides how the rest of the press is handled: when false, moves act as plain hovering and
    // the release neither selects nor finishes a drag.
    m_pressInPlotX = InPlotX(p.x);
    CChartLegend& legend = m_view.GetLegend();
    if (m_view.GetShowKey() && legend.HitTest(p.x, p.y)) {
        const ChartPoint at = legend.GetPosition();
        legend.SetDragOffset(p.x - at.x, p.y - at.y);
        // State 1 is a press without movement. The first move raises it to 2, and only state 2
        // stores a new position at the release.
        m_legendDragState = 1;
    }
    if (m_drawCurveMode) {
        // This handler owns the curve until the release passes it to the document.
        m_drawnCurve.reset(AllocateCPDCurve());
        m_drawnCurve->SetColour(static_cast<uint32_t>(thePreferences.GetManuallyDrawnCurveColour()), false);
        m_drawnCurve->PreAllocate(kFreehandCapacity);
        m_drawnCurve->SetName("User Drawn Curve");
        m_drawnCurve->SetDescription("Manually drawn curve");
        m_drawnCurve->SetCurveType(PDCT_FREEHAND);
        m_crossWire.Erase();
    }
    m_splitDrag = IsOverSplit(p);
    // Kept so that a click on the selected pane deselects it. With pane 0 selected the old value
    // is 1; a press on pane 0 gives 0 + 1, which matches, and the selection stays 0.
    const int wasSelected = m_selectedPane;
    m_selectedPane = 0;
    // Must follow the hit tests for texts and the key above, because PaneSelectionBlocked() reads
    // the drag state they set.
    if (m_view.GetPaneList().GetCount() > 0 && !m_drawLineMode && !m_drawCurveMode
        && !PaneSelectionBlocked()) {
        const int pane = m_view.GetPaneList().HitTestPane(p);
        if (pane >= 0 && pane + 1 != wasSelected)
            m_selectedPane = pane + 1; // pending: shown at the release
    }
    Repaint();
}

// A left press has already cleared the selections, so there the text and key drags decide. A right
// press calls this after SelectAt, so there the curve or text just selected decides.
bool ChartMouseHandler::PaneSelectionBlocked() const
{
    return m_selectedAnnotation || m_draggedAnnotation || m_legendDragState || m_selectedCurve
        || m_addTextMode;
}

void ChartMouseHandler::OnMouseMove(ChartPoint p, bool withButtonOrKey)
{
    // Plain hovering comes here because each completed release clears m_pressInPlotX. After a
    // double click the flag keeps the moves here until the next left press, so no drag can start.
    if (!m_pressInPlotX || m_doubleClicked) {
        const bool tip = ShowCurveTipAt(p);
        if (tip)
            EraseCrossWire();
        else if (m_crossWireOn)
            UpdateCrossWire(p, withButtonOrKey);
        return;
    }
    if (m_drawLineMode) {
        const ChartScaling& s = m_view.GetScaling();
        // The line's start must have a value inside the displayed range. FinishLine relies on
        // this, as it clips only the line's end.
        const double v = s.YToValue(m_pressPoint.y);
        if (v < s.m_valueMin || v > s.m_valueMax) {
            m_drawLineMode = false;
            m_rubberLineShown = false;
        } else {
            m_rubberLineShown = true;
        }
        Repaint();
    } else if (m_legendDragState && m_buttonDown && m_view.GetShowKey()) {
        CChartLegend& legend = m_view.GetLegend();
        // Runs once per drag, on the first move; from then on DrawOverlays draws the key's frame.
        if (m_legendDragState == 1) {
            legend.BeginDrag();
            m_legendDragState = 2;
            m_view.Invalidate();
        }
        const wxSize client = m_view.GetClientSize();
        legend.DragTo(p, ChartRect { 0, 0, client.x, client.y });
        Repaint();
    } else if (m_draggedAnnotation && m_buttonDown) {
        DragAnnotation(p);
    } else if (m_splitDrag && m_buttonDown) {
        DragSplit(p);
    } else if (m_buttonDown && ZoomAllowed()) {
        // Once set, the band stays even if the pointer returns. After a press at x = 200, 203
        // starts nothing, 204 starts the band, and going back to 201 keeps it. Vertical movement
        // doesn't count.
        m_zoomDrag = m_zoomDrag || std::abs(p.x - m_pressPoint.x) > kDragThreshold;
        Repaint();
    }
    if (m_drawCurveMode && m_drawnCurve)
        AddFreehandPoint(p);
    // DrawOverlays ends the rubber line and the zoom band at this point.
    m_lastMousePoint = p;
}

void ChartMouseHandler::UpdateCrossWire(ChartPoint p, bool withButtonOrKey)
{
    if (withButtonOrKey || m_drawLineMode || m_buttonDown) {
        EraseCrossWire();
        return;
    }
    if (m_crossWire.MoveTo(p, WireArea()))
        Repaint();
}

// Main-chart curves are tried first, but not while a curve or text is selected or a line is being
// drawn. The panes' curves are tried whenever that gives nothing.
CPDCurve* ChartMouseHandler::CurveForTip(ChartPoint p) const
{
    CPDCurve* hit = nullptr;
    if (!m_selectedCurve && !m_selectedAnnotation && !m_drawLineMode)
        HitTestCurve(p, &hit);
    if (!hit)
        m_view.GetPaneList().HitTestCurves(p, nullptr, &hit);
    return hit;
}

bool ChartMouseHandler::ShowCurveTipAt(ChartPoint p)
{
    const ChartScaling& s = m_view.GetScaling();
    if (!m_view.GetShowCurveTips() || !InPlotX(p.x) || s.m_thumbTracking || p.x < 0 || p.y < 0) {
        HideCurveTip();
        return false;
    }
    // Made on first need, once the view has a chart window. Without one there is no tip and the
    // function returns false, which leaves the way open for the cross wire. The callback answers
    // false while the wire is on and drawn.
    if (!m_tip && m_view.GetChartWindow())
        m_tip = MakeCurveTipWindow(
            m_view.GetChartWindow(), [this] { return !(m_crossWireOn && m_crossWire.IsDrawn()); });
    if (!m_tip)
        return false;
    // A small move keeps the tip that shows or waits to show, and keeps the wire off for it.
    const bool moved = p.x != m_lastTipPoint.x && p.y != m_lastTipPoint.y;
    if (!moved && m_tip->IsActive())
        return true;
    m_lastTipPoint = p;
    // A point-and-figure box tells its column and box.
    std::vector<std::string> lines = m_view.PointAndFigureTipAt(p);
    if (lines.empty()) {
        CKelvaneDoc* doc = m_view.GetDocument();
        const CPDCurve* curve = doc && m_view.GetMainCurve() ? CurveForTip(p) : nullptr;
        if (curve)
            lines = CurveTipLines(*curve, s.XToDate(p.x), doc->GetSeries(), s.m_startDate, s.m_endDate,
                m_view.GetAppearance().m_userDateFormat);
    }
    // Off every curve the tip of the last one goes, and the wire may come back.
    if (lines.empty()) {
        HideCurveTip();
        return false;
    }
    m_tip->Show(lines, p, m_view.GetClientSize().x);
    return true;
}

void ChartMouseHandler::HideCurveTip()
{
    if (m_tip)
        m_tip->Hide();
}

void ChartMouseHandler::OnMouseLeave()
{
    HideCurveTip();
    EraseCrossWire();
}

// Drags of the key or a text are not tested here; OnMouseMove and FinishDrag rule them out
// themselves.
bool ChartMouseHandler::ZoomAllowed() const
{
    return !m_addTextMode && !IsMainPointAndFigure() && !m_wheelScrolled && !m_splitDrag && !m_drawCurveMode
        && !m_drawLineMode;
}

void ChartMouseHandler::DragAnnotation(ChartPoint p)
{
    CKelvaneDoc* doc = m_view.GetDocument();
    CChartTextAnnotation* a = doc ? doc->GetTextAnnotation(m_draggedAnnotation - 1) : nullptr;
    if (!a)
        return;
    // Deselects the text so that no highlight is drawn over it while it moves.
    m_selectedAnnotation = 0;
    a->SetPosition({ p.x - m_dragOffset.x, p.y - m_dragOffset.y });
    // The position is already changed by now; the release uses this flag to mark the document
    // modified.
    m_annotationMoved = true;
    m_view.Invalidate();
}

void ChartMouseHandler::DragSplit(ChartPoint p)
{
    const int height = m_view.GetClientSize().y;
    // Positions beyond the limits are ignored rather than clamped, so the split stays at the last
    // accepted height. In a client 600 high, y from 81 to 539 is accepted.
    if (p.y > kSplitTopLimit && p.y < height - kSplitBottomRoom) {
        m_view.GetPaneList().SetFixedMainHeight(p.y - ChartScaling::kTopMargin);
        m_view.Invalidate();
    }
}

void ChartMouseHandler::AddFreehandPoint(ChartPoint p)
{
    if (!m_view.IsPointInMainPlot(p))
        return;
    const ChartScaling& s = m_view.GetScaling();
    const int date = s.XToDate(p.x);
    // Points drawn leftwards would put the dates out of order, which every look-up relies on.
    const int n = m_drawnCurve->Size();
    // An equal date passes, so a vertical stroke can add several points on one date.
    if (n > 0 && date < m_drawnCurve->GetDateInt(n - 1))
        return;
    m_drawnCurve->AddPoint(date, s.YToValue(p.y));
    Repaint();
}

void ChartMouseHandler::OnLButtonUp(ChartPoint p)
{
    if (m_view.IsBusy())
        return;
    m_buttonDown = false;
    m_legendSelected = false;
    // Pane and key selection need the exact press point, while curves and texts allow small
    // movement. Pressing at (200, 300) and releasing at (202, 300) can select a curve, but drops
    // the pending pane.
    const bool clickInPlace = p == m_clickPoint;
    if (!clickInPlace)
        m_selectedPane = 0;
    if (m_drawCurveMode && m_drawnCurve) {
        CKelvaneDoc* doc = m_view.GetDocument();
        // An index of 0 or more means the document has taken the curve, so ownership is released
        // only then. After a refusal the reset below deletes it.
        if (doc && doc->AddCurve(m_drawnCurve.get()) >= 0) {
            m_drawnCurve.release();
            MarkModified();
            m_view.Invalidate();
        }
        m_drawnCurve.reset();
    }
    const int height = m_view.GetClientSize().y;
    // A zoom drag may end below the window and still counts; other releases down there are
    // ignored.
    if (!m_doubleClicked && (p.y <= height + kBelowClient || m_zoomDrag) && m_pressInPlotX) {
        if (Moved(p, m_pressPoint, kDragThreshold))
            FinishDrag(p);
        else if (clickInPlace && m_view.GetShowKey() && m_view.GetLegend().HitTest(p.x, p.y))
            m_legendSelected = true;
        else
            SelectAt(p, ClickButton::Left);
    }
    // Sends the moves after this release back to the tip and cross wire branch of OnMouseMove.
    m_pressInPlotX = false;
    // Clears a draw mode's hint, but leaves the name that SelectAt has just shown for a selected
    // curve.
    if (!m_selectedCurve)
        GetChartNotices().StatusMessage("");
    m_drawLineMode = false;
    m_rubberLineShown = false;
    // Must run before ResetAfterRelease, which clears the key and text drag state it reads.
    FinishLegendAndAnnotationDrags();
    ResetAfterRelease();
    Repaint();
}

// A line takes precedence over the split, and the split over a zoom. Drags of the key or a text do
// nothing here, as FinishLegendAndAnnotationDrags completes them.
void ChartMouseHandler::FinishDrag(ChartPoint p)
{
    if (m_drawLineMode) {
        FinishLine(p);
    } else if (m_splitDrag) {
        FinishSplit();
    } else if (m_legendDragState == 0 && !m_draggedAnnotation && !m_addTextMode && !m_drawCurveMode
        && !IsMainPointAndFigure()) {
        Zoom(p);
    }
}

void ChartMouseHandler::FinishLine(ChartPoint p)
{
    CKelvaneDoc* doc = m_view.GetDocument();
    const ChartScaling& s = m_view.GetScaling();
    if (!doc)
        return;
    const double d1 = s.XToDate(m_pressPoint.x), v1 = s.YToValue(m_pressPoint.y);
    double d2 = s.XToDate(p.x), v2 = s.YToValue(p.y);
    if (m_view.GetMainCurve()) {
        // The end is brought back to each edge it lies beyond, where the line crosses it.
        const double lo = s.m_valueMin, hi = s.m_valueMax;
        const double start = s.m_startDate, end = s.m_endDate;
        // Each row holds an edge's two end points as date, value, date, value, in the order right,
        // left, bottom, top. The cases in `beyond` must keep the same order.
        const double edges[4][4] = {
            { end, lo, end, hi },
            { start, lo, start, hi },
            { start, lo, end, lo },
            { start, hi, end, hi },
        };
        // Captures by reference, so each edge is tested against the end as already shortened by
        // the edges before it.
        const auto beyond = [&](int edge) {
            return edge == 0 ? d2 > end : edge == 1 ? d2 < start : edge == 2 ? v2 < lo : v2 > hi;
        };
        for (int edge = 0; edge < 4; ++edge) {
            const double* e = edges[edge];
            double x = 0, y = 0;
            // With dates 0 to 100 and values 10 to 20 shown, a line from (50, 15) to (150, 17) is
            // beyond the right edge and is cut to (100, 16). With any result but 4 the end stays
            // as it is.
            if (beyond(edge) && IntersectLines2D(d1, v1, d2, v2, e[0], e[1], e[2], e[3], &x, &y) == 4) {
                d2 = x;
                v2 = y;
            }
        }
    }
    CPDCurve* line = AllocateCPDCurveLine(static_cast<uint32_t>(thePreferences.GetManuallyDrawnLineColour()),
        0, static_cast<int>(d1), v1, static_cast<int>(d2), v2);
    // The line belongs to the document once AddCurve returns 0 or more; otherwise it is deleted
    // here.
    if (line && doc->AddCurve(line) >= 0) {
        MarkModified();
        m_view.Invalidate();
    } else {
        CPDCurve::DeletePDCurve(line);
    }
    m_selectedCurve = m_selectedAnnotation = m_selectedPane = 0;
    m_legendSelected = false;
}

void ChartMouseHandler::FinishSplit()
{
    m_splitDrag = false;
    const int main = m_view.GetPaneList().GetFixedMainHeight();
    const int room = m_view.GetClientSize().y - ChartScaling::kTopMargin;
    if (main <= 0 || room <= 0)
        return;
    // Stored as a share of the height below the top margin, so it can apply to other window sizes:
    // 300 of 600 pixels gives 0.5. A share that fails the check isn't saved.
    const double proportion = static_cast<double>(main) / room;
    if (ChartScaling::IsValidMainChartProportion(proportion))
        SetRegValueFloat(
            HKEY_CURRENT_USER, kKelvaneSettingsKey, "MainChartProportion", static_cast<float>(proportion));
}

void ChartMouseHandler::Zoom(ChartPoint p)
{
    ChartScaling& s = m_view.GetScaling();
    const CPDCurve* main = m_view.GetMainCurve();
    if (!main || !m_zoomDrag)
        return;
    // Holds both ends within the dates now displayed, so a drag can only narrow the range. A
    // release to the right of the plot gives the present end date.
    const auto clampDate = [&](int x) { return std::clamp(s.XToDate(x), s.m_startDate, s.m_endDate); };
    int start = clampDate(m_pressPoint.x), end = clampDate(p.x);
    // A band within a single date has no range to show.
    if (start == end)
        return;
    // The dates are still in drag order here: a leftward drag passes the later one as start.
    // FitDisplayedRange receives pointers and may change both.
    FitDisplayedRange(*main, &start, &end);
    s.m_startDate = start;
    s.m_endDate = end;
    // Must follow the two assignments, as the value range is fitted to the dates they set.
    m_view.FitValueRangeToDisplayedDates();
    m_selectedCurve = m_selectedAnnotation = m_selectedPane = 0;
    m_legendSelected = false;
    m_view.OnDisplayedDatesChanged();
}

void ChartMouseHandler::SelectAt(ChartPoint p, ClickButton button)
{
    CPDCurve* curve = nullptr;
    const int index = HitTestCurve(p, &curve);
    if (index >= 0) {
        m_selectedCurve = index + 1;
        if (button == ClickButton::Left && curve)
            ShowCurveStatus(*curve);
    }
    // The right button's menu is for one thing: a curve under a text is that thing.
    const bool annotationToo = button == ClickButton::Left || !m_selectedCurve;
    const int annotation = annotationToo ? ::HitTestTextAnnotation(m_view.GetAnnotations(), p) : -1;
    if (annotation >= 0) {
        m_crossWire.Erase();
        m_selectedAnnotation = annotation + 1;
    }
    // A curve or text under the point displaces the pane that the press had marked.
    if (m_selectedPane && (m_selectedCurve || m_selectedAnnotation))
        m_selectedPane = 0;
    if (m_selectedPane)
        m_crossWire.Erase();
}

// Shows "name, description", and leaves the status bar alone if either is empty.
void ChartMouseHandler::ShowCurveStatus(const CPDCurve& curve) const
{
    if (curve.GetName()[0] == '\0' || curve.GetDescription()[0] == '\0')
        return;
    GetChartNotices().StatusMessage(std::string(curve.GetName()) + ", " + curve.GetDescription());
}

void ChartMouseHandler::FinishLegendAndAnnotationDrags()
{
    CChartLegend& legend = m_view.GetLegend();
    // A key that was pressed but not moved is still in state 1, so its click doesn't mark the
    // document modified.
    if (m_legendDragState == 2) {
        legend.EndDrag();
        const ChartPoint at = legend.GetPosition();
        m_view.SetLegendPosition(at.x, at.y);
        MarkModified();
        m_view.Invalidate();
    }
    if (m_draggedAnnotation && m_annotationMoved) {
        MarkModified();
        m_view.Invalidate();
    }
}

// Shared by the release and a lost capture. It ends the text and free-hand modes and deletes a
// curve the document hasn't taken; both callers clear the line mode themselves.
void ChartMouseHandler::ResetAfterRelease()
{
    m_draggedAnnotation = 0;
    m_dragOffset = {};
    m_legendDragState = 0;
    m_view.GetLegend().EndDrag();
    m_view.GetLegend().SetDragOffset(0, 0);
    m_splitDrag = false;
    m_zoomDrag = false;
    m_addTextMode = false;
    m_drawCurveMode = false;
    m_wheelScrolled = false;
    m_drawnCurve.reset();
}

void ChartMouseHandler::OnCaptureLost()
{
    // After a normal release the button flag is already false, so giving up the capture then
    // changes nothing.
    if (!m_buttonDown)
        return;
    m_buttonDown = false;
    m_pressInPlotX = false;
    m_drawLineMode = false;
    m_rubberLineShown = false;
    if (m_legendDragState == 2) {
        m_view.GetLegend().EndDrag();
        m_view.Invalidate();
    }
    m_splitDrag = false; // the height shown stays, unstored
    ResetAfterRelease();
    Repaint();
}

void ChartMouseHandler::OnLButtonDblClk(ChartPoint)
{
    // Keeps the release that follows from selecting or finishing a drag. The next left press
    // clears it.
    m_doubleClicked = true;
    if (!m_view.IsBusy())
        m_view.ZoomExtents();
}

void ChartMouseHandler::OnWheelWhileDragging()
{
    // Both flags are needed: clearing m_zoomDrag drops the present band, and m_wheelScrolled makes
    // ZoomAllowed() refuse a new one until the button is released.
    m_wheelScrolled = true;
    m_zoomDrag = false;
}

void ChartMouseHandler::OnRButtonDown(ChartPoint p)
{
    HideCurveTip();
    m_selectedPane = 0;
    m_selectedCurve = 0;
    m_selectedAnnotation = 0;
    m_legendSelected = false;
    if (m_view.GetShowKey() && m_view.GetLegend().HitTest(p.x, p.y))
        m_legendSelected = true;
    else
        SelectAt(p, ClickButton::Right);
    if (m_view.GetPaneList().GetCount() > 0 && !m_drawLineMode && !m_drawCurveMode && !PaneSelectionBlocked()
        && !m_legendSelected) {
        // Unlike a left press, a right press on a selected pane keeps it selected, since its menu
        // is about to act on it.
        const int pane = m_view.GetPaneList().HitTestPane(p);
        if (pane >= 0) {
            m_crossWire.Erase();
            m_selectedPane = pane + 1;
        }
    }
    m_clickPoint = p;
    Repaint();
}

ChartContextMenu ChartMouseHandler::ChooseContextMenu()
{
    CurveClipboard& clipboard = CurveClipboard::Get();
    if (const CPDCurve* held = clipboard.GetCurve()) {
        CKelvaneDoc* doc = m_view.GetDocument();
        for (int i = 0; doc && i < doc->GetCurveCount(); ++i)
            if (const CPDCurve* c = doc->GetCurve(i); c && *c == *held) {
                // The search stops here because the next comparison would read `held` after the
                // clipboard was cleared.
                clipboard.Clear();
                break;
            }
    }
    m_pastePending = false;
    if (m_selectedCurve)
        return ChartContextMenu::Curve;
    if (m_selectedAnnotation)
        return ChartContextMenu::Text;
    if (m_selectedPane)
        return ChartContextMenu::Pane;
    if (m_legendSelected)
        return ChartContextMenu::Key;
    if (clipboard.GetCurve()) {
        // Stays set until a left press or the next choice of a menu clears it, unless
        // SetPastePending changes it.
        m_pastePending = true;
        return ChartContextMenu::Paste;
    }
    return ChartContextMenu::General;
}

bool ChartMouseHandler::HitCurveChain(
    const CPDCurve& head, const ChartSeries& series, ChartPoint p, int date, bool* exact) const
{
    const ChartScaling& s = m_view.GetScaling();
    const ChartRect client = s.m_clientRect;
    const auto point = [&](double d, double v) {
        ChartPoint q;
        s.DateValueToPoint(d, v, &q);
        return q;
    };
    // A hit on any related curve counts as a hit on the head. `exact` is written only for price
    // bars, so the caller must initialise it.
    for (const CPDCurve* c = &head; c; c = c->GetRelatedCurve()) {
        if (c->Size() == 0)
            continue;
        // Uses the point on the pointer's date, or a near one when the curve has none there.
        int i = c->IndexFromIntDate(date);
        if (i < 0)
            i = c->NearIndexFromIntDate(date);
        // Price bars are tested as the stroke from low to high, not as a line through the closes.
        // The size checks cover high and low series shorter than the curve.
        if (c == series.MainCurve() && c->GetCurveType() == PDCT_PRICE && m_view.IsBarChart() && series.high
            && series.low && i < series.high->Size() && i < series.low->Size()) {
            const ChartPoint top = point(c->GetDateInt(i), series.high->GetY(i));
            const ChartPoint bottom = point(c->GetDateInt(i), series.low->GetY(i));
            if (IsSegmentHit(p, top, bottom, kBarTolerance, client)) {
                *exact = DistanceToSegment(p, top, bottom) <= 1.0;
                return true;
            }
            continue;
        }
        if (IsStraightLine(c->GetCurveType()) && c->Size() >= 2) {
            // Extended by its pixels, not its values: on a log scale the values'
            // line bends away from the drawn one. Cut at the plot, so that a steep
            // line's ends never leave the window, which the segment test refuses.
            const PixelLine line { s.DateToX(c->GetDateInt(0)), s.ValueToY(c->GetY(0)),
                s.DateToX(c->GetDateInt(1)), s.ValueToY(c->GetY(1)) };
            ChartPoint a, b;
            if (ExtendLineAcrossBox(line, s.m_plotLeft, s.PlotBottom() - s.m_plotHeight, s.PlotRight(),
                    s.PlotBottom(), &a, &b)
                && IsSegmentHit(p, a, b, kCurveTolerance, client))
                return true;
            continue;
        }
        // The pointer may lie on either side of point i, so both neighbouring segments are tried:
        // for i = 5, 5 to 6 and then 4 to 5. A curve with a single point has no segment and is
        // never hit.
        for (int j : { i + 1, i - 1 }) {
            if (j < 0 || j >= c->Size())
                continue;
            if (IsSegmentHit(p, point(c->GetDateInt(i), c->GetY(i)), point(c->GetDateInt(j), c->GetY(j)),
                    kCurveTolerance, client))
                return true;
        }
    }
    return false;
}

int ChartMouseHandler::HitTestCurve(ChartPoint p, CPDCurve** hit) const
{
    CKelvaneDoc* doc = m_view.GetDocument();
    if (!doc || !m_view.GetMainCurve())
        return -1;
    const ChartSeries series = doc->GetSeries();
    const int date = m_view.GetScaling().XToDate(p.x);
    int found = -1;
    for (int i = 0; i < doc->GetCurveCount(); ++i) {
        CPDCurve* c = doc->GetCurve(i);
        if (!c || c->Hidden())
            continue;
        bool exact = false;
        if (HitCurveChain(*c, series, p, date, &exact)) {
            // Later hits replace earlier ones, unless a price bar within one pixel ends the
            // search. If bars at index 0 and a curve at index 3 are both in reach, the result is
            // 3, or 0 when the pointer is right on the bar. `hit` is left untouched when nothing
            // is found, so callers set it to null first.
            found = i;
            if (hit)
                *hit = c;
            if (exact)
                break;
        }
    }
    return found;
}

void ChartMouseHandler::DrawOverlays(Canvas& canvas) const
{
    const ChartScaling& s = m_view.GetScaling();
    const ChartColour overlay = OverlayColour();
    CKelvaneDoc* doc = m_view.GetDocument();
    if (doc && m_view.GetMainCurve()) {
        const ChartSeries series = doc->GetSeries();
        CurvePainter painter(canvas, s, series, m_view.GetAppearance().m_priceCurveDrawType);
        // Without a selection the index is -1, for which GetCurve has to return null; the same
        // holds for the text annotation below.
        if (CPDCurve* c = doc->GetCurve(m_selectedCurve - 1)) {
            // Starts at the top of the related curves, so the whole group is highlighted.
            for (CPDCurve* r = c->GetTopRelatedCurve(); r; r = r->GetRelatedCurve()) {
                const ChartColour colour = r->GetColour() == overlay ? kSecondHighlight : overlay;
                painter.DrawCurve(*r, colour, r->GetStyle());
            }
        }
        // A single point makes no line yet.
        if (m_drawnCurve && m_drawnCurve->Size() > 1)
            painter.DrawCurve(*m_drawnCurve, m_drawnCurve->GetColour(), kPenSolid);
        if (CChartTextAnnotation* a = doc->GetTextAnnotation(m_selectedAnnotation - 1))
            DrawTextAnnotation(
                canvas, *a, overlay, m_view.GetBackgroundColour(), &m_view.GetAppearance().m_legendFont);
    }
    if (m_selectedPane)
        m_view.GetPaneList().DrawPaneFrame(canvas, m_selectedPane - 1, false);
    if (m_view.GetShowKey() && (m_legendSelected || m_legendDragState == 2))
        m_view.GetLegend().DrawFrameSelected(canvas, m_view.GetBackgroundColour());
    canvas.SetPen(overlay, kPenSolid, 1);
    if (m_rubberLineShown && m_drawLineMode)
        canvas.DrawLine(m_pressPoint.x, m_pressPoint.y, m_lastMousePoint.x, m_lastMousePoint.y);
    if (m_zoomDrag && m_buttonDown) {
        // The band's end is held inside the plot while the pointer may go beyond it, and it keeps
        // the press point's y, so only horizontal movement shows.
        const int x = std::clamp(m_lastMousePoint.x, s.m_plotLeft, s.PlotRight());
        DrawRangeDragMarker(canvas, s, &m_view.GetPaneList(), m_pressPoint, { x, m_pressPoint.y }, overlay);
    }
    m_crossWire.Draw(canvas, overlay);
}
