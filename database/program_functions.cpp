#include "database/program_functions.h"

#include <wx/defs.h>

#include "database/database_host.h"
#include "database/wx_database_host.h"

namespace {

DatabaseHost* installedHost = nullptr;

} // namespace

DatabaseHost& GetDatabaseHost()
{
    static WxDatabaseHost plain;
    return installedHost != nullptr ? *installedHost : plain;
}

void SetDatabaseHost(DatabaseHost* host)
{
    installedHost = host;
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
