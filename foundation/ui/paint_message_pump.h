#pragma once
// Lets windows repaint during a long loop on the UI thread while clicks, keys,
// commands, close requests, timers, queued calls and thread events are
// dropped, so nothing that arrives meanwhile can start work of its own.

class wxWindow;

// Events of `alsoAllowed` and its children (a progress window with a Cancel
// button) pass as well.
// Returns 1, as the progress hooks expect.
int PumpPaintMessages(const wxWindow* alsoAllowed = nullptr);
