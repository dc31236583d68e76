#pragma once
// What the main program does once its data are loaded, in order: the
// start-up warnings, reopening what was open, the waiting update files, the
// small-database warning or data suggestions, the e-mail alert downloads and
// the scheduled update. A quit during one step ends the start-up there. The
// application supplies the services; tests fake them.

#include <string>

class StartupServices {
public:
    virtual ~StartupServices() = default;

    // Non-zero when a warning window was shown.
    virtual int RunStopLossCheck(int autoCloseSeconds) = 0;
    virtual int RunAlertCheck(int autoCloseSeconds) = 0;
    virtual int RunChecksAfterDataUpdate(int autoCloseSeconds) = 0;
    // The checks are skipped when the program was started to open a file.
    virtual void WarnChecksSkipped(const char* text) = 0;
    virtual void ReopenDisplayedCharts() = 0;
    virtual void OpenCommandLineFile() = 0;
    virtual void OpenDetailedList() = 0;
    virtual void OpenPortfolioManager() = 0;
    virtual void OpenAndUpdateDefaultPortfolio() = 0;

    virtual int CountWaitingUpdateFiles() = 0;
    // True for Yes; another program may answer it.
    virtual bool AskUpdateFromFiles(const char* text, const char* caption) = 0;
    virtual int UpdateFromLocalFiles() = 0;
    virtual int DaysOfData() = 0;
    virtual void ShowWarning(const std::string& text) = 0;
    virtual void UpdateMenuStates() = 0;
    // True when the user confirmed the suggestions (OK).
    virtual bool ShowDataSuggestions() = 0;
    virtual void RunWebUpdate(bool includeToday) = 0;
    virtual void NewChart() = 0;

    virtual void StartConfirmationTimer() = 0;
    virtual void RunPulldockForEmailAlerts() = 0;
    virtual void PostScheduledUpdate() = 0;

    // The program has been told to end: no further step runs.
    virtual bool QuitRequested() = 0;
};

struct StartupSettings {
    bool startedByPulldock = false;
    bool startedBySchedule = false;
    bool scheduledUpdateMode = false;
    bool shellOpen = false; // started to open a chart file
    bool stopLossWarningsAtStartup = false;
    bool alertsAtStartup = false;
    bool detailedListShown = false;
    bool portfolioManagerShown = false;
    bool alertsSystemWorkingConfirm = false;
    bool stopLossEmailsEnabled = false; // flag on and addresses given
    bool alertEmailsEnabled = false;
    bool downloadAndUpdateAtStartup = false;
    bool openAndUpdatePortfolio = false;
    bool todayIsWeekday = true;
};

constexpr char kUpdateFilesQuestion[]
    = "Data update files exist in the update folder (data\\update).\nDo you "
      "wish to update the database with these now?";
constexpr char kUpdateFilesCaption[] = "Kelvane Data Update Files Exist";
constexpr char kChecksSkippedText[]
    = "Warning, alerts and/or Stop-loss warnings could not be completed at startup.";
constexpr int kScheduledAutoCloseSeconds = 15;
constexpr int kFewDaysOfData = 30;

// The small-database warning for that many days.
std::string SmallDatabaseWarning(int days);

void RunStartupChecks(const StartupSettings& settings, StartupServices& services);
