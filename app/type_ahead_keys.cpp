#include "app/type_ahead_keys.h"

#include <ctime>

#include <wx/combobox.h>
#include <wx/textctrl.h>

#include "app/main_frame.h"

CTypeAheadKeys::CTypeAheadKeys(CMainFrame& frame)
    : m_frame(frame)
{
    m_keyTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_frame.OnKeyTimer(m_typed.LastKey()); });
    // wx keeps only a pointer to the filter, so the destructor must take it out again.
    wxEvtHandler::AddFilter(this);
}

CTypeAheadKeys::~CTypeAheadKeys()
{
    wxEvtHandler::RemoveFilter(this);
}

int CTypeAheadKeys::FilterEvent(wxEvent& event)
{
    if (event.GetEventType() != wxEVT_KEY_DOWN)
        return Event_Skip;
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    // Only keys over the chart windows count: typing in a text box or a dialog is not a code.
    if (!window || wxGetTopLevelParent(window) != &m_frame || dynamic_cast<wxTextCtrl*>(window)
        || dynamic_cast<wxComboBox*>(window))
        return Event_Skip;
    const auto& key = static_cast<wxKeyEvent&>(event);
    switch (m_typed.OnKey(key.GetKeyCode(), key.HasModifiers(), static_cast<long>(std::time(nullptr)),
        m_frame.GetActiveChartView() != nullptr)) {
    case CTypeAhead::Action::Request:
        m_frame.CallAfter(&CMainFrame::OnTypeAheadRequest);
        break;
    case CTypeAhead::Action::StartKeyTimer:
        // Starting a timer that already runs restarts its full wait.
        m_keyTimer.StartOnce(CTypeAhead::kKeyTimerMs);
        break;
    case CTypeAhead::Action::None:
        break;
    }
    return Event_Skip;
}
