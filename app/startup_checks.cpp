#include "app/startup_checks.h"

#include <cstdio>

std::string SmallDatabaseWarning(int days)
{
    char text[400];
    std::snprintf(text, sizeof text,
        "The database currently only has a small number of days of data (%-d).\nBecause of this, some of the "
        "functions (e.g. moving average and indicators)  may not produce a result with the default periods "
        "until a larger data set is available (more days of data).",
        days);
    return text;
}

namespace {

int RunWarningChecks(const StartupSettings& settings, StartupServices& services)
{
    if (settings.shellOpen) {
        if (settings.alertsAtStartup || settings.stopLossWarningsAtStartup)
            services.WarnChecksSkipped(kChecksSkippedText);
        return 0;
    }
    const int seconds = settings.scheduledUpdateMode ? kScheduledAutoCloseSeconds : 0;
    const int stopLoss = settings.stopLossWarningsAtStartup ? services.RunStopLossCheck(seconds) : 0;
    const int alerts = settings.alertsAtStartup ? services.RunAlertCheck(seconds) : 0;
    return stopLoss || alerts;
}

void ApplyWaitingUpdateFiles(const StartupSettings& settings, StartupServices& services, int warningsShown)
{
    if (services.CountWaitingUpdateFiles() <= 0)
        return;
    if (settings.startedByPulldock || settings.scheduledUpdateMode) {
        services.UpdateFromLocalFiles();
        services.RunChecksAfterDataUpdate(kScheduledAutoCloseSeconds);
    } else if (services.AskUpdateFromFiles(kUpdateFilesQuestion, kUpdateFilesCaption)) {
        // Checks after the update only when they are worth it: not when
        // there is nothing new, and not twice when the warnings just showed.
        if (services.UpdateFromLocalFiles() > 0 && !warningsShown)
            services.RunChecksAfterDataUpdate(0);
    }
}

} // namespace

void RunStartupChecks(const StartupSettings& settings, StartupServices& services)
{
    const int warningsShown = RunWarningChecks(settings, services);
    services.ReopenDisplayedCharts();
    services.OpenCommandLineFile();
    if (settings.detailedListShown)
        services.OpenDetailedList();
    ApplyWaitingUpdateFiles(settings, services, warningsShown);

    const int days = services.DaysOfData();
    if (days >= 1 && days < kFewDaysOfData)
        services.ShowWarning(SmallDatabaseWarning(days));
    services.UpdateMenuStates();
    if (days <= 0 && services.ShowDataSuggestions()) {
        services.RunWebUpdate(settings.todayIsWeekday);
        services.NewChart();
    }

    if (!warningsShown && settings.portfolioManagerShown)
        services.OpenPortfolioManager();
    if (settings.alertsSystemWorkingConfirm)
        services.StartConfirmationTimer();
    if (settings.stopLossEmailsEnabled || settings.alertEmailsEnabled)
        services.RunPulldockForEmailAlerts();
    else if (!settings.startedByPulldock && settings.downloadAndUpdateAtStartup)
        services.RunWebUpdate(true);
    if (settings.startedBySchedule)
        services.PostScheduledUpdate();
    if (settings.openAndUpdatePortfolio)
        services.OpenAndUpdateDefaultPortfolio();
}
