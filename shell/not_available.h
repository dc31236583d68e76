#pragma once
// Says plainly that a window or service of the program is not there yet: a
// message box, or a log line while an unattended update runs (no box may wait
// for a user who is not there) and in programs without a main window.

#include <string>

// "The portfolio manager is not available yet.", "Market indicator charts are ...".
std::string NotAvailableText(const char* what, bool plural);
// what: "The portfolio manager", "Market indicator charts" (plural), ...
void ReportNotAvailable(const char* what, bool plural = false);
