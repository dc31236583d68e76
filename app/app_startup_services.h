/*
 * Declares the concrete side of the start-up steps, so that their logic depends on the
 * StartupServices interface and not on the main frame. The steps call the overrides through that
 * interface, while Settings() carries no override mark and belongs to the code that holds this
 * class itself.
 */
#pragma once
// The start-up steps' services as the running program provides them: the
// main frame, the price database and the neighbouring subsystems.

#include "app/kelvane_command_line.h"
#include "app/startup_checks.h"

// Forward declarations are enough here, because the class holds references to these types.
class CKelvaneApp;
class CMainFrame;

class CAppStartupServices : public StartupServices {
public:
    CAppStartupServices(CKelvaneApp& app, CMainFrame& frame, const KelvaneCommandLine& commandLine);

    // The settings and flags that steer the steps.
    StartupSettings Settings() const;

    int RunStopLossCheck(int autoCloseSeconds) override;
    int RunAlertCheck(int autoCloseSeconds) override;
    int RunChecksAfterDataUpdate(int autoCloseSeconds) override;
    void WarnChecksSkipped(const char* text) override;
    void ReopenDisplayedCharts() override;
    void OpenCommandLineFile() override;
    void OpenDetailedList() override;
    void OpenPortfolioManager() override;
    void OpenAndUpdateDefaultPortfolio() override;
    int CountWaitingUpdateFiles() override;
    bool AskUpdateFromFiles(const char* text, const char* caption) override;
    int UpdateFromLocalFiles() override;
    int DaysOfData() override;
    void ShowWarning(const std::string& text) override;
    void UpdateMenuStates() override;
    bool ShowDataSuggestions() override;
    void RunWebUpdate(bool includeToday) override;
    void NewChart() override;
    void StartConfirmationTimer() override;
    void RunPulldockForEmailAlerts() override;
    void PostScheduledUpdate() override;
    bool QuitRequested() override;

private:
    // The three objects are borrowed, not copied, and must outlive this one. In particular, do not
    // pass a temporary as the command line.
    CKelvaneApp& m_app;
    CMainFrame& m_frame;
    const KelvaneCommandLine& m_commandLine;
};
