#pragma once
// The database code's host on plain wxWidgets calls: the top window as main
// window, wx boxes and folder chooser, the library's day log as message log.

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
    bool IsScheduledUpdateMode() override { return m_scheduledUpdate; }
    void SetScheduledUpdateMode(bool running) override { m_scheduledUpdate = running; }
    bool IsActiveChartFrameMaximized() override { return false; }
    void CloseWebBrowser() override { }
    int OkCancelWithDontAskAgain(int kind, wxWindow* owner, const std::string& caption,
        const std::string& text, int bit, bool noCancel, const char* helpTopic) override;
    bool BrowseForFolder(wxWindow* owner, const std::string& title, std::string* folder) override;
    void OpenPreferencesAtPage(wxWindow* owner, int page) override;
    void OpenFileWithShell(const std::string& path) override;
    bool RunPulldock(const std::string& switchText) override;
    bool AskCreateDatabaseFolder(wxWindow* owner, std::string* folder, bool* subfolders) override;
    std::unique_ptr<DatabaseProgressWindow> OpenProgress(
        wxWindow* owner, const DatabaseProgressSpec& spec) override;

private:
    bool m_scheduledUpdate = false;
};

// True when `bit` is set in the "MessageBoxFlags" setting.
bool MessageBoxFlagIsSet(int bit);
