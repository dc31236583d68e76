/*
 * Checks how one scheduled task is saved, replaced, deleted and timed, either as a pair of user
 * systemd units or as one marked crontab line. The fixture points XDG_CONFIG_HOME at a temporary
 * folder and gives the task a fake runner, so a save shows up as files in that folder and as
 * commands and crontab text in the runner. Tests steer the path by putting command texts in the
 * runner's failing set: a failing show-environment sends the save to cron, and a later failure
 * brings out the undo steps. The next-run table at the end uses fixed local times and no files.
 */
#include "foundation/scheduled_task.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "tests/support/fake_command_runner.h"
#include "tests/support/local_time.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::FakeCommandRunner;
using testsupport::LocalTime;

// The name is also spelled out in the command texts and crontab markers below, so a change here
// has to be made there too.
constexpr const char* kName = "KelvaneRegularDataUpdate";
// This is the first command of a save. When it fails, the task goes into the crontab instead of
// into unit files.
constexpr const char* kNoSystemd = "systemctl --user show-environment";
constexpr const char* kEnable = "systemctl --user enable --now KelvaneRegularDataUpdate.timer";

// Wednesday 14/03/2012 at 18:30.
constexpr TaskTime kWednesday {2012, 3, 14, 18, 30};

// Member order matters: m_config is built from the path of m_dir, and m_task from m_runner.
// Destruction runs the other way, so neither outlives what it was built from.
class ScheduledTaskTest : public ::testing::Test {
protected:
    // Leaves a task that can be saved as it stands, so each test changes only what it is about.
    ScheduledTaskTest()
        : m_config("XDG_CONFIG_HOME", m_dir.Path().c_str())
    {
        m_task.SetStartTime(kWednesday);
        m_task.SetFrequency(CScheduledTask::Daily);
        m_task.SetProgram("/opt/kelvane/tockmere");
        m_task.SetWorkingDirectory("/opt/kelvane");
        // A fixed environment keeps the expected unit text the same in whatever session the tests
        // run.
        m_task.SetEnvironment({{"DISPLAY", ":1"}});
    }

    // The suffix includes its dot: ".timer" reads systemd/user/KelvaneRegularDataUpdate.timer
    // under the temporary folder.
    std::string Unit(const char* suffix) const { return m_dir.Read(std::string("systemd/user/") + kName + suffix); }
    bool UnitExists(const char* suffix) const
    {
        return std::filesystem::exists(m_dir.Path() / "systemd/user" / (std::string(kName) + suffix));
    }
    // The task never writes these texts itself, so a test can tell a kept or restored unit from a
    // rewritten one.
    void WriteOldUnits() const
    {
        m_dir.Write(std::string("systemd/user/") + kName + ".service", "old service\n");
        m_dir.Write(std::string("systemd/user/") + kName + ".timer", "old timer\n");
    }

    testsupport::TempDir m_dir;
    testsupport::ScopedEnv m_config;
    FakeCommandRunner m_runner;
    CScheduledTask m_task {m_runner};
};

// 14 March 2012 is a Wednesday, hence "Wed" for systemd and 3 for cron. The five cron fields have
// no year, so a single dated run gives an empty cron text, and NotSet is treated like Once.
TEST_F(ScheduledTaskTest, CalendarAndCronTextsFollowTheFrequency)
{
    struct Case {
        int frequency;
        const char* onCalendar;
        const char* cron;
    };
    const Case cases[] = {
        {CScheduledTask::Daily, "*-*-* 18:30:00", "30 18 * * *"},
        {CScheduledTask::Weekly, "Wed *-*-* 18:30:00", "30 18 * * 3"},
        {CScheduledTask::Monthly, "*-*-14 18:30:00", "30 18 14 * *"},
        {CScheduledTask::Once, "2012-03-14 18:30:00", ""},
        {CScheduledTask::NotSet, "2012-03-14 18:30:00", ""},
    };
    // systemd-analyze, where present, must read every text we write.
    bool canCheck = access("/usr/bin/systemd-analyze", X_OK) == 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        m_task.SetFrequency(c.frequency);
        EXPECT_EQ(m_task.OnCalendar(), c.onCalendar);
        EXPECT_EQ(m_task.CronSchedule(), c.cron);
        if (canCheck) {
            // A real runner is needed here, since the question is whether systemd itself accepts
            // the text.
            platform::CommandResult checked
                = platform::SystemCommandRunner().Run({"systemd-analyze", "calendar", m_task.OnCalendar()});
            EXPECT_TRUE(checked.Succeeded()) << checked.errors;
        }
    }
}

