#pragma once
// Where the download code reports progress: three text hooks that the window
// showing the downloader installs, and the process-wide stop request.

using TextHook = void (*)(const char* text);

// Install a hook, or remove it with null.
void SetProgressTextCallback(TextHook hook);
void SetStatusTextCallback(TextHook hook);
void SetLogLineCallback(TextHook hook);

// Pass the text to the installed hook; nothing happens when none is installed.
void ShowProgressText(const char* text);
void ShowStatusText(const char* text);
void AddLogLine(const char* text);

// request sets the flag; otherwise reset clears it. Returns the flag afterwards,
// so (false, false) only reads it. Once a quit is requested it stays set.
bool StopRequested(bool request = false, bool reset = false);

// The program is being ended (SIGTERM at logout, the main program's Quit),
// said from whichever thread learns it: the window's events may be held up
// behind a run or a box. From then on every run stops at its next check, none
// starts afresh, no web request starts (the one in flight is given up), and
// nothing is handed over or reported.
void RequestQuit();
bool QuitRequested();
