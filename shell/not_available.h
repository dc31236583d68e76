#pragma once
// Says plainly that a window or service of the program is not there yet: a
// message box, or a log line while an unattended update runs (no box may wait
// for a user who is not there) and in programs without a main window.

// what: "The portfolio manager", "Golden cross reports", ...
void ReportNotAvailable(const char* what);
