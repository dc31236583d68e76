#pragma once
// The regular data update's task: one systemd user timer and its service under
// $XDG_CONFIG_HOME/systemd/user, or, where no user systemd answers, one marked
// line in the user's crontab. The class holds plain values; only SaveTask and
// DeleteTask touch the system, through a CommandRunner that tests replace.

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "platform/command_runner.h"

// Result codes, kept as the 32-bit values stored and compared elsewhere.
using TaskResult = std::int32_t;
constexpr TaskResult kTaskOk = 0;
constexpr TaskResult kTaskFailed = static_cast<TaskResult>(0x80004005u);
constexpr TaskResult kTaskExists = static_cast<TaskResult>(0x80070050u);
constexpr TaskResult kTaskNotFound = static_cast<TaskResult>(0x80070002u);

// A moment to the minute; year 0 means not set.
struct TaskTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;

    bool operator==(const TaskTime&) const = default;
};

using TaskEnvironment = std::vector<std::pair<std::string, std::string>>;

// The variables a run needs from the session that made the task: the display,
// and everything that decides where the settings and the data folder are
// (kFolderVariables), so the run updates the folder the user's program shows.
TaskEnvironment CapturedTaskEnvironment();

class CScheduledTask {
public:
    enum Frequency { NotSet = 0, Once = 1, Daily = 2, Weekly = 3, Monthly = 4 };

    explicit CScheduledTask(platform::CommandRunner& runner = platform::SystemCommandRunner());
    virtual ~CScheduledTask() = default;

    void SetStartTime(const TaskTime& start);
    // Only year, month and day count; a timer keeps no end date, so saving
    // a task that has one fails.
    void SetEndDate(int year, int month, int day);
    // False when no start is set.
    bool GetStartTime(TaskTime& start) const;

    void SetFrequency(int frequency) { m_frequency = frequency; }
    void SetProgram(const std::string& program) { m_program = program; }
    void SetParameters(const std::string& parameters) { m_parameters = parameters; }
    void SetWorkingDirectory(const std::string& folder) { m_workingDirectory = folder; }
    void SetComment(const std::string& comment) { m_comment = comment; }
    void SetEnvironment(TaskEnvironment environment) { m_environment = std::move(environment); }
    // On by default: a run is not started on battery power (systemd only).
    void SetDontStartOnBatteries(bool dontStart) { m_dontStartOnBatteries = dontStart; }
    int GetFrequency() const { return m_frequency; }
    const std::string& GetProgram() const { return m_program; }
    const std::string& GetParameters() const { return m_parameters; }
    const std::string& GetWorkingDirectory() const { return m_workingDirectory; }
    const std::string& GetComment() const { return m_comment; }

    // Makes the task, replacing one of that name unless failIfExists (then
    // kTaskExists). The old task stays in force until the new one is written
    // and enabled; a copy of the task kept the other way (timer or crontab)
    // then goes. kTaskFailed for a bad name, no start, no program, or text
    // that cannot go into a unit or crontab line.
    TaskResult SaveTask(const std::string& name, bool failIfExists);
    // Removes the timer and the crontab line of that name; kTaskNotFound when
    // there was neither.
    TaskResult DeleteTask(const std::string& name);

    // What the system is given, for the checks of the tests.
    std::string OnCalendar() const;
    std::string CronSchedule() const;
    std::string ServiceUnit() const;
    std::string TimerUnit() const;
    std::string CronLine(const std::string& name) const;
    // The first run after now (local time); year 0 when there is none.
    TaskTime NextRun(const std::tm& now) const;

private:
    bool SystemdAnswers();
    TaskResult SaveTimer(const std::string& name, bool failIfExists);
    TaskResult SaveCronLine(const std::string& name, bool failIfExists);
    bool DeleteTimer(const std::string& name, TaskResult& result);
    bool DeleteCronLine(const std::string& name, TaskResult& result);
    bool Systemctl(const std::vector<std::string>& arguments);
    bool CanBeWritten() const;

    platform::CommandRunner& m_runner;
    TaskTime m_start;
    TaskTime m_end;
    int m_frequency = NotSet;
    std::string m_program;
    std::string m_parameters;
    std::string m_workingDirectory;
    std::string m_comment;
    TaskEnvironment m_environment;
    bool m_dontStartOnBatteries = true;
};

// The folder of the user's systemd units.
std::string UserUnitFolder();
