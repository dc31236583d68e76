#pragma once
// The curve tip of a chart view: a few lines near the pointer, shown only when
// the pointer rests for 200 ms after StartTracking.

#include <wx/timer.h>
#include <wx/window.h>

#include <functional>
#include <memory>

#include "app/popup_note.h"
#include "app/popup_note_paint.h"
#include "charts/curve_tip_window.h"

class CTipWindow : public wxWindow {
public:
    // canShow, when given, is asked before painting (the view may refuse tips).
    explicit CTipWindow(wxWindow* view, std::function<bool()> canShow = {});

    using wxWindow::SetPosition;
    void SetPosition(int x, int y) { m_note.SetPosition(x, y); }
    void SetBounds(int right, int top) { m_note.SetBounds(right, top); }
    void AddLine(const char* text) { m_note.AddLine(text); }
    void ClearLines() { m_note.ClearLines(); }
    // Starts the watch; ignored while a tip is pending.
    void StartTracking();
    // Hides a pending tip and clears its lines.
    void Hide();
    bool IsActive() const { return m_note.IsPending(); }

    void SetPointerSource(PointerSource source) { m_pointer = std::move(source); }
    const CPopupNote& Note() const { return m_note; }

private:
    void OnWatchEnd(wxTimerEvent& event);
    void OnPaint(wxPaintEvent& event);

    CPopupNote m_note;
    std::function<bool()> m_canShow;
    PointerSource m_pointer = PointerInClient;
    wxTimer m_watch;
};

// A chart's curve tip in a CTipWindow over the chart.
std::unique_ptr<CurveTipWindow> MakeChartCurveTip(wxWindow* chart, std::function<bool()> canShow);
