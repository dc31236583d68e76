// The scheduled update: the stored choices, the task made from them, what OK
// saves and says, and the dialog under the test display.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>

#include <filesystem>
#include <optional>

#include "database/hour_minute_ctrl.h"
#include "database/schedule_reg_data_updt_dlg.h"
#include "database/schedule_update_logic.h"
#include "foundation/registry_helpers.h"
#include "shell/preferences_dlg.h"
#include "shell/settings_table.h"
#include "tests/database/fake_database_host.h"
#include "tests/database/store_setting.h"
#include "tests/support/fake_command_runner.h"
#include "tests/support/local_time.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wx_screenshot.h"
#include "tests/support/wx_window_driving.h"

namespace {

using testsupport::FakeCommandRunner;
using testsupport::LocalTime;
using testsupport::StoreSetting;

// The fake runner matches commands by their text, so this must equal the enable command exactly
// for a test to make that one step fail.
constexpr const char* kEnable = "systemctl --user enable --now KelvaneRegularDataUpdate.timer";

// Wednesday 14/03/2012 at 19:00.
const std::tm kNow = LocalTime(2012, 3, 14, 19, 0);

// GetRegValueInt returns 0 on success. An empty result means the setting was never written, which
// the tests must tell apart from a stored 0, the value for "switched off".
std::optional<int> Stored(const char* name)
{
    int value = 0;
    if (GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, &value) != 0)
        return std::nullopt;
    return value;
}

// A program folder that holds a launcher which can run.
std::string ProgramFolder(const testsupport::TempDir& temp)
{
    // Write alone does not make the file executable; the permissions call does, and without it
    // Accept would refuse the launcher.
    const std::string launcher = temp.Write("bin/tockmere", "#!/bin/sh\n");
    std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
    return temp.File("bin");
}

// Members are built in the order they are declared: m_folder needs m_temp, and m_logic needs both
// m_runner and m_folder, so moving a line here can hand one of them an unbuilt object.
class ScheduleUpdateTest : public ::testing::Test {
protected:
    FakeDatabaseHost m_host;
    FakeCommandRunner m_runner;
    testsupport::TempDir m_temp;
    std::string m_folder = ProgramFolder(m_temp);
    ScheduleUpdateLogic m_logic {m_runner, m_folder};
};

TEST_F(ScheduleUpdateTest, StoredChoicesAreReadWithTheirDefaults)
{
    // The fields are on/off, frequency (0 daily, 1 weekly, 2 monthly), hour, minute and weekday,
    // where 5 is Friday. With nothing stored the result is off, daily, 18:00, Friday.
    EXPECT_EQ(ScheduleUpdateLogic::ReadChoices(), (ScheduleChoices {false, 0, 18, 0, 5}));
    StoreSetting("SchedUpdateRequired", 1);
    StoreSetting("SchedUpdtFreq", 2);
    // The time is one number with the minute in the high 16 bits and the hour in the low ones: 30
    // * 65536 + 7 = 1966087 reads back as 07:30.
    StoreSetting("SchedUpdtTime", 30 * 65536 + 7);
    StoreSetting("SchedUpdtDay", 3);
    EXPECT_EQ(ScheduleUpdateLogic::ReadChoices(), (ScheduleChoices {true, 2, 7, 30, 3}));
    // Damaged values fall back one by one.
    StoreSetting("SchedUpdtFreq", 3);
    // Minute 61 spoils the whole time, so the valid hour 7 is dropped as well and 18:00 comes
    // back. Frequency 3 and day 7 lie just past their ranges, while the stored "on" is kept.
    StoreSetting("SchedUpdtTime", 61 * 65536 + 7);
    StoreSetting("SchedUpdtDay", 7);
    EXPECT_EQ(ScheduleUpdateLogic::ReadChoices(), (ScheduleChoices {true, 0, 18, 0, 5}));
}