TEST_F(ScheduledTaskTest, SavingWritesBothUnitsAndEnablesTheTimer)
{
    m_task.SetFrequency(CScheduledTask::Weekly);
    // In a unit file systemd reads % as a specifier and $ as a variable, so the expected ExecStart
    // doubles both, and the inner quotes get a backslash.
    m_task.SetProgram("/opt/50% \"off\"/tockmere");
    // The parameters are split at the space and quoted one by one, giving "/x" and "$$HOME".
    m_task.SetParameters("/x $HOME");
    ASSERT_EQ(m_task.SaveTask(kName, false), kTaskOk);

    EXPECT_EQ(Unit(".service"),
              "[Unit]\nDescription=Kelvane regular data update\nConditionACPower=true\n\n"
              "[Service]\nType=oneshot\nWorkingDirectory=/opt/kelvane\nEnvironment=\"DISPLAY=:1\"\n"
              "ExecStart=\"/opt/50%% \\\"off\\\"/tockmere\" \"/x\" \"$$HOME\"\n");
    EXPECT_EQ(Unit(".timer"),
              "[Unit]\nDescription=Kelvane regular data update\n\n[Timer]\nOnCalendar=Wed *-*-* 18:30:00\n\n"
              "[Install]\nWantedBy=timers.target\n");
    // The order counts: probe, reload so that systemd knows the new files, enable, and only then a
    // look for a crontab line left by an earlier save. No such line is there, so no crontab write
    // follows.
    EXPECT_EQ(m_runner.commands,
              (std::vector<std::string> {kNoSystemd, "systemctl --user daemon-reload", kEnable, "crontab -l"}));

    // The first save had the condition without asking for it, so it is on by default and only an
    // explicit false removes it.
    m_task.SetDontStartOnBatteries(false);
    ASSERT_EQ(m_task.SaveTask(kName, false), kTaskOk);
    EXPECT_EQ(Unit(".service").find("ConditionACPower"), std::string::npos);
}

// Bad input has to be refused before the first command, even before the probe, which is why the
// command list must be empty and not merely free of enable.
TEST_F(ScheduledTaskTest, TasksThatCannotBeWrittenFailWithoutTouchingTheSystem)
{
    struct Case {
        const char* what;
        // Makes one change to a task that is otherwise complete. The two name cases change nothing
        // and rely on the name alone.
        std::function<void(CScheduledTask&)> spoil;
        const char* name;
    };
    // The line break would end the ExecStart line and start a directive of its own, and "../evil"
    // would put the units outside systemd/user.
    const Case cases[] = {
        {"empty program", [](CScheduledTask& t) { t.SetProgram(""); }, kName},
        {"relative program", [](CScheduledTask& t) { t.SetProgram("tockmere"); }, kName},
        {"no start", [](CScheduledTask& t) { t.SetStartTime(TaskTime {}); }, kName},
        {"end date", [](CScheduledTask& t) { t.SetEndDate(2013, 1, 1); }, kName},
        {"line break", [](CScheduledTask& t) { t.SetParameters("a\nExecStartPre=/bin/rm"); }, kName},
        {"bad variable", [](CScheduledTask& t) { t.SetEnvironment({{"A B", "1"}}); }, kName},
        {"empty name", [](CScheduledTask&) {}, ""},
        {"name outside the folder", [](CScheduledTask&) {}, "../evil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new runner and task for each case keep one spoiled setting or recorded command from
        // leaking into the next.
        FakeCommandRunner runner;
        CScheduledTask task(runner);
        task.SetStartTime(kWednesday);
        task.SetFrequency(CScheduledTask::Daily);
        task.SetProgram("/opt/kelvane/tockmere");
        c.spoil(task);
        EXPECT_EQ(task.SaveTask(c.name, false), kTaskFailed);
        EXPECT_TRUE(runner.commands.empty());
    }
    // All cases share the fixture's configuration folder, so one look after the loop covers them
    // all.
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path() / "systemd"));
}

