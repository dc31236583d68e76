/*
 * Checks which start-up steps RunStartupChecks takes, and in what order, for different settings
 * and states of the database. Each test fills a FakeServices with the answers it should give, runs
 * the start-up against it and compares the whole list of recorded calls, so a missing, extra or
 * misplaced step fails. Pure questions, such as the number of waiting files, the days of data or
 * whether to quit, are answered without being recorded. A step with a number is recorded as
 * name:number, for example "checks:15".
 */
#include "app/startup_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records each service call in order, with its argument where it has one.
class FakeServices : public StartupServices {
public:
    // Enough data for no warning, so a test that is not about the database size sees no "warn:"
    // entry.
    int days = 100;
    int waitingFiles = 0;
    // Serves as the result of the update and as the number in its record, so the default gives
    // "update:5".
    int applied = 5;
    bool answerYes = true;
    bool suggestionsOk = true;
    // Returned by the stop-loss and alert checks alone; the checks after an update return 0
    // whatever is set here.
    int warningResult = 0;
    // The call during which the program is told to end; none when empty.
    std::string quitDuring;
    // Entries are only ever added, and QuitRequested searches them too.
    std::vector<std::string> calls;

    int RunStopLossCheck(int seconds) override { return Record("stoploss", seconds, warningResult); }
    int RunAlertCheck(int seconds) override { return Record("alerts", seconds, warningResult); }
    int RunChecksAfterDataUpdate(int seconds) override { return Record("checks", seconds, 0); }
    void WarnChecksSkipped(const char*) override { calls.push_back("skipped"); }
    void ReopenDisplayedCharts() override { calls.push_back("reopen"); }
    void OpenCommandLineFile() override { calls.push_back("file"); }
    void OpenDetailedList() override { calls.push_back("detailed"); }
    void OpenPortfolioManager() override { calls.push_back("portfolio"); }
    void OpenAndUpdateDefaultPortfolio() override { calls.push_back("portfolio+update"); }
    int CountWaitingUpdateFiles() override { return waitingFiles; }
    // The wording is checked here because the record keeps only "ask", whatever the question said.
    bool AskUpdateFromFiles(const char* text, const char* caption) override
    {
        EXPECT_STREQ(caption, "Kelvane Data Update Files Exist");
        EXPECT_NE(std::string(text).find("Do you wish to update the database"), std::string::npos);
        calls.push_back("ask");
        return answerYes;
    }
    int UpdateFromLocalFiles() override { return Record("update", applied, applied); }
    int DaysOfData() override { return days; }
    // Cut to 70 characters, so an expected entry has to be cut the same way before it is compared.
    void ShowWarning(const std::string& text) override { calls.push_back("warn:" + text.substr(0, 70)); }
    void UpdateMenuStates() override { calls.push_back("menus"); }
    bool ShowDataSuggestions() override
    {
        calls.push_back("suggest");
        return suggestionsOk;
    }
    void RunWebUpdate(bool includeToday) override { calls.push_back(includeToday ? "web+today" : "web"); }
    void NewChart() override { calls.push_back("newchart"); }
    void StartConfirmationTimer() override { calls.push_back("timer10"); }
    void RunPulldockForEmailAlerts() override { calls.push_back("pulldock-email"); }
    void PostScheduledUpdate() override { calls.push_back("post32798"); }
    // Turns true once the named call has been recorded and stays true from then on. The whole
    // entry must match, number included: "update:5" works where "update" would not.
    bool QuitRequested() override
    {
        return !quitDuring.empty() && std::find(calls.begin(), calls.end(), quitDuring) != calls.end();
    }

private:
    // Notes the call before returning, so a QuitRequested asked straight after the step already
    // finds it.
    int Record(const char* name, int value, int result)
    {
        calls.push_back(std::string(name) + ":" + std::to_string(value));
        return result;
    }
};

using Calls = std::vector<std::string>;

TEST(StartupChecks, LargeDatabaseWithNothingWaitingAsksNothing)
{
    FakeServices services;
    RunStartupChecks({}, services);
    EXPECT_EQ(services.calls, (Calls { "reopen", "file", "menus" }));
}

TEST(StartupChecks, SmallDatabaseIsWarnedAboutWithItsDayCount)
{
    // 1 and 29 are the two ends of the range that is warned about; 30, tested below, is the first
    // count without a warning.
    for (int days : { 1, 29 }) {
        FakeServices services;
        services.days = days;
        RunStartupChecks({}, services);
        const std::string warning = "warn:" + SmallDatabaseWarning(days).substr(0, 70);
        EXPECT_EQ(services.calls, (Calls { "reopen", "file", warning, "menus" }));
        // Looked for in the full text, since the recorded warning is cut short and might lose the
        // count.
        EXPECT_NE(SmallDatabaseWarning(days).find("(" + std::to_string(days) + ")"), std::string::npos);
    }
    FakeServices thirty;
    thirty.days = 30;
    RunStartupChecks({}, thirty);
    EXPECT_EQ(thirty.calls, (Calls { "reopen", "file", "menus" }));
}

