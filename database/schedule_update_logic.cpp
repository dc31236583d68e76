/*
 * Stores the user's choices for the regular update and creates or deletes the scheduled task that
 * carries them out. ReadChoices supplies the dialog with the stored values, and Accept takes the
 * edited ones back. Accept checks what the update needs, writes the settings, and then calls
 * CreateSchedule or DeleteSchedule. FillTask turns the choices into a start date, a program and a
 * frequency for the task. The setting that marks the schedule as on is written last, after the
 * task has been saved.
 */
#include "database/schedule_update_logic.h"

#include <wx/defs.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "database/database_host.h"
#include "foundation/registry_helpers.h"
#include "foundation/user_setting_reader.h"
#include "shell/preferences_dlg.h"
#include "shell/settings_table.h"

namespace chr = std::chrono;

namespace {

constexpr const char* kRequired = "SchedUpdateRequired";
constexpr const char* kType = "SchedUpdateType";
constexpr const char* kFrequency = "SchedUpdtFreq";
constexpr const char* kTime = "SchedUpdtTime";
constexpr const char* kDay = "SchedUpdtDay";
constexpr const char* kLauncherFile = "tockmere";
constexpr const char* kComment = "Task for updating Kelvane at regular intervals";

void WriteSetting(const char* name, int value)
{
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, value);
}

// The regular-file test is needed because access() with X_OK also succeeds on a folder that can be
// entered. The error_code form makes a missing file give false and not an exception.
bool CanRun(const std::string& program)
{
    std::error_code error;
    return !program.empty() && std::filesystem::is_regular_file(program, error) && access(program.c_str(), X_OK) == 0;
}

int Message(const std::string& text, long style)
{
    return GetDatabaseHost().MessageBox(text, GetDatabaseHost().ApplicationName(), style, nullptr);
}

} // namespace

ScheduleUpdateLogic::ScheduleUpdateLogic(platform::CommandRunner& runner, std::string programFolder)
    : m_runner(runner)
    , m_programFolder(std::move(programFolder))
{
}

// Each stored value is checked before use; one that is out of range leaves the default of
// ScheduleChoices in place.
ScheduleChoices ScheduleUpdateLogic::ReadChoices()
{
    ScheduleChoices choices;
    choices.enabled = ReadUserSettingInt(kRequired, 0) != 0;
    int frequency = ReadUserSettingInt(kFrequency, 0);
    if (frequency >= 0 && frequency <= 2)
        choices.frequency = frequency;
    // Hour in the low half, minute in the high half.
    unsigned time = static_cast<unsigned>(ReadUserSettingInt(kTime, 18));
    if ((time & 0xFFFF) < 24 && (time >> 16) < 60) {
        choices.hour = static_cast<int>(time & 0xFFFF);
        choices.minute = static_cast<int>(time >> 16);
    }
    int day = ReadUserSettingInt(kDay, 5);
    if (day >= 0 && day <= 6)
        choices.weekDay = day;
    return choices;
}

std::string ScheduleUpdateLogic::Caption(int updateType)
{
    return updateType == 2 ? "Schedule a Regular Automatic Data Update Via Citifeed "
                           : "Schedule a Regular Automatic Data Update";
}

// An unknown program folder gives an empty path, which CanRun refuses, and not "/" with the file
// name after it.
std::string ScheduleUpdateLogic::LauncherPath() const
{
    return m_programFolder.empty() ? std::string() : m_programFolder + "/" + kLauncherFile;
}

