#include "foundation/ui/window_position.h"

#include <wx/display.h>

#include <memory>

std::vector<ScreenRect> CurrentScreens()
{
    std::vector<ScreenRect> screens;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxRect area = wxDisplay(i).GetGeometry();
        screens.push_back({ area.x, area.y, area.width, area.height });
    }
    return screens;
}

bool PlaceWindowWhole(wxTopLevelWindow& window, int x, int y)
{
    const wxSize size = window.GetSize();
    if (!IsWindowPositionOnMonitor(x, y, size.x, size.y, CurrentScreens()))
        return false;
    const auto fit = [&window, x, y] {
        const wxSize size = window.GetSize();
        const ScreenRect at = FitOnScreen({ x, y, size.x, size.y }, CurrentScreens());
        window.Move(at.x, at.y);
        return size;
    };
    // The frame of the first window of its kind is known only once the window
    // manager has framed it: the window grows by it, in steps, before it is
    // first painted, and is fitted again at each.
    struct Framing {
        wxSize fitted;
        bool watching = true;
    };
    auto framing = std::make_shared<Framing>(Framing { fit() });
    window.Bind(wxEVT_SIZE, [&window, fit, framing](wxSizeEvent& event) {
        event.Skip();
        if (framing->watching && window.GetSize() != framing->fitted)
            framing->fitted = fit();
    });
    window.Bind(wxEVT_PAINT, [framing](wxPaintEvent& event) {
        event.Skip();
        framing->watching = false;
    });
    return true;
}

CWindowPosition::~CWindowPosition()
{
    if (m_window)
        m_window->Unbind(wxEVT_MOVE, &CWindowPosition::OnMove, this);
}

void CWindowPosition::Init(wxTopLevelWindow* window, const char* key, const char* name)
{
    if (m_window)
        m_window->Unbind(wxEVT_MOVE, &CWindowPosition::OnMove, this);
    m_window = window;
    m_values.Load(key, name);
    if (!key || !name)
        return;
    if (m_window) {
        m_normalCorner = m_window->GetPosition();
        m_window->Bind(wxEVT_MOVE, &CWindowPosition::OnMove, this);
    }
    Restore();
}

bool CWindowPosition::IsNormal() const
{
    return !m_window->IsMaximized() && !m_window->IsIconized();
}

void CWindowPosition::OnMove(wxMoveEvent& event)
{
    // GTK does not keep a maximised window's normal place, so remember it.
    if (IsNormal())
        m_normalCorner = m_window->GetPosition();
    event.Skip();
}

void CWindowPosition::Restore()
{
    if (!m_window)
        return;
    // Missing values leave the corner 0, 0: never saved.
    if (m_values.x != 0 || m_values.y != 0)
        PlaceWindowWhole(*m_window, m_values.x, m_values.y);
}

void CWindowPosition::CaptureCurrent()
{
    if (!m_window)
        return;
    const wxPoint corner = IsNormal() ? m_window->GetPosition() : m_normalCorner;
    m_values.x = corner.x;
    m_values.y = corner.y;
}
