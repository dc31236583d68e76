#pragma once
// Brings the messages a listener receives on its own thread to the UI
// thread, where windows may be touched.

#include <wx/event.h>

#include "platform/message_listener.h"

// A handler for platform::MessageListener that only queues a call of handler
// on target (wxEvtHandler::CallAfter); the call runs when the UI thread's event
// loop next handles pending events. Destroy the listener before the target.
platform::MessageListener::Handler HandleOnUiThread(
    wxEvtHandler& target, platform::MessageListener::Handler handler);
