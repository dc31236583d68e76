/*
 * Shows a chart's curve tip as a child window, with an adapter that offers it through the
 * CurveTipWindow interface. Lines and position are set first, then StartTracking records the
 * pointer and starts a one-shot timer; when it fires, the tip is sized and shown only if the
 * pointer stayed still. Hide ends the cycle and makes the next one possible.
 */
#include "app/tip_window.h"

#include <wx/dcclient.h>
#include <wx/weakref.h>

CTipWindow::CTipWindow(wxWindow* view, std::function<bool()> canShow)
    : wxWindow(view, wxID_ANY, wxPoint(200, 200), wxSize(200, 100), wxBORDER_SIMPLE)
    , m_canShow(std::move(canShow))
    , m_watch(this)
{
    // The base class's Hide is named because this class's own returns at once while no tip is
    // pending.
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
    // A moved pointer drops the tip and its lines; a new one needs its lines added again.
    if (!m_note.PointerStayedStill(m_pointer(GetParent()))) {
        Hide();
        return;
    }
    if (m_note.Lines().empty() || (m_canShow && !m_canShow()))
        return;
    const NoteTextMetrics metrics = MeasureNoteLines(this, m_note.Lines());
    const IntRect place = m_note.PlaceTip(metrics.widest, metrics.lineHeight);
    // PlaceTip gives edges, SetSize wants a width and height: left 10 and right 110 make 100.
    SetSize(place.left, place.top, place.right - place.left, place.bottom - place.top);
    Raise();
    Show();
    Refresh();
}

void CTipWindow::OnPaint(wxPaintEvent&)
{
    // wxWidgets needs the paint DC made in each paint handler, even when nothing is drawn.
    wxPaintDC dc(this);
    if (m_note.Lines().empty() || (m_canShow && !m_canShow()))
        return;
    PaintNoteLines(dc, m_note.Lines(), 5);
}

namespace {
class ChartCurveTip : public CurveTipWindow {
public:
    ChartCurveTip(wxWindow* chart, std::function<bool()> canShow)
        : m_window(new CTipWindow(chart, std::move(canShow)))
    {
    }
    ~ChartCurveTip() override
    {
        // The chart may have taken its child window with it already.
        if (m_window)
            m_window->Destroy();
    }
    void Show(const std::vector<std::string>& lines, ChartPoint at, int right) override
    {
        if (!m_window)
            return;
        // Ends a pending tip and clears its lines, as StartTracking would otherwise be ignored and
        // the old lines kept.
        m_window->Hide();
        for (const std::string& line : lines)
            m_window->AddLine(line.c_str());
        m_window->SetPosition(at.x, at.y);
        m_window->SetBounds(right, 0);
        m_window->StartTracking();
    }
    void Hide() override
    {
        if (m_window)
            m_window->Hide();
    }
    bool IsActive() const override { return m_window && m_window->IsActive(); }

private:
    // Turns null when the chart destroys its child window, hence the test before each use.
    wxWeakRef<CTipWindow> m_window;
};
} // namespace

std::unique_ptr<CurveTipWindow> MakeChartCurveTip(wxWindow* chart, std::function<bool()> canShow)
{
    return std::make_unique<ChartCurveTip>(chart, std::move(canShow));
}
