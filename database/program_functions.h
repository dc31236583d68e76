#pragma once
// How the main program's database code reaches the program: the message box
// captioned with the program's name, the message log, the main window, and the
// scheduled-update flag that turns notices into log lines.

class wxRect;
class wxWindow;

// A box captioned with the application's name, owned by `owner` when given.
// `type` takes wx box styles; returns the button pressed (wxOK, wxYES, ...).
int AppMessageBox(const char* text, wxWindow* owner, long type);
// A time-stamped line of the message window, when the main window exists.
void LogUserMessage(const char* text);
wxWindow* GetMainWindow();
// False without an application.
bool GetMainClientRectangle(wxRect* rect);
// 1 when the active chart view's frame is maximized.
int IsActiveChildFrameMaximized();
void CloseWebBrowserWindow();
// The code look-up's search page for the text and kind (0 UK, 1 other), or the
// finance search page, in the program's browser window (option: input blocked).
// False when the maker's site does not answer or the page cannot be shown.
bool ShowCodeSuggestionsPage(bool browserOption, const char* text, int kind, wxWindow* window, bool financeSearch);

void SetScheduledUpdateRunning(bool running);
bool IsScheduledUpdateRunning();

// While a scheduled update runs the text goes to the message log and nothing
// is asked; else it is shown with AppMessageBox (OK).
void NoticeOrLog(const char* text, wxWindow* owner);
