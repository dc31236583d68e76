#pragma once
// Keeping the windows alive during long loops on the user-interface thread.
// Both pumps re-enter the event loop: any event may be handled inside them.

#include <functional>

// Handles every waiting event, then the idle work. 0 when the main window
// went away meanwhile (the program is quitting), else 1 (also without an
// application object). A pump inside a pump returns at once.
int PumpPendingMessages();

// The same, but the database-update commands and the portfolio manager's
// update button are discarded, so that no second update starts inside the
// first; a downloader's "update files ready" command is held back until the
// update has ended (see RunWhenNoUpdateOrModalWindow).
int PumpPendingMessagesDroppingCommands();

// The commands the dropping pump discards.
bool IsDroppedUpdateCommand(int id);
// The "update files ready" commands (33019, and 32894 from older downloaders).
bool IsUpdateFilesReadyCommand(int id);

// Runs action now when neither a database update nor a modal window runs, else
// when the last has ended (from the event loop's idle time), in arrival order.
void RunWhenNoUpdateOrModalWindow(std::function<void()> action);
