#pragma once
// The database code's host in the running program: the application object and
// its main frame when Kelvane runs; else plain wxWidgets calls (the top window
// as main window, the library's day log as message log).

#include "database/database_host.h"

class WxDatabaseHost : public DatabaseHost {
public:
    std::string ApplicationName() override;
    wxWindow* MainWindow() override;
    bool MainClientRect(wxRect* rect) override;
    int MessageBox(const std::string& text, const std::string& caption, long style, wxWindow* owner) override;
    void AddLogMessage(const std::string& text) override;
    void RefreshAllViews() override;
    void ShowStatusMessage(const std::string& text) override;
    void PumpPendingMessages() override;
    void ShowNewerVersionNotices() override { }
    bool IsScheduledUpdateMode() override;
    void SetScheduledUpdateMode(bool running) override;
    bool IsActiveChartFrameMaximized() override { return false; }
    bool OpenWebBrowser(bool blockInput, const std::string& url) override;
    void CloseWebBrowser() override;
    int OkCancelWithDontAskAgain(int kind, wxWindow* owner, const std::string& caption,
        const std::string& text, int bit, bool noCancel, const char* helpTopic) override;
    bool BrowseForFolder(wxWindow* owner, const std::string& title, std::string* folder) override;
    void OpenPreferencesAtPage(wxWindow* owner, int page) override;
    void OpenFileWithShell(const std::string& path) override;
    // Only the main program has the information pages.
    bool ShowCompanyInformation(const char*, const char*, wxWindow*) override { return false; }
    // Only the main program knows where the downloader is and which data folder it serves.
    bool RunPulldock(const std::string&) override { return false; }
    bool AskCreateDatabaseFolder(wxWindow* owner, std::string* folder, bool* subfolders) override;
    std::unique_ptr<DatabaseProgressWindow> OpenProgress(
        wxWindow* owner, const DatabaseProgressSpec& spec) override;

private:
    bool m_scheduledUpdate = false;
};

