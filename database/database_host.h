#pragma once
// What the database code needs of the program around it (boxes, the message log,
// view refresh, message pumping, folder choice, the scheduled-update flag,
// progress windows), behind one interface so the drivers run without a display.

#include <memory>
#include <string>

class CProgressMeter;
class wxWindow;
class wxRect;

// A progress window for the length of one library call; closing it is the destructor.
class DatabaseProgressWindow {
public:
    virtual ~DatabaseProgressWindow() = default;
    virtual CProgressMeter& Meter() = 0;
};

struct DatabaseProgressSpec {
    std::string caption;
    std::string message;
    int range = 0; // 0 keeps the meter's default range
    bool showPercentage = true;
};

class DatabaseHost {
public:
    virtual ~DatabaseHost() = default;

    virtual std::string ApplicationName() = 0;
    virtual wxWindow* MainWindow() = 0;
    virtual bool MainClientRect(wxRect* rect) = 0;
    // wx box styles (wxOK, wxYES_NO, wxICON_...); returns wxOK, wxYES, wxNO or wxCANCEL.
    virtual int MessageBox(const std::string& text, const std::string& caption, long style, wxWindow* owner)
        = 0;
    virtual void AddLogMessage(const std::string& text) = 0;
    virtual void RefreshAllViews() = 0;
    virtual void ShowStatusMessage(const std::string& text) = 0;
    virtual void PumpPendingMessages() = 0;
    virtual void ShowNewerVersionNotices() = 0;
    virtual bool IsScheduledUpdateMode() = 0;
    virtual void SetScheduledUpdateMode(bool running) = 0;
    virtual bool IsActiveChartFrameMaximized() = 0;
    // The address in the program's browser window; false when it could not be shown.
    virtual bool OpenWebBrowser(bool blockInput, const std::string& url) = 0;
    virtual void CloseWebBrowser() = 0;

    // A notice with a "don't show again" box: 1 for OK (also when `bit` of
    // "MessageBoxFlags" silences it), 0 for Cancel. Kind 0 or 1 as the shell's.
    virtual int OkCancelWithDontAskAgain(int kind, wxWindow* owner, const std::string& caption,
        const std::string& text, int bit, bool noCancel, const char* helpTopic)
        = 0;
    // Starts at *folder; true with the chosen folder in it.
    virtual bool BrowseForFolder(wxWindow* owner, const std::string& title, std::string* folder) = 0;
    // The modal preferences sheet opened at a page.
    virtual void OpenPreferencesAtPage(wxWindow* owner, int page) = 0;
    virtual void OpenFileWithShell(const std::string& path) = 0;
    // The web page of information about a security; false when it could not be shown.
    virtual bool ShowCompanyInformation(const char* code, const char* name, wxWindow* owner) = 0;
    // Starts the downloader with one switch, or brings a running one forward and
    // tells it; true only when one was started.
    virtual bool RunPulldock(const std::string& switchText) = 0;
    // The create-database dialog: true on OK, with its folder and choice.
    virtual bool AskCreateDatabaseFolder(wxWindow* owner, std::string* folder, bool* subfolders) = 0;
    // Shown, centred on the main window, and pumping messages at each step.
    virtual std::unique_ptr<DatabaseProgressWindow> OpenProgress(
        wxWindow* owner, const DatabaseProgressSpec& spec)
        = 0;
};

// The installed host, else one built on plain wxWidgets calls.
DatabaseHost& GetDatabaseHost();
// Null goes back to the plain one. The host must outlive its use. An installed
// host also receives the library's notices (a box, or a log line when unattended).
void SetDatabaseHost(DatabaseHost* host);