// A daily task starts today even if the time has already passed; CreateSchedule asks the task
// itself for the real next run.
void ScheduleUpdateLogic::FillTask(CScheduledTask& task, const ScheduleChoices& choices, const std::tm& now) const
{
    chr::sys_days start(chr::year(now.tm_year + 1900) / chr::month(now.tm_mon + 1) / chr::day(now.tm_mday));
    if (choices.frequency == 1 || choices.frequency == 2) {
        // Moves on by at most six days to the chosen weekday; today counts if it matches. From
        // Wednesday 6 March 2024 with weekday 5 it stops at Friday 8 March, and a monthly task
        // then takes the 8th as its day. weekDay must be 0 to 6, since no other number would end
        // the loop.
        while (chr::weekday(start).c_encoding() != static_cast<unsigned>(choices.weekDay))
            start += chr::days(1);
    }
    // Counting in sys_days and converting back carries the date over the end of a month or year.
    chr::year_month_day date(start);
    task.SetStartTime(TaskTime {int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())),
                                choices.hour, choices.minute});
    task.SetProgram(LauncherPath());
    task.SetWorkingDirectory(m_programFolder);
    task.SetComment(kComment);
    task.SetEnvironment(CapturedTaskEnvironment());
    const int frequencies[] = {CScheduledTask::Daily, CScheduledTask::Weekly, CScheduledTask::Monthly};
    task.SetFrequency(choices.frequency >= 0 && choices.frequency <= 2 ? frequencies[choices.frequency]
                                                                       : CScheduledTask::NotSet);
}

bool ScheduleUpdateLogic::CreateSchedule(const ScheduleChoices& choices, const std::tm& now)
{
    CScheduledTask task(m_runner);
    FillTask(task, choices, now);
    if (task.SaveTask(kScheduledUpdateTaskName, false) != kTaskOk) {
        Message("Failed to create a regular data update schedule.\nNeither a systemd user timer nor a crontab "
                "line could be set up for it on this machine.",
            wxOK | wxICON_ERROR);
        return false;
    }
    const TaskTime next = task.NextRun(now);
    // In the date order the user chose, as every date the program shows.
    const bool monthFirst = thePreferences.GetUserDateOrder() == MonthFirstDateFormat;
    char text[160];
    std::snprintf(text, sizeof text,
        "A regular data update schedule has been created.\nNext run will be on %02d/%02d/%04d at %02d:%02d.",
        monthFirst ? next.month : next.day, monthFirst ? next.day : next.month, next.year, next.hour, next.minute);
    std::string message = text;
    // Each month has a 28th, so only the 29th, 30th and 31st call for the warning. It concerns
    // monthly tasks alone, whose day of the month comes from the start date.
    if (choices.frequency == 2 && next.day > 28)
        message += "\nMonths that have no day " + std::to_string(next.day) + " are skipped.";
    Message(message, wxOK | wxICON_INFORMATION);
    return true;
}

// Speaks up only when the task was really deleted; any other result passes without a message.
void ScheduleUpdateLogic::DeleteSchedule()
{
    CScheduledTask task(m_runner);
    if (task.DeleteTask(kScheduledUpdateTaskName) == kTaskOk)
        Message("The regular update schedule has been deleted", wxOK | wxICON_WARNING);
}

// The result tells the dialog whether to close: false keeps it open so that the user can change
// the choices or try again.
bool ScheduleUpdateLogic::Accept(const ScheduleChoices& choices, int updateType, const std::tm& now)
{
    if (updateType == 2
        && (thePreferences.GetCitifeedCustomerId().size() < 5 || thePreferences.GetCitifeedPassword().size() < 3)) {
        Message("To create a scheduled Citifeed update you will need to set your Customer ID and password in the "
                "data preferences panel first.",
            wxOK | wxICON_ERROR);
        return true;
    }
    // Asked only when switching on, so a schedule can still be switched off after the launcher has
    // gone.
    if (choices.enabled && !CanRun(LauncherPath())) {
        Message("A regular data update schedule cannot be created: the update launcher \"" + LauncherPath()
                + "\" does not exist or cannot be run.\nIt is installed beside Kelvane; install the programs "
                  "again to mend it.",
            wxOK | wxICON_ERROR);
        return false;
    }
    // These four are written before the task is created, so the choices are kept for the next
    // visit even if creating it fails.
    WriteSetting(kType, updateType);
    WriteSetting(kFrequency, choices.frequency);
    // Packs the time the way ReadChoices takes it apart: 6:05 becomes 6 + 5 * 65536 = 327686.
    WriteSetting(kTime, choices.hour + choices.minute * 65536);
    WriteSetting(kDay, choices.weekDay);
    if (!choices.enabled) {
        WriteSetting(kRequired, 0);
        DeleteSchedule();
        return true;
    }
    // Marked as on only once the task is really there.
    if (!CreateSchedule(choices, now))
        return false;
    WriteSetting(kRequired, 1);
    return true;
}
