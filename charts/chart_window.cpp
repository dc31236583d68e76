/*
 * Passes window events on to the chart view and its mouse handler, and paints the chart from a
 * cached bitmap. Invalidating or resizing marks the bitmap stale, and the next paint renders it
 * again before drawing the overlays on top. Mouse capture and the cursor follow what the mouse
 * handler reports, so they are updated after it has seen the event. The view pointer can become
 * null while the window lives, so handlers check it before use.
 */
#include "charts/chart_window.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include "charts/chart_edit_commands.h"
#include "charts/chart_mouse_handler.h"
#include "charts/chart_notices.h"
#include "charts/chart_scaling.h"
#include "charts/kelvane_view.h"
#include "charts/wx_canvas.h"

namespace {
ChartPoint At(const wxMouseEvent& event)
{
    return { event.GetX(), event.GetY() };
}
} // namespace

ChartWindow::ChartWindow(wxWindow* parent, CKelvaneView* view)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
          wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS | wxHSCROLL)
    , m_view(view)
{
    // Leaves all drawing to OnPaint; the bitmap covers the client area, and erasing it first would
    // only flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ChartWindow::OnPaint, this);
    Bind(wxEVT_SIZE, &ChartWindow::OnSize, this);
    Bind(wxEVT_MOTION, &ChartWindow::OnMouseMove, this);
    Bind(wxEVT_KEY_DOWN, &ChartWindow::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &ChartWindow::OnKeyUp, this);
    // A Ctrl let go in another window never comes up here.
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        m_controlHeld = false;
        m_controlChordKey = 0;
        event.Skip();
    });
    for (auto type : { wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN })
        Bind(type, &ChartWindow::OnMouseDown, this);
    Bind(wxEVT_LEFT_UP, &ChartWindow::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &ChartWindow::OnLeftDoubleClick, this);
    Bind(wxEVT_RIGHT_UP, &ChartWindow::OnRightUp, this);
    Bind(wxEVT_LEAVE_WINDOW, &ChartWindow::OnLeave, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &ChartWindow::OnCaptureLost, this);
    Bind(wxEVT_MOUSEWHEEL, &ChartWindow::OnMouseWheel, this);
    // A menu asked for from the keyboard has no mouse position, so it opens at the window's top
    // left corner. Positions go to the view in screen coordinates.
    Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        if (m_view)
            m_view->OnContextMenu(event.GetPosition() == wxDefaultPosition ? ClientToScreen(wxPoint(0, 0))
                                                                          : event.GetPosition());
    });
    for (auto type : { wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP,
             wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE })
        Bind(type, &ChartWindow::OnScroll, this);
}

void ChartWindow::OnScroll(wxScrollWinEvent& event)
{
    if (!m_view || event.GetOrientation() != wxHORIZONTAL)
        return;
    const wxEventType type = event.GetEventType();
    // The thumb's release is the one bound event not named here, so it becomes kEndScroll.
    const int code = type == wxEVT_SCROLLWIN_LINEUP ? ChartScaling::kLineUp
        : type == wxEVT_SCROLLWIN_LINEDOWN          ? ChartScaling::kLineDown
        : type == wxEVT_SCROLLWIN_PAGEUP            ? ChartScaling::kPageUp
        : type == wxEVT_SCROLLWIN_PAGEDOWN          ? ChartScaling::kPageDown
        : type == wxEVT_SCROLLWIN_THUMBTRACK        ? ChartScaling::kThumbTrack
                                                    : ChartScaling::kEndScroll;
    m_view->OnHScroll(code, event.GetPosition());
}

void ChartWindow::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_CONTROL)
        m_controlHeld = true;
    else
        m_controlChordKey = m_controlHeld || event.ControlDown() ? key : 0;
    if (m_view)
        m_view->OnKeyDown(key);
    // An arrow key left to GTK would move the keyboard focus to the next
    // control, and the following keys would no longer reach the chart.
    const bool arrow = key == WXK_LEFT || key == WXK_RIGHT || key == WXK_UP || key == WXK_DOWN;
    event.Skip(!arrow);
}

void ChartWindow::OnKeyUp(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // Worked out before the fields below are cleared. In a quick tap of Ctrl down, C down, Ctrl
    // up, C up, Ctrl is no longer held at the last event, but the remembered C still makes it a
    // copy.
    const bool chord = key == m_controlChordKey || event.GetModifiers() == wxMOD_CONTROL;
    if (key == WXK_CONTROL)
        m_controlHeld = false;
    else if (key == m_controlChordKey)
        m_controlChordKey = 0;
    if (m_view && chord && key != WXK_CONTROL) {
        if (key == 'C')
            m_view->GetEditCommands().CopySelectedCurve();
        else if (key == 'V')
            m_view->GetEditCommands().PasteCopiedCurve();
    }
    event.Skip();
}

void ChartWindow::OnMouseDown(wxMouseEvent& event)
{
    SetFocus();
    if (m_view && event.GetEventType() == wxEVT_LEFT_DOWN) {
        m_view->GetMouse().OnLButtonDown(At(event));
        // Comes after the handler, whose answer to WantsCapture may change with the press.
        SyncCapture();
    } else if (m_view && event.GetEventType() == wxEVT_RIGHT_DOWN) {
        // Handled here, so GTK sends no menu on the press.
        m_view->GetMouse().OnRButtonDown(At(event));
        return;
    }
    event.Skip();
}

