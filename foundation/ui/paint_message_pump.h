#pragma once
// Lets windows repaint during a long loop on the UI thread while clicks, keys,
// commands, timers and other queued events are dropped, so nothing the user
// does meanwhile can start work of its own.

class wxWindow;

// Events of `alsoAllowed` (a progress window's Cancel button) pass as well.
// Returns 1, as the progress hooks expect.
int PumpPaintMessages(const wxWindow* alsoAllowed = nullptr);