// Enable fails after the new units are in place, so the save has to put the old texts back and
// still report failure.
TEST_F(ScheduledTaskTest, AFailedEnableKeepsTheWorkingSchedule)
{
    WriteOldUnits();
    m_runner.failing.insert(kEnable);
    EXPECT_EQ(m_task.SaveTask(kName, false), kTaskFailed);
    EXPECT_EQ(Unit(".service"), "old service\n");
    EXPECT_EQ(Unit(".timer"), "old timer\n");
    // The last reload makes systemd read the restored files instead of keeping the failed ones
    // loaded.
    EXPECT_EQ(m_runner.commands.back(), "systemctl --user daemon-reload");
    // A disable during the undo would stop the old timer, which is still good.
    for (const std::string& command : m_runner.commands)
        EXPECT_EQ(command.find("disable"), std::string::npos) << command;
}

// With no earlier units to restore, undoing means deleting both files. The disable is wanted here,
// unlike in the test above, because there is no working timer to protect.
TEST_F(ScheduledTaskTest, AFailedFirstSaveLeavesNoHalfMadeTimer)
{
    m_runner.failing.insert("systemctl --user daemon-reload");
    EXPECT_EQ(m_task.SaveTask(kName, false), kTaskFailed);
    EXPECT_FALSE(UnitExists(".service"));
    EXPECT_FALSE(UnitExists(".timer"));
    EXPECT_NE(std::find(m_runner.commands.begin(), m_runner.commands.end(),
                        "systemctl --user disable --now KelvaneRegularDataUpdate.timer"),
              m_runner.commands.end());
}

// A timer or cron starts the run with a HOME of its own, not the session's:
// the task carries what decides where the data folder and the settings are,
// and the display, as the session that made it had them.
TEST_F(ScheduledTaskTest, TheTaskCarriesTheSessionsFolderVariables)
{
    testsupport::ScopedEnv home("HOME", "/home/session user");
    testsupport::ScopedEnv data("XDG_DATA_HOME", "/data/of the session");
    testsupport::ScopedEnv registry("KELVANE_REGISTRY", "/settings/registry.sqlite");
    testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", "/run/user/7");
    testsupport::ScopedEnv display("DISPLAY", ":7");
    // WAYLAND_DISPLAY gets nullptr and XAUTHORITY an empty text, and neither is in the expected
    // list: a variable without a value is not carried.
    testsupport::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    testsupport::ScopedEnv xauthority("XAUTHORITY", "");
    TaskEnvironment captured = CapturedTaskEnvironment();
    // Sorting makes the comparison independent of the order of capture. XDG_CONFIG_HOME is
    // expected too, because the fixture sets it.
    std::sort(captured.begin(), captured.end());
    EXPECT_EQ(captured,
              (TaskEnvironment {{"DISPLAY", ":7"}, {"HOME", "/home/session user"},
                                {"KELVANE_REGISTRY", "/settings/registry.sqlite"},
                                {"XDG_CONFIG_HOME", m_dir.Path().string()},
                                {"XDG_DATA_HOME", "/data/of the session"}, {"XDG_RUNTIME_DIR", "/run/user/7"}}));

    m_task.SetEnvironment(captured);
    ASSERT_EQ(m_task.SaveTask(kName, false), kTaskOk);
    // The quotes go round the whole assignment, so the space in the folder name stays part of the
    // value. The line breaks in the searched text make sure it has a line to itself.
    EXPECT_NE(Unit(".service").find("\nEnvironment=\"HOME=/home/session user\"\n"), std::string::npos)
        << Unit(".service");
}

// A second argument of true makes SaveTask refuse a name already in use, and false lets it
// overwrite. The unit files alone count as an existing task here, as nothing was saved before.
TEST_F(ScheduledTaskTest, AnExistingTaskIsReplacedOnlyWhenAllowed)
{
    WriteOldUnits();
    EXPECT_EQ(m_task.SaveTask(kName, true), kTaskExists);
    EXPECT_EQ(Unit(".timer"), "old timer\n");
    EXPECT_EQ(m_task.SaveTask(kName, false), kTaskOk);
    EXPECT_EQ(Unit(".timer"), m_task.TimerUnit());
}

