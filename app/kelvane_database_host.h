#pragma once
// The database code's view of the running main program: its main frame's
// status pane, message log and views, its boxes and its scheduled-update flag.

#include "database/wx_database_host.h"

class CKelvaneDatabaseHost : public WxDatabaseHost {
public:
    int MessageBox(const std::string& text, const std::string& caption, long style, wxWindow* owner) override;
    void AddLogMessage(const std::string& text) override;
    void RefreshAllViews() override;
    void ShowStatusMessage(const std::string& text) override;
    void ShowNewerVersionNotices() override;
    void OpenPreferencesAtPage(wxWindow* owner, int page) override;
    bool ShowCompanyInformation(const char* code, const char* name, wxWindow* owner) override;
    bool RunPulldock(const std::string& switchText) override;
};
