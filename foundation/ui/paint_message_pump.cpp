#include "foundation/ui/paint_message_pump.h"

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/window.h>

namespace {

constexpr int kPutOffMs = 50;

class PaintOnlyFilter : public wxEventFilter {
public:
    explicit PaintOnlyFilter(const wxWindow* alsoAllowed)
        : m_alsoAllowed(alsoAllowed)
    {
        wxEvtHandler::AddFilter(this);
    }
    ~PaintOnlyFilter() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override
    {
        if (IsAllowedWindow(event.GetEventObject()))
            return Event_Skip;
        // The toolkit runs timers during the pump: a single-shot one that falls
        // due is put off until the pump has ended instead of being lost.
        if (event.GetEventType() == wxEVT_TIMER) {
            wxTimer& timer = static_cast<wxTimerEvent&>(event).GetTimer();
            if (timer.IsOneShot() && !timer.IsRunning())
                timer.StartOnce(kPutOffMs);
            return Event_Ignore;
        }
        // Close requests are work, not drawing.
        const bool drawing
            = event.GetEventCategory() == wxEVT_CATEGORY_UI && event.GetEventType() != wxEVT_CLOSE_WINDOW;
        return drawing ? Event_Skip : Event_Ignore;
    }

private:
    bool IsAllowedWindow(wxObject* object) const
    {
        // Event objects are of every kind (the application too): wxDynamicCast
        // would first cast statically to a window, which is undefined for them.
        auto* window = dynamic_cast<wxWindow*>(object);
        return m_alsoAllowed && window && (window == m_alsoAllowed || m_alsoAllowed->IsDescendant(window));
    }

    const wxWindow* m_alsoAllowed;
};

} // namespace

int PumpPaintMessages(const wxWindow* alsoAllowed)
{
    if (!wxTheApp)
        return 1;
    PaintOnlyFilter filter(alsoAllowed);
    // Only the display's own events and input run: wx keeps the queued calls
    // and thread events for the loop after.
    wxEventLoopGuarantor ensureLoop;
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
    return 1;
}