TEST_F(ScheduledTaskTest, WithoutUserSystemdOneCrontabLineIsReplacedAndTheRestKept)
{
    m_runner.failing.insert(kNoSystemd);
    // These lines hold a setting, a comment, a double space and a bare %, all of which must come
    // through byte for byte.
    const std::string others = "MAILTO=me\n# nightly backup\n0 2 * * * backup  --all %\n";
    // The old entry is known by the marker at its end, not by its schedule or command. The last
    // line has no line break, so the save must add one before appending.
    m_runner.crontab = others + "0 9 * * * old # kelvane task KelvaneRegularDataUpdate\n@reboot last";
    m_task.SetFrequency(CScheduledTask::Monthly);
    // Cron takes a bare % as a line break, so it becomes \%. The apostrophe closes the shell
    // quote, is added escaped, and the quote opens again: it's turns into 'it'\''s'.
    m_task.SetProgram("/opt/it's 100%/tockmere");
    m_task.SetEnvironment({{"XDG_RUNTIME_DIR", "/run/user/7"}, {"DISPLAY", ":1"}});

    ASSERT_EQ(m_task.SaveTask(kName, false), kTaskOk);
    EXPECT_EQ(*m_runner.crontab,
              others + "@reboot last\n"
                       "30 18 14 * * cd '/opt/kelvane' && XDG_RUNTIME_DIR='/run/user/7' DISPLAY=':1' "
                       "'/opt/it'\\''s 100\\%/tockmere' # kelvane task KelvaneRegularDataUpdate\n");
    EXPECT_FALSE(UnitExists(".timer"));

    // Refusing and deleting work on the crontab too, through the same marker.
    EXPECT_EQ(m_task.SaveTask(kName, true), kTaskExists);
    ASSERT_EQ(m_task.DeleteTask(kName), kTaskOk);
    EXPECT_EQ(*m_runner.crontab, others + "@reboot last\n");
    EXPECT_EQ(m_task.DeleteTask(kName), kTaskNotFound);
}

// Each way of saving has to clear what the other one left, or the task would run twice.
TEST_F(ScheduledTaskTest, TheCopyKeptTheOtherWayGoesOnceTheNewOneIsMade)
{
    // Made by cron first, then systemd answers: the crontab line goes, the rest stays.
    m_runner.failing.insert(kNoSystemd);
    m_runner.crontab = "0 2 * * * backup\n";
    ASSERT_EQ(m_task.SaveTask(kName, false), kTaskOk);
    m_runner.failing.clear();
    ASSERT_EQ(m_task.SaveTask(kName, false), kTaskOk);
    EXPECT_EQ(*m_runner.crontab, "0 2 * * * backup\n");
    EXPECT_TRUE(UnitExists(".timer"));
    // And back: the timer goes once the crontab line is in.
    m_runner.failing.insert(kNoSystemd);
    ASSERT_EQ(m_task.SaveTask(kName, false), kTaskOk);
    EXPECT_FALSE(UnitExists(".timer"));
    EXPECT_FALSE(UnitExists(".service"));
    EXPECT_NE(m_runner.crontab->find("# kelvane task KelvaneRegularDataUpdate"), std::string::npos);
}

// A cron job runs outside the login session, so the runtime folder has to be in the line. If the
// task has none, /run/user/ and the user's number are used, for example /run/user/1000.
TEST_F(ScheduledTaskTest, CronLineSetsTheRuntimeFolderItWasNotGiven)
{
    m_runner.failing.insert(kNoSystemd);
    m_task.SetEnvironment({});
    ASSERT_EQ(m_task.SaveTask(kName, false), kTaskOk);
    EXPECT_EQ(*m_runner.crontab,
              "30 18 * * * cd '/opt/kelvane' && XDG_RUNTIME_DIR='/run/user/" + std::to_string(getuid())
                  + "' '/opt/kelvane/tockmere' # kelvane task KelvaneRegularDataUpdate\n");
}

