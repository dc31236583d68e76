#include "foundation/ui/window_position.h"

#include <wx/display.h>

std::vector<ScreenRect> CurrentScreens()
{
    std::vector<ScreenRect> screens;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxRect area = wxDisplay(i).GetGeometry();
        screens.push_back({ area.x, area.y, area.width, area.height });
    }
    return screens;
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
    const wxSize size = m_window->GetSize();
    const bool saved = m_values.x != 0 || m_values.y != 0;
    const std::vector<ScreenRect> screens = CurrentScreens();
    if (saved && IsWindowPositionOnMonitor(m_values.x, m_values.y, size.x, size.y, screens)) {
        const ScreenRect at = FitOnScreen({ m_values.x, m_values.y, size.x, size.y }, screens);
        m_window->Move(at.x, at.y);
    }
}

void CWindowPosition::CaptureCurrent()
{
    if (!m_window)
        return;
    const wxPoint corner = IsNormal() ? m_window->GetPosition() : m_normalCorner;
    m_values.x = corner.x;
    m_values.y = corner.y;
}