// With no data at all the suggestions take the place of the small-database warning, and they come
// after the menus are updated.
TEST(StartupChecks, EmptyDatabaseOffersSuggestionsThenFetchesAndOpensAChart)
{
    FakeServices services;
    services.days = 0;
    StartupSettings weekend;
    // On a weekend the download leaves today out, which is recorded as "web" rather than
    // "web+today".
    weekend.todayIsWeekday = false;
    RunStartupChecks(weekend, services);
    EXPECT_EQ(services.calls, (Calls { "reopen", "file", "menus", "suggest", "web", "newchart" }));

    // Turning the suggestions down ends the sequence: neither the download nor the new chart
    // follows.
    FakeServices declined;
    declined.days = 0;
    declined.suggestionsOk = false;
    RunStartupChecks({}, declined);
    EXPECT_EQ(declined.calls, (Calls { "reopen", "file", "menus", "suggest" }));
}

TEST(StartupChecks, WaitingFilesAreOfferedToTheUser)
{
    FakeServices yes;
    // Started by hand, the user is asked first, and the checks that follow the update get 0
    // seconds.
    yes.waitingFiles = 2;
    RunStartupChecks({}, yes);
    EXPECT_EQ(yes.calls, (Calls { "reopen", "file", "ask", "update:5", "checks:0", "menus" }));

    FakeServices no;
    no.waitingFiles = 2;
    no.answerYes = false;
    RunStartupChecks({}, no);
    EXPECT_EQ(no.calls, (Calls { "reopen", "file", "ask", "menus" }));

    // Nothing applied: nothing to check.
    FakeServices nothing;
    nothing.waitingFiles = 1;
    nothing.applied = 0;
    RunStartupChecks({}, nothing);
    EXPECT_EQ(nothing.calls, (Calls { "reopen", "file", "ask", "update:0", "menus" }));
}

TEST(StartupChecks, StartedByDownloaderOrLauncherAppliesFilesUnasked)
{
    // No "ask" is expected in either run here, and the checks get 15 seconds instead of the 0 of a
    // start by hand.
    StartupSettings byPulldock;
    byPulldock.startedByPulldock = true;
    byPulldock.downloadAndUpdateAtStartup = true; // not again: the downloader just ran
    FakeServices services;
    services.waitingFiles = 3;
    RunStartupChecks(byPulldock, services);
    EXPECT_EQ(services.calls, (Calls { "reopen", "file", "update:5", "checks:15", "menus" }));

    // A scheduled start also runs the stop-loss check before the charts are reopened, and posts
    // its scheduled update last.
    StartupSettings bySchedule;
    bySchedule.startedBySchedule = true;
    bySchedule.scheduledUpdateMode = true;
    bySchedule.stopLossWarningsAtStartup = true;
    FakeServices scheduled;
    scheduled.waitingFiles = 1;
    RunStartupChecks(bySchedule, scheduled);
    EXPECT_EQ(scheduled.calls,
        (Calls { "stoploss:15", "reopen", "file", "update:5", "checks:15", "menus", "post32798" }));
}