// A failed read must not pass for an empty crontab, since writing back would then wipe the user's
// own lines.
TEST_F(ScheduledTaskTest, ACrontabThatCannotBeReadOrWrittenIsLeftAlone)
{
    const std::string mine = "0 2 * * * backup\n";
    for (const char* failing : {"crontab -l", "crontab -"}) {
        SCOPED_TRACE(failing);
        FakeCommandRunner runner;
        // Only one of the two crontab commands fails at a time. When reading fails, writing would
        // still work, so a save that carried on would change the text and be caught.
        runner.failing = {kNoSystemd, failing};
        runner.crontab = mine;
        CScheduledTask task(runner);
        task.SetStartTime(kWednesday);
        task.SetFrequency(CScheduledTask::Daily);
        task.SetProgram("/opt/kelvane/tockmere");
        EXPECT_EQ(task.SaveTask(kName, false), kTaskFailed);
        EXPECT_EQ(runner.crontab, mine);
    }
}

TEST_F(ScheduledTaskTest, DeletingRemovesTheTimer)
{
    ASSERT_EQ(m_task.SaveTask(kName, false), kTaskOk);
    // Forgets the commands of the save, so that index 0 below is the first command of the delete.
    m_runner.commands.clear();
    EXPECT_EQ(m_task.DeleteTask(kName), kTaskOk);
    EXPECT_FALSE(UnitExists(".service"));
    EXPECT_FALSE(UnitExists(".timer"));
    EXPECT_EQ(m_runner.commands[0], "systemctl --user disable --now KelvaneRegularDataUpdate.timer");
    EXPECT_EQ(m_task.DeleteTask(kName), kTaskNotFound);
    // An empty name is an error, not a task that happens to be missing.
    EXPECT_EQ(m_task.DeleteTask(""), kTaskFailed);
}

// NextRun is worked out from the frequency, the start and the given time. The runner is there only
// because the constructor takes one.
TEST(ScheduledTaskNextRun, IsTheFirstRunStillAhead)
{
    struct Case {
        const char* what;
        int frequency;
        TaskTime start;
        std::tm now;
        // An empty TaskTime stands for no further run, as in the case of a single run already
        // past.
        TaskTime next;
    };
    // A run at exactly the present minute counts as passed: at 18:30 the daily task moves to the
    // 15th. A monthly task skips months without its day, so from 31 March it goes to 31 May, while
    // the 29th does exist in February 2012.
    const Case cases[] = {
        {"daily, time still ahead", CScheduledTask::Daily, kWednesday, LocalTime(2012, 3, 14, 17, 0),
         {2012, 3, 14, 18, 30}},
        {"daily, time passed", CScheduledTask::Daily, kWednesday, LocalTime(2012, 3, 14, 18, 30),
         {2012, 3, 15, 18, 30}},
        {"daily, end of the year", CScheduledTask::Daily, {2012, 12, 31, 9, 0}, LocalTime(2012, 12, 31, 10, 0),
         {2013, 1, 1, 9, 0}},
        {"weekly on the day", CScheduledTask::Weekly, kWednesday, LocalTime(2012, 3, 14, 8, 0),
         {2012, 3, 14, 18, 30}},
        {"weekly, passed", CScheduledTask::Weekly, kWednesday, LocalTime(2012, 3, 14, 19, 0), {2012, 3, 21, 18, 30}},
        {"weekly, start ahead", CScheduledTask::Weekly, {2012, 3, 16, 18, 0}, LocalTime(2012, 3, 12, 19, 0),
         {2012, 3, 16, 18, 0}},
        {"monthly, passed", CScheduledTask::Monthly, kWednesday, LocalTime(2012, 3, 14, 19, 0),
         {2012, 4, 14, 18, 30}},
        {"monthly on the 31st skips short months", CScheduledTask::Monthly, {2012, 3, 31, 18, 0},
         LocalTime(2012, 3, 31, 19, 0), {2012, 5, 31, 18, 0}},
        {"monthly on the 29th in a leap year", CScheduledTask::Monthly, {2012, 1, 29, 18, 0},
         LocalTime(2012, 2, 1, 0, 0), {2012, 2, 29, 18, 0}},
        {"once, ahead", CScheduledTask::Once, kWednesday, LocalTime(2012, 3, 1, 0, 0), kWednesday},
        {"once, passed", CScheduledTask::Once, kWednesday, LocalTime(2012, 3, 15, 0, 0), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeCommandRunner runner;
        CScheduledTask task(runner);
        task.SetFrequency(c.frequency);
        task.SetStartTime(c.start);
        EXPECT_EQ(task.NextRun(c.now), c.next);
    }
}

} // namespace
