#pragma once
// A program's windows keep painting while a request waits for its server; clicks
// and keys wait until it has ended, so nothing starts meanwhile. Each program
// calls this once at start-up (later calls do nothing); work the user can stop
// puts a waiter of its own above it (WebRequestWaiter).

void PaintWindowsWhileRequestsWait();