TEST_F(ScheduleUpdateTest, TheTaskStartsOnTheFirstChosenDayFromToday)
{
    struct Case {
        const char* what;
        ScheduleChoices choices;
        int frequency;
        TaskTime start;
    };
    // Now is Wednesday the 14th at 19:00. The start is the first matching day counted from today,
    // even when the hour has passed: weekday 3 at 18:00 still gives the 14th. Friday gives the
    // 16th, and a monthly task on a Tuesday starts on the 20th.
    const Case cases[] = {
        {"daily starts today", {true, 0, 18, 0, 5}, CScheduledTask::Daily, {2012, 3, 14, 18, 0}},
        {"weekly on Friday", {true, 1, 6, 45, 5}, CScheduledTask::Weekly, {2012, 3, 16, 6, 45}},
        {"weekly on today's day", {true, 1, 18, 0, 3}, CScheduledTask::Weekly, {2012, 3, 14, 18, 0}},
        {"monthly from Tuesday", {true, 2, 18, 0, 2}, CScheduledTask::Monthly, {2012, 3, 20, 18, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new task for each case, so that no field set by an earlier case can satisfy a check.
        CScheduledTask task(m_runner);
        m_logic.FillTask(task, c.choices, kNow);
        TaskTime start;
        ASSERT_TRUE(task.GetStartTime(start));
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(task.GetFrequency(), c.frequency);
        EXPECT_EQ(task.GetProgram(), m_folder + "/tockmere");
        EXPECT_EQ(task.GetWorkingDirectory(), m_folder);
    }
}

TEST_F(ScheduleUpdateTest, OkUntickedWithNoTaskStoresOffAndSaysNothing)
{
    // Stored as on beforehand, so the 0 read afterwards proves that Accept wrote it.
    StoreSetting("SchedUpdateRequired", 1);
    EXPECT_TRUE(m_logic.Accept({false, 1, 9, 15, 2}, 1, kNow));
    EXPECT_EQ(Stored("SchedUpdateRequired"), 0);
    EXPECT_EQ(Stored("SchedUpdateType"), 1);
    EXPECT_EQ(Stored("SchedUpdtFreq"), 1);
    // 09:15 is packed as 15 * 65536 + 9 = 983049. Frequency, time and day are saved even when the
    // schedule is off, so they are there the next time the dialog opens.
    EXPECT_EQ(Stored("SchedUpdtTime"), 15 * 65536 + 9);
    EXPECT_EQ(Stored("SchedUpdtDay"), 2);
    EXPECT_TRUE(m_host.events.empty());
}

TEST_F(ScheduleUpdateTest, ATaskThatCouldNotBeMadeLeavesTheScheduleOffAndTheDialogOpen)
{
    // Only the enable step fails here. Accept returns false, which keeps the dialog open, and the
    // setting stays unwritten rather than becoming 0.
    m_runner.failing.insert(kEnable);
    EXPECT_FALSE(m_logic.Accept({true, 0, 18, 0, 5}, 1, kNow));
    EXPECT_EQ(Stored("SchedUpdateRequired"), std::nullopt);
    ASSERT_EQ(m_host.events.size(), 1u);
    // A find result of 0 means the message begins with this text; what follows it is left open.
    EXPECT_EQ(m_host.events[0].find("box[Kelvane]: Failed to create a regular data update schedule."), 0u);
    // Without a program folder there is no launcher to run.
    ScheduleUpdateLogic nowhere(m_runner, "");
    // Cleared so that the second refusal can come only from the empty folder and not from the
    // failing command.
    m_runner.failing.clear();
    EXPECT_FALSE(nowhere.Accept({true, 0, 18, 0, 5}, 1, kNow));
    EXPECT_EQ(Stored("SchedUpdateRequired"), std::nullopt);
}

// A task that names a launcher that is not there would never run, and still say it was made.
TEST_F(ScheduleUpdateTest, AScheduleWhoseLauncherCannotRunIsRefusedAndNothingStored)
{
    struct Case {
        const char* what;
        std::string folder;
    };
    // Written without the permission change that ProgramFolder makes, so the file exists but
    // cannot be run.
    const std::string unrunnable = m_temp.File("unrunnable");
    m_temp.Write("unrunnable/tockmere", "not a program");
    // A directory normally carries execute permission too, so a check of existence and permission
    // alone would accept this one.
    std::filesystem::create_directories(m_temp.File("folder/tockmere"));
    const Case cases[] = {
        {"no launcher there", m_temp.File("empty")},
        {"a launcher that may not run", unrunnable},
        {"a folder of its name", m_temp.File("folder")},
        {"the program's folder unknown", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_host.events.clear();
        ScheduleUpdateLogic logic(m_runner, c.folder);
        EXPECT_FALSE(logic.Accept({true, 0, 18, 0, 5}, 1, kNow));
        ASSERT_EQ(m_host.events.size(), 1u);
        EXPECT_NE(m_host.events[0].find("A regular data update schedule cannot be created: the update launcher \""
                      + logic.LauncherPath() + "\" does not exist or cannot be run."),
            std::string::npos)
            << m_host.events[0];
        for (const char* name : {"SchedUpdateRequired", "SchedUpdateType", "SchedUpdtFreq", "SchedUpdtTime"})
            EXPECT_EQ(Stored(name), std::nullopt) << name;
        // The launcher is checked before any command is run, so a refusal leaves no half-made
        // timer behind.
        EXPECT_TRUE(m_runner.commands.empty());
    }
    // Switching the schedule off needs no launcher.
    ScheduleUpdateLogic off(m_runner, m_temp.File("empty"));
    EXPECT_TRUE(off.Accept({false, 0, 18, 0, 5}, 1, kNow));
    EXPECT_EQ(Stored("SchedUpdateRequired"), 0);
}

TEST_F(ScheduleUpdateTest, AMadeTaskIsStoredAsOnAndTellsTheRealNextRun)
{
    struct Case {
        const char* what;
        ScheduleChoices choices;
        const char* said;
        bool monthFirst = false;
    };
    // At 19:00 on Wednesday the 14th a daily 18:00 run moves on to the 15th, and a Wednesday 18:30
    // run to the 21st. The monthly case uses the 28th as now, and its run on Friday the 30th adds
    // the note because February has no such day.
    const Case cases[] = {
        {"daily, today's time passed", {true, 0, 18, 0, 5},
         "A regular data update schedule has been created.\nNext run will be on 15/03/2012 at 18:00."},
        {"daily, in the month-first order chosen", {true, 0, 18, 0, 5},
         "A regular data update schedule has been created.\nNext run will be on 03/15/2012 at 18:00.", true},
        {"weekly on today's day, time passed", {true, 1, 18, 30, 3},
         "A regular data update schedule has been created.\nNext run will be on 21/03/2012 at 18:30."},
        {"monthly on a day some months lack", {true, 2, 20, 0, 5},
         "A regular data update schedule has been created.\nNext run will be on 30/03/2012 at 20:00."
         "\nMonths that have no day 30 are skipped."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_host.events.clear();
        // The date order is a global preference, so it is set for each case; otherwise the
        // month-first case would carry over into the ones after it.
        thePreferences.SetUserDateFormat(c.monthFirst ? MonthFirstDateFormat : DayFirstDateFormat);
        // Fridays after Wednesday 28/03 are the 30th.
        const std::tm now = c.choices.frequency == 2 ? LocalTime(2012, 3, 28, 19, 0) : kNow;
        EXPECT_TRUE(m_logic.Accept(c.choices, 1, now));
        EXPECT_EQ(Stored("SchedUpdateRequired"), 1);
        ASSERT_EQ(m_host.events.size(), 1u);
        EXPECT_EQ(m_host.events[0], std::string("box[Kelvane]: ") + c.said);
    }
    // Switching it off again removes the task and says so.
    m_host.events.clear();
    // The loop above has left a task in place, so unticking now has something to delete and says
    // so, unlike the test that starts without a task.
    EXPECT_TRUE(m_logic.Accept({false, 0, 18, 0, 5}, 1, kNow));
    EXPECT_EQ(m_host.events, (std::vector<std::string> {"box[Kelvane]: The regular update schedule has been deleted"}));
    EXPECT_EQ(Stored("SchedUpdateRequired"), 0);
}

TEST_F(ScheduleUpdateTest, AVendorScheduleNeedsTheAccountDetailsFirst)
{
    // With update type 2 Accept returns true, so the dialog may close, yet it only shows the
    // message: no setting is written and no command is run.
    EXPECT_TRUE(m_logic.Accept({true, 0, 18, 0, 5}, 2, kNow));
    ASSERT_EQ(m_host.events.size(), 1u);
    EXPECT_NE(m_host.events[0].find("you will need to set your Customer ID and password"), std::string::npos);
    for (const char* name : {"SchedUpdateRequired", "SchedUpdateType", "SchedUpdtFreq"})
        EXPECT_EQ(Stored(name), std::nullopt) << name;
    EXPECT_TRUE(m_runner.commands.empty());
}

TEST_F(ScheduleUpdateTest, DialogOpensOnTheDefaultsAndFollowsTheBoxes)
{
    CScheduleRegDataUpdtDlg dialog(nullptr, m_runner);
    dialog.SetUpdateType(2);
    EXPECT_EQ(dialog.GetTitle(), "Schedule a Regular Automatic Data Update Via Citifeed ");
    EXPECT_FALSE(dialog.EnableBox()->GetValue());
    EXPECT_TRUE(dialog.FrequencyButton(0)->GetValue());
    EXPECT_EQ(dialog.DayList()->GetStringSelection(), "Friday");
    EXPECT_EQ(dialog.TimePicker()->GetValue(), "18:00");
    // While the box is unticked the time, day and frequency controls are all disabled, though they
    // already show the defaults.
    EXPECT_FALSE(dialog.TimePicker()->IsEnabled());
    EXPECT_FALSE(dialog.DayList()->IsEnabled());
    EXPECT_FALSE(dialog.FrequencyButton(1)->IsEnabled());

    // As a click: the control's value first, then its event.
    const auto click = [](wxWindow* control, wxEventType type) {
        wxCommandEvent event(type, control->GetId());
        event.SetEventObject(control);
        control->ProcessWindowEvent(event);
    };
    dialog.EnableBox()->SetValue(true);
    click(dialog.EnableBox(), wxEVT_CHECKBOX);
    EXPECT_TRUE(dialog.TimePicker()->IsEnabled());
    // The day list needs two conditions, the box ticked and a frequency other than daily, so it
    // stays disabled until weekly is chosen.
    EXPECT_FALSE(dialog.DayList()->IsEnabled());
    dialog.FrequencyButton(1)->SetValue(true);
    click(dialog.FrequencyButton(1), wxEVT_RADIOBUTTON);
    EXPECT_TRUE(dialog.DayList()->IsEnabled());
    EXPECT_EQ(dialog.Choices(), (ScheduleChoices {true, 1, 18, 0, 5}));
    // A time is typed as hours and minutes; text that names none keeps the last good time.
    dialog.TimePicker()->ChangeValue("7:05");
    EXPECT_EQ(dialog.Choices(), (ScheduleChoices {true, 1, 7, 5, 5}));
    // SetTime makes 06:30 the last good time. The 24:00 typed next is out of range, so Choices
    // still reports 6 and 30.
    dialog.TimePicker()->SetTime(6, 30);
    dialog.TimePicker()->ChangeValue("24:00");
    EXPECT_EQ(dialog.Choices(), (ScheduleChoices {true, 1, 6, 30, 5}));
}

TEST(HourMinuteTest, OnlyAnHourAndMinuteOfADayAreATime)
{
    // The minute of the day a text names, or none.
    const struct {
        const char* text;
        std::optional<int> minuteOfDay;
    } cases[] = {
        {"18:00", 18 * 60}, {"7:05", 7 * 60 + 5}, {" 23:59 ", 23 * 60 + 59}, {"00:00", 0},
        {"24:00", std::nullopt}, {"12:60", std::nullopt}, {"18:00:00", std::nullopt}, {"1800", std::nullopt},
        {":30", std::nullopt}, {"123:00", std::nullopt}, {"12:5", std::nullopt}, {"", std::nullopt},
        {"ab:cd", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Both are read only when the parse succeeds, so no case relies on what a failed parse
        // leaves in them.
        int hour = -1;
        int minute = -1;
        const bool parsed = ParseHourMinute(c.text, &hour, &minute);
        EXPECT_EQ(parsed ? std::optional<int>(hour * 60 + minute) : std::nullopt, c.minuteOfDay);
    }
}

TEST_F(ScheduleUpdateTest, DialogOkUntickedSavesOffAndEscapeSavesNothing)
{
    // The Escape pass has to come first: it expects the settings to be absent, and the OK pass
    // writes them.
    for (const bool ok : {false, true}) {
        CScheduleRegDataUpdtDlg dialog(nullptr, m_runner);
        bool shot = true;
        // Registered before ShowModal, which blocks until the dialog closes; the callback acts on
        // the open dialog from within that call.
        testsupport::WhenOpen<CScheduleRegDataUpdtDlg>([&](CScheduleRegDataUpdtDlg& open) {
            if (ok) {
                shot = testsupport::TakeScreenshot(open, "database_schedule_update");
                testsupport::PressButton(open, wxID_OK);
            } else {
                testsupport::PressEscape(open);
            }
        });
        EXPECT_EQ(dialog.ShowModal(), ok ? wxID_OK : wxID_CANCEL);
        EXPECT_TRUE(shot);
        EXPECT_EQ(Stored("SchedUpdateRequired"), ok ? std::optional<int>(0) : std::nullopt);
        // 18:00 is stored as plain 18, because minute 0 adds nothing in the high bits.
        EXPECT_EQ(Stored("SchedUpdtTime"), ok ? std::optional<int>(18) : std::nullopt);
    }
    EXPECT_TRUE(m_host.events.empty());
}

} // namespace
