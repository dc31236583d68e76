#pragma once
// Hosts and names the web code reads from the settings, so that an installation (or
// a test) can point them elsewhere; each falls back to its built-in value.

#include <string>

#include "web/web_session.h"

// The maker's web server ("ServerHostName"); may carry a ":port".
std::string GetServerHostName();
// The quote host of the code look-up's quote pages outside the UK ("YahooQuoteHost").
std::string GetYahooQuoteHost();
// The hosts of the Yahoo UK-server reader ("YahooUKQuoteHost", "YahooUKHistoryHost").
std::string GetYahooUKQuoteHost();
std::string GetYahooUKHistoryHost();
// The time-outs of requests to the quote sources: the built-in ones, or all three
// set to the "QuoteSourceTimeoutMs" setting when it holds a positive number.
WebTimeouts GetQuoteSourceTimeouts();

// The program's name for agent texts: set by the program at start, else "KelvaneApplication".
void SetWebApplicationName(const char* name);
const std::string& GetWebApplicationName();
// "name/major,minor,release,build" of the running program.
std::string GetWebAgentName();

// The stored user number ("MainFrameUID", scrambled); 0 when missing.
int GetStoredUserID();
