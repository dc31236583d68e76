/*
 * Gives the database code plain functions for messages, windows and the browser, and passes them
 * on to one replaceable DatabaseHost. Each function asks GetDatabaseHost at the time of the call,
 * so a host installed later takes effect at once. The price library's notices come back in through
 * a small adapter and take the same path. The scheduled-update flag lives in the host and decides
 * in NoticeOrLog between a box and a log line.
 */
#include "database/program_functions.h"

#include <wx/defs.h>

#include "database/database_host.h"
#include "database/wx_database_host.h"
#include "pricedata/price_data_library.h"
#include "web/code_lookup.h"
#include "web/maker_server.h"

namespace {

constexpr long kMakerSiteTimeoutMs = 12000;

DatabaseHost* installedHost = nullptr;

// The library's own notices (a damaged cache, a cache that could not be
// written) reach the user like the drivers' reports; its notes (a creation set
// aside) the message log.
class HostNotices : public PriceDataNotices {
public:
    void Notice(const char* text) override { NoticeOrLog(text, GetMainWindow()); }
    void Note(const char* text) override { LogUserMessage(text); }
};

} // namespace

DatabaseHost& GetDatabaseHost()
{
    // Used until a host is installed, and again after SetDatabaseHost(nullptr), so callers get a
    // valid reference either way.
    static WxDatabaseHost plain;
    return installedHost != nullptr ? *installedHost : plain;
}

// The host is kept as a bare pointer and not owned: it must outlive its use here, or be taken out
// again with null.
void SetDatabaseHost(DatabaseHost* host)
{
    // Static because the price library is given its address, which must stay good after this
    // function returns.
    static HostNotices notices;
    installedHost = host;
    SetPriceDataNotices(host != nullptr ? &notices : nullptr);
}

int AppMessageBox(const char* text, wxWindow* owner, long type)
{
    DatabaseHost& host = GetDatabaseHost();
    return host.MessageBox(text != nullptr ? text : "", host.ApplicationName(), type, owner);
}

void LogUserMessage(const char* text)
{
    DatabaseHost& host = GetDatabaseHost();
    if (text != nullptr && host.MainWindow() != nullptr)
        host.AddLogMessage(text);
}

wxWindow* GetMainWindow()
{
    return GetDatabaseHost().MainWindow();
}

bool GetMainClientRectangle(wxRect* rect)
{
    return rect != nullptr && GetDatabaseHost().MainClientRect(rect);
}

int IsActiveChildFrameMaximized()
{
    return GetDatabaseHost().IsActiveChartFrameMaximized() ? 1 : 0;
}

void CloseWebBrowserWindow()
{
    if (GetMainWindow() != nullptr)
        GetDatabaseHost().CloseWebBrowser();
}

bool ShowCodeSuggestionsPage(bool browserOption, const char* text, int kind, wxWindow*, bool financeSearch)
{
    const char* temp = GetTempDirectory();
    // Tested before the URL is built; this may hold the caller up for as long as the timeout of 12
    // seconds.
    if (!temp || !IsMakerSiteReachable(kMakerSiteTimeoutMs))
        return false;
    std::string url;
    std::vector<std::string> notes;
    const bool built = financeSearch
        ? BuildFinanceSearchUrl(text, url, kLookupUrlCapacity, kind, temp, nullptr, &notes)
        : BuildCodeLookupUrl(text, url, kLookupUrlCapacity, kind, temp, nullptr, &notes);
    // The notes are logged even when no URL could be built, since they may tell why.
    for (const std::string& note : notes)
        LogUserMessage(note.c_str());
    return built && GetDatabaseHost().OpenWebBrowser(browserOption, url);
}

void SetScheduledUpdateRunning(bool running)
{
    GetDatabaseHost().SetScheduledUpdateMode(running);
}

bool IsScheduledUpdateRunning()
{
    return GetDatabaseHost().IsScheduledUpdateMode();
}

void NoticeOrLog(const char* text, wxWindow* owner)
{
    if (IsScheduledUpdateRunning())
        LogUserMessage(text);
    else
        AppMessageBox(text, owner, wxOK);
}
