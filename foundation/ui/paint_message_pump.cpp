#include "foundation/ui/paint_message_pump.h"

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/window.h>

namespace {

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
        // Close requests and calls queued for later are work, not drawing.
        const wxEventType type = event.GetEventType();
        const bool drawing = event.GetEventCategory() == wxEVT_CATEGORY_UI && type != wxEVT_ASYNC_METHOD_CALL
            && type != wxEVT_CLOSE_WINDOW;
        return drawing || IsAllowedWindow(event.GetEventObject()) ? Event_Skip : Event_Ignore;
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
    wxTheApp->Yield(true);
    return 1;
}