// The checks after the waiting files run only when the files brought prices,
// whoever started the program: with nothing new they would only repeat (and
// e-mail again) the warnings of the old prices.
TEST(StartupChecks, ChecksFollowTheWaitingFilesOnlyWhenTheyBroughtPrices)
{
    StartupSettings byHand;
    StartupSettings byPulldock;
    byPulldock.startedByPulldock = true;
    StartupSettings bySchedule;
    bySchedule.startedBySchedule = true;
    bySchedule.scheduledUpdateMode = true;
    // Each kind of start appears twice, with 5 prices and with none; the two expected lists differ
    // in the update's number and in the "checks" entry, which is absent for 0.
    const struct {
        const char* start;
        StartupSettings settings;
        int applied;
        Calls calls;
    } cases[] = {
        { "by hand", byHand, 5, { "reopen", "file", "ask", "update:5", "checks:0", "menus" } },
        { "by hand", byHand, 0, { "reopen", "file", "ask", "update:0", "menus" } },
        { "by the downloader", byPulldock, 5, { "reopen", "file", "update:5", "checks:15", "menus" } },
        { "by the downloader", byPulldock, 0, { "reopen", "file", "update:0", "menus" } },
        { "by the schedule", bySchedule, 5, { "reopen", "file", "update:5", "checks:15", "menus", "post32798" } },
        { "by the schedule", bySchedule, 0, { "reopen", "file", "update:0", "menus", "post32798" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + ", prices applied: " + std::to_string(c.applied));
        FakeServices services;
        services.waitingFiles = 1;
        services.applied = c.applied;
        RunStartupChecks(c.settings, services);
        EXPECT_EQ(services.calls, c.calls);
    }
}

// Told to end (another program's Quit, the system's signal) while a step runs
// (a warnings window, the update question), the start-up goes no further:
// no later window opens and no downloader starts that would outlive it.
TEST(StartupChecks, AQuitDuringAStepEndsTheStartUpThere)
{
    // Switches on enough steps for a long run. The scheduled start applies the files unasked, so a
    // quit during the question needs the separate run at the end.
    StartupSettings settings;
    settings.startedBySchedule = true;
    settings.scheduledUpdateMode = true;
    settings.stopLossWarningsAtStartup = true;
    settings.alertsAtStartup = true;
    settings.portfolioManagerShown = true;
    settings.stopLossEmailsEnabled = true;
    settings.openAndUpdatePortfolio = true;
    const Calls whole { "stoploss:15", "alerts:15", "reopen", "file", "update:5", "checks:15", "menus",
        "portfolio", "pulldock-email", "post32798", "portfolio+update" };
    // Stops the run at each step in turn. With at = 4 the quit comes during "update:5", so five
    // calls are expected and "checks:15" is not among them. The last round expects the full list,
    // which also proves that the list itself is right.
    for (std::size_t at = 0; at < whole.size(); ++at) {
        SCOPED_TRACE("quit during " + whole[at]);
        FakeServices services;
        services.waitingFiles = 1;
        services.quitDuring = whole[at];
        RunStartupChecks(settings, services);
        EXPECT_EQ(services.calls, Calls(whole.begin(), whole.begin() + static_cast<long>(at) + 1));
    }
    // The answer is still yes, so only the quit can keep the update from running.
    FakeServices asked;
    asked.waitingFiles = 1;
    asked.quitDuring = "ask";
    RunStartupChecks({}, asked);
    EXPECT_EQ(asked.calls, (Calls { "reopen", "file", "ask" }));
}

TEST(StartupChecks, ShownWarningsKeepThePortfolioManagerAndLaterChecksBack)
{
    StartupSettings settings;
    settings.alertsAtStartup = true;
    settings.portfolioManagerShown = true;
    settings.detailedListShown = true;
    FakeServices services;
    // A result of 1 stands for a warning that was shown. The files are still applied, but "checks"
    // does not follow "update:5" and "portfolio" is absent.
    services.warningResult = 1;
    services.waitingFiles = 1;
    RunStartupChecks(settings, services);
    EXPECT_EQ(
        services.calls, (Calls { "alerts:0", "reopen", "file", "detailed", "ask", "update:5", "menus" }));

    // The same settings with a result of 0 bring the portfolio manager back, after the menus.
    FakeServices quiet;
    RunStartupChecks(settings, quiet);
    EXPECT_EQ(quiet.calls, (Calls { "alerts:0", "reopen", "file", "detailed", "menus", "portfolio" }));
}

TEST(StartupChecks, OpeningAFileSkipsTheChecksWithAWarning)
{
    StartupSettings settings;
    // The stop-loss check is switched on so that there is something to skip: "skipped" is recorded
    // where "stoploss" would have been.
    settings.shellOpen = true;
    settings.stopLossWarningsAtStartup = true;
    FakeServices services;
    RunStartupChecks(settings, services);
    EXPECT_EQ(services.calls, (Calls { "skipped", "reopen", "file", "menus" }));
}

TEST(StartupChecks, EmailAlertsStartTheDownloaderInsteadOfTheStartupUpdate)
{
    StartupSettings settings;
    // Both the e-mails and the start-up download are asked for, and only "pulldock-email" may run.
    settings.alertEmailsEnabled = true;
    settings.downloadAndUpdateAtStartup = true;
    settings.alertsSystemWorkingConfirm = true;
    settings.openAndUpdatePortfolio = true;
    FakeServices services;
    RunStartupChecks(settings, services);
    EXPECT_EQ(services.calls,
        (Calls { "reopen", "file", "menus", "timer10", "pulldock-email", "portfolio+update" }));

    // With the e-mails off the same settings give "web+today" in that place, while the steps
    // around it stay the same.
    settings.alertEmailsEnabled = false;
    FakeServices update;
    RunStartupChecks(settings, update);
    EXPECT_EQ(
        update.calls, (Calls { "reopen", "file", "menus", "timer10", "web+today", "portfolio+update" }));
}

} // namespace
