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
        const bool allowed = event.GetEventCategory() == wxEVT_CATEGORY_UI
            || (m_alsoAllowed && event.GetEventObject() == m_alsoAllowed);
        return allowed ? Event_Skip : Event_Ignore;
    }

private:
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
