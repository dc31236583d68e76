/*
 * Wraps a handler so that each message is copied into a call queued for the target's event loop.
 */
#include "foundation/ui/ui_thread_handler.h"

platform::MessageListener::Handler HandleOnUiThread(
    wxEvtHandler& target, platform::MessageListener::Handler handler)
{
    return [&target, handler = std::move(handler)](const platform::ProgramMessage& message) {
        target.CallAfter([handler, message] { handler(message); });
    };
}
