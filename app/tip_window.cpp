#include "app/tip_window.h"

#include <wx/dcclient.h>

CTipWindow::CTipWindow(wxWindow* view, std::function<bool()> canShow)
    : wxWindow(view, wxID_ANY, wxPoint(200, 200), wxSize(200, 100), wxBORDER_SIMPLE)
    , m_canShow(std::move(canShow))
    , m_watch(this)
{
    wxWindow::Hide();
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_TIMER, &CTipWindow::OnWatchEnd, this);
    Bind(wxEVT_PAINT, &CTipWindow::OnPaint, this);
}

void CTipWindow::StartTracking()
{
    if (m_note.StartWatch(m_pointer(GetParent())))
        m_watch.StartOnce(CPopupNote::kWatchMilliseconds);
}

void CTipWindow::Hide()
{
    if (!m_note.IsPending())
        return;
    wxWindow::Hide();
    m_note.ClearLines();
    m_note.EndPending();
    m_watch.Stop();
}

void CTipWindow::OnWatchEnd(wxTimerEvent&)
{
    if (!m_note.PointerStayedStill(m_pointer(GetParent()))) {
        Hide();
        return;
    }
    if (m_note.Lines().empty() || (m_canShow && !m_canShow()))
        return;
    const NoteTextMetrics metrics = MeasureNoteLines(this, m_note.Lines());
    const IntRect place = m_note.PlaceTip(metrics.widest, metrics.lineHeight);
    SetSize(place.left, place.top, place.right - place.left, place.bottom - place.top);
    Raise();
    Show();
    Refresh();
}

void CTipWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (m_note.Lines().empty() || (m_canShow && !m_canShow()))
        return;
    PaintNoteLines(dc, m_note.Lines(), 5);
}
