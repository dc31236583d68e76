#pragma once
// Small helpers of the downloader: file questions, text edits, the help topics,
// web pages in the downloader's window, the maker's site test and the message pump.
// The digit test and the blank-trimming edits are in foundation/text_helpers.h.

#include <cstdint>
#include <string>

#include "web/web_request_waiter.h"

// The file's size; 0 for no path or when it cannot be examined.
int64_t GetFileSizeBytes(const char* path);
// Whether the path is a folder; false for no path or when it cannot be examined.
bool IsDirectory(const char* path);
// Replaces every `from` by `to`; the number replaced (0 for no text).
int ReplaceChar(char* text, char from, char to);
// Every character to its upper-case form (C library rules).
void MakeUpperCase(char* text);

// The names the path helpers put together.
const char* GetMainProgramFileName();

// {main program folder}/Kelvane.chm; empty when that folder is not known.
const char* GetHelpFilePath();
// Opens the topic (for example "/KelvaneHtmlHelpFiles/dataupdate_pulldock.html") of
// the help shipped beside the main program; says so when it cannot be shown.
void ShowHelpTopic(const char* topic);

// The downloader's window shows web pages in its browser window through this
// hook; without one ShowWebPage returns false.
using WebPageHook = bool (*)(const char* url);
void SetWebPageCallback(WebPageHook hook);
bool ShowWebPage(const char* url);
// The code look-up's search page for the text and kind (0 UK, 1 any), shown with
// ShowWebPage; false, with the reason in problem when there is one, when not shown.
bool ShowCodeLookupPage(const char* searchText, int kind, std::string* problem = nullptr);
// Where the downloader's code look-up finds its file and shows its pages.
struct CodeLookupContext;
CodeLookupContext DownloaderCodeLookupContext();

// The maker's home page answers 200 or 302 within 4 seconds.
bool IsMakerSiteReachable();

// Lets the window handle what is waiting (repaints, Stop, timers) during a long
// loop on the user-interface thread. False once the program has been told to
// quit (Quit, or ended by the system).
bool PumpPendingMessages();

// While a run lives, a request waiting for its server keeps the window alive
// (PumpPendingMessages) and is given up on Stop, on closing and when the
// program ends; so are the requests after it.
class CRunRequestWaiter : public WebRequestWaiter {
public:
    CRunRequestWaiter();
};
