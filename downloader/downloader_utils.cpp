#include "downloader/downloader_utils.h"

#include <sys/stat.h>

#include <atomic>
#include <cctype>
#include <string>

#include <wx/app.h>
#include <wx/evtloop.h>

#include "foundation/desktop_programs.h"
#include "foundation/main_program_request.h"
#include "downloader/downloader_folders.h"
#include "downloader/text_hooks.h"
#include "foundation/ui/desktop_opener.h"
#include "web/code_lookup.h"
#include "web/maker_server.h"

namespace {

constexpr long kMakerSiteTimeoutMs = 4000;
// Idle handlers that keep asking for more must not hold a download loop.
constexpr int kMaxIdleRounds = 100;

std::atomic<WebPageHook> g_webPageHook { nullptr };

} // namespace

int64_t GetFileSizeBytes(const char* path)
{
    struct stat info { };
    if (!path || stat(path, &info) != 0)
        return 0;
    return info.st_size;
}

bool IsDirectory(const char* path)
{
    struct stat info { };
    return path && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

int ReplaceChar(char* text, char from, char to)
{
    if (!text)
        return 0;
    int count = 0;
    for (char* c = text; *c; ++c) {
        if (*c == from) {
            *c = to;
            ++count;
        }
    }
    return count;
}

void MakeUpperCase(char* text)
{
    for (char* c = text; c && *c; ++c)
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
}

const char* GetMainProgramFileName()
{
    return "Kelvane.exe";
}

const char* GetHelpFilePath()
{
    static thread_local std::string path;
    std::string folder = GetMainProgramDirectory();
    path = folder.empty() ? std::string() : folder + "/Kelvane.chm";
    return path.c_str();
}

void ShowHelpTopic(const char* topic)
{
    std::string folder = GetMainProgramDirectory();
    if (folder.empty() || !*GetHelpFilePath())
        return;
    // The help is shipped as its HTML pages in "help" beside the main program.
    std::string page = folder + "/help" + (topic ? topic : "");
    if (wxTheApp)
        OpenWithDesktopOrTell(page, "the help pages", wxTheApp->GetAppDisplayName().ToStdString());
}

void SetWebPageCallback(WebPageHook hook)
{
    g_webPageHook = hook;
}

bool ShowWebPage(const char* url)
{
    WebPageHook hook = g_webPageHook.load();
    return hook && url && hook(url);
}

CodeLookupContext DownloaderCodeLookupContext()
{
    return { GetDataTempDirectory(), [](const std::string& url) { return ShowWebPage(url.c_str()); }, {},
        [](const std::string& line) { AddLogLine(line.c_str()); } };
}

bool ShowCodeLookupPage(const char* searchText, int kind, std::string* problem)
{
    return ::ShowCodeLookupPage(DownloaderCodeLookupContext(), searchText, kind, problem);
}

bool IsMakerSiteReachable()
{
    return IsMakerSiteReachable(kMakerSiteTimeoutMs);
}

bool PumpPendingMessages()
{
    if (!wxTheApp)
        return !QuitRequested();
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop) {
        // Dispatch's false is no sign of the end: a question answered earlier in the
        // handler now running leaves the loop around it told to exit (wxGTK checks
        // whether it should once the handler returns), so that every later request
        // and wait of the run would give up at once.
        while (loop->Pending())
            loop->Dispatch();
    }
    wxTheApp->ProcessPendingEvents();
    if (loop) {
        for (int round = 0; round < kMaxIdleRounds && loop->ProcessIdle(); ++round) { }
    }
    return !QuitRequested();
}

CRunRequestWaiter::CRunRequestWaiter()
    : WebRequestWaiter([] { return PumpPendingMessages() && !StopRequested(); })
{
}
