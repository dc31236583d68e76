/*
 * Runs the start-up sequence as a table of small steps, each one run only if no quit has been
 * asked for. The steps share local variables captured by reference, so a later step reads what an
 * earlier one stored: the count of waiting files leads to the question, its answer to the update,
 * and the update's result to the checks after it. The order of the table is therefore part of the
 * logic. A step whose condition fails does nothing and the next one follows.
 */
#include "app/startup_checks.h"

#include <cstdio>
#include <functional>

std::string SmallDatabaseWarning(int days)
{
    // The fixed wording takes under 300 characters, so the number of any int fits as well;
    // snprintf would cut a longer text at 399 characters.
    char text[400];
    std::snprintf(text, sizeof text,
        "The database currently only has a small number of days of data (%-d).\nBecause of this, some of the "
        "functions (e.g. moving average and indicators)  may not produce a result with the default periods "
        "until a larger data set is available (more days of data).",
        days);
    return text;
}

namespace {

// Warning windows close by themselves in an unattended update.
int AutoCloseSeconds(const StartupSettings& settings)
{
    // A start by Pulldock without the scheduled mode gets 0 here, although RunStartupChecks counts
    // it as unattended.
    return settings.scheduledUpdateMode ? kScheduledAutoCloseSeconds : 0;
}

} // namespace

void RunStartupChecks(const StartupSettings& settings, StartupServices& services)
{
    // Both stay 0 when their check is skipped, so a skipped check counts as no warning shown.
    int stopLossShown = 0;
    int alertsShown = 0;
    // A lambda, not a bool: it must read the two results when a later step asks, after the checks
    // have run.
    const auto warningsShown = [&] { return stopLossShown || alertsShown; };
    const bool unattendedStart = settings.startedByPulldock || settings.scheduledUpdateMode;
    bool waitingFiles = false;
    bool updateAsked = false;
    int applied = 0;
    int days = 0;
    bool suggestionsTaken = false;
    // Started to open a file, the program skips its checks.
    const bool checking = !settings.shellOpen;
    const bool anyEmails = settings.stopLossEmailsEnabled || settings.alertEmailsEnabled;

    // Each step in turn; a quit (another program's, or the system's) ends the
    // start-up between two steps, so that nothing after it runs or starts.
    const std::function<void()> steps[] = {
        [&] {
            if (settings.shellOpen && (settings.alertsAtStartup || settings.stopLossWarningsAtStartup))
                services.WarnChecksSkipped(kChecksSkippedText);
        },
        [&] {
            if (checking && settings.stopLossWarningsAtStartup)
                stopLossShown = services.RunStopLossCheck(AutoCloseSeconds(settings));
        },
        [&] {
            if (checking && settings.alertsAtStartup)
                alertsShown = services.RunAlertCheck(AutoCloseSeconds(settings));
        },
        [&] { services.ReopenDisplayedCharts(); },
        [&] { services.OpenCommandLineFile(); },
        [&] {
            if (settings.detailedListShown)
                services.OpenDetailedList();
        },
        [&] { waitingFiles = services.CountWaitingUpdateFiles() > 0; },
        [&] {
            // An unattended start takes the answer as yes and, by the short circuit, never puts
            // the question.
            if (waitingFiles)
                updateAsked = unattendedStart || services.AskUpdateFromFiles(kUpdateFilesQuestion, kUpdateFilesCaption);
        },
        [&] {
            if (updateAsked)
                applied = services.UpdateFromLocalFiles();
        },
        // Checks after the update only when it brought prices: with nothing
        // new they would only repeat, and e-mail, the warnings of the old
        // prices. Started by hand, not twice when the warnings just showed.
        [&] {
            // With 5 applied, an unattended start checks again even if warnings showed, a manual
            // one only if none did; with 0 applied neither branch runs.
            if (applied > 0 && unattendedStart)
                services.RunChecksAfterDataUpdate(kScheduledAutoCloseSeconds);
            else if (applied > 0 && !warningsShown())
                services.RunChecksAfterDataUpdate(0);
        },
        [&] {
            days = services.DaysOfData();
            // 1 to 29 days give this warning; 0 or fewer lead to the suggestions two steps on,
            // which read the same count, and 30 or more to neither.
            if (days >= 1 && days < kFewDaysOfData)
                services.ShowWarning(SmallDatabaseWarning(days));
        },
        [&] { services.UpdateMenuStates(); },
        [&] { suggestionsTaken = days <= 0 && services.ShowDataSuggestions(); },
        [&] {
            if (suggestionsTaken)
                services.RunWebUpdate(settings.todayIsWeekday);
        },
        [&] {
            if (suggestionsTaken)
                services.NewChart();
        },
        [&] {
            if (!warningsShown() && settings.portfolioManagerShown)
                services.OpenPortfolioManager();
        },
        [&] {
            if (settings.alertsSystemWorkingConfirm)
                services.StartConfirmationTimer();
        },
        [&] {
            // Either kind of e-mail takes precedence: the web update at start-up is then not run
            // from this step, even when its setting is on.
            if (anyEmails)
                services.RunPulldockForEmailAlerts();
            else if (!settings.startedByPulldock && settings.downloadAndUpdateAtStartup)
                services.RunWebUpdate(true);
        },
        [&] {
            if (settings.startedBySchedule)
                services.PostScheduledUpdate();
        },
        [&] {
            if (settings.openAndUpdatePortfolio)
                services.OpenAndUpdateDefaultPortfolio();
        },
    };
    for (const std::function<void()>& step : steps) {
        // Asked before the first step too, so a quit already pending runs nothing. A quit raised
        // inside a step lets that step finish.
        if (services.QuitRequested())
            return;
        step();
    }
}
