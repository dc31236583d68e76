#pragma once
// The window tests' event pump: handles what has arrived (events, idle work)
// until a condition holds, within the shared generous limit.

#include <wx/app.h>
#include <wx/toplevel.h>

#include "tests/support/eventually.h"

namespace testsupport {

inline void PumpEvents()
{
    wxTheApp->Yield(true);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

inline bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = kPatience)
{
    return Eventually(condition, limit, PumpEvents);
}

// Destroys a top-level window and handles events until it is gone, so that the
// next test starts without it. Its last requests to the display are sent too:
// left unsent, the window stayed on the display, and a program the next test
// drove by keys never got them.
inline bool DestroyAndPump(wxTopLevelWindow* window)
{
    window->Destroy();
    const bool gone = PumpUntil([window] { return wxTopLevelWindows.Find(window) == nullptr; });
    PumpEvents();
    return gone;
}

} // namespace testsupport
