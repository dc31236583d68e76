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
// A quote source's transfer slower than this over a minute, or longer than this in all,
// is dropped: a source that trickles would otherwise hold a night's run for hours.
constexpr long kQuoteSourceMinBytesPerSecond = 100;
constexpr long kQuoteSourceTransferLimitMs = 300000;

// The time-outs of requests to the quote sources: the built-in ones, the three idle
// ones set to the "QuoteSourceTimeoutMs" setting and the limit in all to
// "QuoteSourceTransferLimitMs" (which also bounds the slow window) when they hold a
// positive number.
WebTimeouts GetQuoteSourceTimeouts();

// The program's name and version ("major,minor,release,build") for agent
// texts: set by the program at start, else "KelvaneApplication" and none.
void SetWebApplicationName(const char* name, const char* version);
const std::string& GetWebApplicationName();
// "name/major,minor,release,build" of the running program; the name alone
// before it has told its version.
std::string GetWebAgentName();

// The stored user number ("MainFrameUID", scrambled); 0 when missing.
int GetStoredUserID();