void ChartWindow::OnLeftUp(wxMouseEvent& event)
{
    if (m_view)
        m_view->GetMouse().OnLButtonUp(At(event));
    // The handler has ended its drag by now or not, and the capture is kept or released to match.
    SyncCapture();
    event.Skip();
}

void ChartWindow::OnLeftDoubleClick(wxMouseEvent& event)
{
    if (m_view)
        m_view->GetMouse().OnLButtonDblClk(At(event));
    event.Skip();
}

// The event is not skipped, so the menu is opened here and not a second time by default handling.
void ChartWindow::OnRightUp(wxMouseEvent& event)
{
    if (!m_view)
        return;
    m_view->OnContextMenu(ClientToScreen(event.GetPosition()));
}

void ChartWindow::OnLeave(wxMouseEvent& event)
{
    if (m_view)
        m_view->GetMouse().OnMouseLeave();
    event.Skip();
}

// The capture is already gone, so it must not be released here; the handler is just told.
// wxWidgets expects a window that captures the mouse to handle this event.
void ChartWindow::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    if (m_view)
        m_view->GetMouse().OnCaptureLost();
}

// Safe to repeat: the HasCapture tests keep it from capturing twice or releasing a capture the
// window does not hold, both of which wxWidgets treats as errors. Without a view, a held capture
// is released.
void ChartWindow::SyncCapture()
{
    const bool wanted = m_view && m_view->GetMouse().WantsCapture();
    if (wanted && !HasCapture())
        CaptureMouse();
    else if (!wanted && HasCapture())
        ReleaseMouse();
}

void ChartWindow::UpdateCursor(wxPoint p)
{
    const bool split = m_view && m_view->GetMouse().IsOverSplit({ p.x, p.y });
    // Mouse moves come in streams, so the cursor and the message change only when the pointer
    // enters or leaves the split.
    if (split == m_splitCursor)
        return;
    m_splitCursor = split;
    // The null cursor brings back the window's default one.
    SetCursor(split ? wxCursor(wxCURSOR_SIZENS) : wxNullCursor);
    if (split && m_view->GetMouse().IsCrossWireOn())
        GetChartNotices().StatusMessage("Press left mouse button and drag vertically to change chart height");
}

void ChartWindow::OnMouseWheel(wxMouseEvent& event)
{
    if (m_view && event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL)
        m_view->OnMouseWheel(event.GetWheelRotation(), event.LeftIsDown());
}

void ChartWindow::OnMouseMove(wxMouseEvent& event)
{
    if (m_view && event.GetX() > 0) {
        std::string text = m_view->DatePricePaneText(event.GetX());
        // With no text for this position, the pane keeps what it last showed.
        if (!text.empty())
            GetChartNotices().PaneText(ChartPane::DatePrice, text);
    }
    if (m_view) {
        const bool withButtonOrKey = event.ButtonIsDown(wxMOUSE_BTN_ANY) || event.HasAnyModifiers();
        m_view->GetMouse().OnMouseMove(At(event), withButtonOrKey);
        UpdateCursor(event.GetPosition());
    }
    event.Skip();
}

// Counterpart of DetachView: whichever of the two goes first cuts the link, so neither calls into
// a destroyed object.
ChartWindow::~ChartWindow()
{
    if (m_view)
        m_view->DetachWindow();
}

// Nothing is drawn here, so several calls before the next paint cost one rendering. The false
// argument skips erasing the background.
void ChartWindow::InvalidateChart()
{
    m_chartValid = false;
    Refresh(false);
}

void ChartWindow::RenderChart()
{
    // A bitmap cannot have an empty size, so a window collapsed to nothing keeps its old one.
    wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    if (!m_chart.IsOk() || m_chart.GetSize() != size)
        m_chart.Create(size);
    // The bitmap stays selected in this device context until the function returns, which frees it
    // for OnPaint to draw.
    wxMemoryDC dc(m_chart);
    if (m_view)
        m_view->OnDraw(&dc);
    m_chartValid = true;
}

void ChartWindow::OnPaint(wxPaintEvent&)
{
    // Must be created in each paint event, even when there is nothing to draw, or the area stays
    // marked as needing a repaint.
    wxPaintDC dc(this);
    if (!m_chartValid || !m_chart.IsOk() || m_chart.GetSize() != GetClientSize())
        RenderChart();
    if (m_chart.IsOk())
        dc.DrawBitmap(m_chart, 0, 0);
    // Overlays go to the window and not into the bitmap, so they can change without the chart
    // being rendered again.
    if (m_view) {
        WxCanvas canvas(dc);
        m_view->DrawOverlays(canvas);
    }
}

void ChartWindow::OnSize(wxSizeEvent& event)
{
    m_chartValid = false;
    const int height = GetClientSize().y;
    // The view needs the old height as well as the new, so the field is updated after the call;
    // the first time, the old height is 0. A change of width alone only makes the bitmap stale.
    if (m_view && height != m_clientHeight)
        m_view->OnClientResized(m_clientHeight, height);
    m_clientHeight = height;
    event.Skip();
}
