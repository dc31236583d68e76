#pragma once
// Lets windows repaint during a long loop on the UI thread while clicks, keys
// and close requests are dropped, so nothing the user does meanwhile can start
// work of its own. Timers, queued calls (the other programs' messages, a Quit
// among them) and thread events wait for the event loop after it: dropped,
// a hand-over, a Quit or a box's closing time would be lost for good.

class wxWindow;

// Events of `alsoAllowed` and its children (a progress window with a Cancel
// button) pass as well.
// Returns 1, as the progress hooks expect.
int PumpPaintMessages(const wxWindow* alsoAllowed = nullptr);
