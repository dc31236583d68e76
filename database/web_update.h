#pragma once
// The main program's updates from the web: every security of the working list,
// or the one of the active chart, behind a progress window with Cancel. Each
// security's prices go through the library as price files (see web_prices.h).

#include "web/web_request_waiter.h"

class DatabaseProgressWindow;
class wxWindow;

// While it lives, a request waiting for its server keeps the update's progress
// window painted and is given up when the user cancels (button, Escape or
// close box); so are the requests after it.
class WebUpdateWaiter : public WebRequestWaiter {
public:
    explicit WebUpdateWaiter(DatabaseProgressWindow& progress);
};

// Refused (0) while another call runs. The number of securities updated.
int UpdateDatabaseFromWeb(wxWindow* owner, unsigned char allowLatest);
int DownloadCodeListPrices(wxWindow* owner, const char* listPath, unsigned char allowLatest);
// Recent closes, then the latest price; true when the latest price was stored.
bool UpdateCodeFromWeb(wxWindow* owner, const char* code, const char* name, unsigned char flag);
// False at once for an index ('^' code).
bool UpdateCodeLatestPrice(const char* code, const char* name, unsigned char flag);
// The box (a log line when unattended) of an update that obtained nothing.
void ReportNothingObtained(wxWindow* owner);
