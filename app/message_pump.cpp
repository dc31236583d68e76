#include "app/message_pump.h"

#include <wx/app.h>
#include <wx/event.h>
#include <wx/evtloop.h>
#include <wx/window.h>

#include <algorithm>
#include <array>
#include <memory>

#include "app/update_deferral.h"
#include "shell/main_window_lookup.h"

namespace {

constexpr std::array kDroppedCommands { 33023, 32894, 33039, 33049, 33017, 33026, 1416 };
constexpr std::array kUpdateFilesReadyCommands { 33019, 32894 };
// Idle handlers that keep asking for more must not hold the loop for ever.
constexpr int kMaxIdleRounds = 100;

// Held-back work runs when the event loop next idles with neither an update
// nor a modal window running. Asking for more idle time while they run would
// keep the processor busy for nothing: their ends wake the loop.
void RunWaitingWhenIdle(wxIdleEvent& event)
{
    GetUpdateDeferral().RunWaiting();
    event.Skip();
}

void WatchIdleTime()
{
    static wxAppConsole* watched = nullptr;
    if (wxTheApp && watched != wxTheApp) {
        wxTheApp->Bind(wxEVT_IDLE, RunWaitingWhenIdle);
        watched = wxTheApp;
    }
}

// While the dropping pump runs: update commands are discarded, "update files
// ready" commands are held back and posted again once the update has ended.
class UpdateCommandFilter : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type != wxEVT_MENU && type != wxEVT_BUTTON)
            return Event_Skip;
        if (type == wxEVT_MENU && IsUpdateFilesReadyCommand(event.GetId())) {
            std::shared_ptr<wxEvent> copy(event.Clone());
            RunWhenNoUpdateOrModalWindow([copy] {
                if (wxWindow* main = FindMainWindow())
                    main->GetEventHandler()->QueueEvent(copy->Clone());
            });
            return Event_Ignore;
        }
        return IsDroppedUpdateCommand(event.GetId()) ? Event_Ignore : Event_Skip;
    }
};

bool IsGoing(const wxWindow* window)
{
    return !window || window->IsBeingDeleted();
}

int Pump()
{
    if (!wxTheApp)
        return 1;
    const bool hadMainWindow = !IsGoing(FindMainWindow());
    wxEventLoopGuarantor ensureLoop;
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_ALL);
    for (int round = 0; round < kMaxIdleRounds && wxTheApp->ProcessIdle(); ++round) { }
    return hadMainWindow && IsGoing(FindMainWindow()) ? 0 : 1;
}

} // namespace

bool IsDroppedUpdateCommand(int id)
{
    return std::find(kDroppedCommands.begin(), kDroppedCommands.end(), id) != kDroppedCommands.end();
}

bool IsUpdateFilesReadyCommand(int id)
{
    return std::find(kUpdateFilesReadyCommands.begin(), kUpdateFilesReadyCommands.end(), id)
        != kUpdateFilesReadyCommands.end();
}

void RunWhenNoUpdateOrModalWindow(std::function<void()> action)
{
    WatchIdleTime();
    GetUpdateDeferral().RunOrDefer(std::move(action));
}

int PumpPendingMessages()
{
    return Pump();
}

int PumpPendingMessagesDroppingCommands()
{
    UpdateCommandFilter filter;
    wxEvtHandler::AddFilter(&filter);
    CUpdateRunScope updating;
    const int result = Pump();
    wxEvtHandler::RemoveFilter(&filter);
    return result;
}
