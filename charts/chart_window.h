#pragma once
// The window a chart view draws in. The chart is drawn into a cached bitmap,
// made again only when the view says its drawing changed or the size changes;
// overlays are drawn over the copy at each paint.

#include <wx/bitmap.h>
#include <wx/window.h>

class CKelvaneView;

class ChartWindow : public wxWindow {
public:
    ChartWindow(wxWindow* parent, CKelvaneView* view);
    ~ChartWindow() override;

    // The cached drawing is out of date: it is made again at the next paint.
    void InvalidateChart();
    // The view goes away before its window: no paint may reach it afterwards.
    void DetachView() { m_view = nullptr; }
    CKelvaneView* GetView() const { return m_view; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    // The date and price under the mouse go to the status bar.
    void OnMouseMove(wxMouseEvent& event);
    // Arrow keys, the wheel and the scroll bar move the displayed dates.
    void OnKeyDown(wxKeyEvent& event);
    // Ctrl+C copies the selected curve, Ctrl+V pastes the copied one, at the
    // key's release, when Ctrl was held as it went down.
    void OnKeyUp(wxKeyEvent& event);
    // A click gives the chart the keyboard; the left button drags, selects and draws.
    void OnMouseDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDoubleClick(wxMouseEvent& event);
    // Selects on the press; the right-click menu follows the release.
    void OnRightUp(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    // The window holds the mouse only while the left button is down.
    void SyncCapture();
    void UpdateCursor(wxPoint p);
    void OnMouseWheel(wxMouseEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void RenderChart();

    CKelvaneView* m_view;
    wxBitmap m_chart;
    bool m_chartValid = false;
    int m_clientHeight = 0;
    bool m_splitCursor = false;
    // Ctrl as the key events told it, in their order: the modifiers that come
    // with an event are read when it is handled, after a quick tap has let go.
    bool m_controlHeld = false;
    // The key that went down with Ctrl held, until it comes up.
    int m_controlChordKey = 0;
};
