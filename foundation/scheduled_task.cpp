/*
 * Saves a scheduled program start as a systemd user timer, or as a crontab line when the user's
 * systemd does not answer. The start, frequency, program and environment are set first; SaveTask
 * checks them, writes through SaveTimer or SaveCronLine, and then removes a copy of the same name
 * kept the other way. The unit texts, the cron line and NextRun are all derived from the same
 * fields, so a change to one schedule rule must be made in each. A task is found again by its name
 * alone, in the unit file names or in the marker that ends its crontab line.
 */
#include "foundation/scheduled_task.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "foundation/atomic_file.h"
#include "foundation/folders.h"
#include "platform/config_folder.h"

namespace fs = std::filesystem;
namespace chr = std::chrono;

namespace {

// Indexed by WeekDayOf, so Sunday must stay first; OnCalendar needs these English short names
// whatever the user's language.
constexpr const char* kWeekDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kDefaultDescription = "Kelvane regular data update";

chr::sys_days DaysOf(const TaskTime& time)
{
    return chr::sys_days(chr::year(time.year) / chr::month(time.month) / chr::day(time.day));
}

// Gives 0 for Sunday to 6 for Saturday, which fits both kWeekDayNames and cron's day-of-week
// field.
unsigned WeekDayOf(const TaskTime& time)
{
    return chr::weekday(DaysOf(time)).c_encoding();
}

// The name becomes part of a file path and of a crontab line, so slashes, blanks and a leading dot
// are refused: "daily-update" passes, "../x" does not.
bool IsValidName(const std::string& name)
{
    if (name.empty() || name[0] == '.')
        return false;
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '_' || c == '-' || c == '.';
        if (!plain)
            return false;
    }
    return true;
}

bool IsVariableName(const std::string& name)
{
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

// One line of a unit or of the crontab holds each value, so a line break or a
// NUL would start a directive or a job of its own.
bool IsOneLine(const std::string& text)
{
    // The length 3 is needed: without it the string would end at its NUL, and a NUL in the text
    // would go unnoticed.
    return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

// Blanks separate the words and quote marks are ordinary characters, so a single argument cannot
// hold a blank.
std::vector<std::string> SplitParameters(const std::string& parameters)
{
    std::vector<std::string> words;
    std::istringstream stream(parameters);
    std::string word;
    while (stream >> word)
        words.push_back(word);
    return words;
}

// systemd expands '%' specifiers everywhere and '$' variables in ExecStart.
std::string UnitText(const std::string& text, bool inCommand)
{
    std::string out;
    for (char c : text) {
        if (c == '%')
            out += "%%";
        else if (c == '$' && inCommand)
            out += "$$";
        else
            out += c;
    }
    return out;
}

// Doubles the specifiers first and then puts a backslash before quotes and backslashes, so a"b%
// comes out as "a\"b%%".
std::string UnitQuoted(const std::string& text, bool inCommand)
{
    std::string out = "\"";
    for (char c : UnitText(text, inCommand)) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Between single quotes the shell takes everything literally but the quote itself, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// The blank before the # makes the shell take the marker as a comment. WithoutTaskLine finds a
// task by this text, so changing it would leave lines already saved without an owner.
std::string Marker(const std::string& name)
{
    return " # kelvane task " + name;
}

std::optional<std::string> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Puts a unit file back as it was before a save: its old bytes, or no file.
void RestoreFile(const std::string& path, const std::optional<std::string>& old)
{
    if (old)
        WriteFileAtomically(path, *old);
    else
        std::remove(path.c_str());
}

// The crontab as it is; nullopt when it cannot be read (so it is never
// replaced by one that lost the user's lines).
std::optional<std::string> ReadCrontab(platform::CommandRunner& runner)
{
    platform::CommandResult listed = runner.Run({"crontab", "-l"});
    if (listed.Succeeded())
        return listed.output;
    // A user without a crontab makes the command fail with this message; that counts as an empty
    // crontab, so a first task can be added.
    if (listed.status > 0 && listed.errors.find("no crontab") != std::string::npos)
        return std::string();
    return std::nullopt;
}

// The crontab without the task's line; every other byte as it was.
std::string WithoutTaskLine(const std::string& crontab, const std::string& name, bool& found)
{
    const std::string marker = Marker(name);
    std::string kept;
    found = false;
    for (size_t at = 0; at < crontab.size();) {
        size_t end = crontab.find('\n', at);
        size_t next = end == std::string::npos ? crontab.size() : end + 1;
        std::string_view line(crontab.data() + at, (end == std::string::npos ? crontab.size() : end) - at);
        // The whole marker must end the line, so removing the task "day" leaves "day2" and
        // "my-day" alone.
        if (line.size() >= marker.size() && line.substr(line.size() - marker.size()) == marker)
            found = true;
        else
            kept.append(crontab, at, next - at);
        at = next;
    }
    return kept;
}

} // namespace

// Neither cron nor a timer starts programs from the caller's session, so the variables are copied
// from this process at the time of the call. A later change reaches the task only when it is saved
// again.
TaskEnvironment CapturedTaskEnvironment()
{
    std::vector<const char*> names { "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "XDG_RUNTIME_DIR" };
    names.insert(names.end(), std::begin(kFolderVariables), std::end(kFolderVariables));
    TaskEnvironment environment;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            environment.emplace_back(name, value);
    }
    return environment;
}

std::string UserUnitFolder()
{
    return platform::UserConfigFolder() + "/systemd/user";
}

CScheduledTask::CScheduledTask(platform::CommandRunner& runner)
    : m_runner(runner)
{
}

void CScheduledTask::SetStartTime(const TaskTime& start)
{
    m_start = start;
}

void CScheduledTask::SetEndDate(int year, int month, int day)
{
    m_end = {year, month, day, 0, 0};
}

bool CScheduledTask::GetStartTime(TaskTime& start) const
{
    // Year 0 marks a start that was not set; NextRun and SaveTask test for the same.
    if (m_start.year == 0)
        return false;
    start = m_start;
    return true;
}

// For a start on Monday the 2nd at 18:05, daily gives "*-*-* 18:05:00", weekly "Mon *-*-*
// 18:05:00" and monthly "*-*-02 18:05:00"; a single run names the full date.
std::string CScheduledTask::OnCalendar() const
{
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:00", m_start.hour, m_start.minute);
    char date[32];
    switch (m_frequency) {
    case Daily:
        return std::string("*-*-* ") + time;
    case Weekly:
        return std::string(kWeekDayNames[WeekDayOf(m_start)]) + " *-*-* " + time;
    case Monthly:
        std::snprintf(date, sizeof date, "*-*-%02d ", m_start.day);
        return date + std::string(time);
    default:
        std::snprintf(date, sizeof date, "%04d-%02d-%02d ", m_start.year, m_start.month, m_start.day);
        return date + std::string(time);
    }
}

// Cron wants the minute before the hour: Monday the 2nd at 18:05 gives "5 18 * * 1" weekly and "5
// 18 2 * *" monthly.
std::string CScheduledTask::CronSchedule() const
{
    char schedule[48];
    switch (m_frequency) {
    case Daily:
        std::snprintf(schedule, sizeof schedule, "%d %d * * *", m_start.minute, m_start.hour);
        break;
    case Weekly:
        std::snprintf(schedule, sizeof schedule, "%d %d * * %u", m_start.minute, m_start.hour, WeekDayOf(m_start));
        break;
    case Monthly:
        std::snprintf(schedule, sizeof schedule, "%d %d %d * *", m_start.minute, m_start.hour, m_start.day);
        break;
    default:
        // Cron has no single run: a date would come back every year.
        return {};
    }
    return schedule;
}

std::string CScheduledTask::ServiceUnit() const
{
    std::string description = UnitText(m_comment.empty() ? kDefaultDescription : m_comment, false);
    std::string unit = "[Unit]\nDescription=" + description + "\n";
    // With this condition systemd skips a run that falls due on battery power; it does not put it
    // off.
    if (m_dontStartOnBatteries)
        unit += "ConditionACPower=true\n";
    // A oneshot service counts as starting until its program ends, so the timer does not start a
    // second run beside one still at work.
    unit += "\n[Service]\nType=oneshot\n";
    if (!m_workingDirectory.empty())
        unit += "WorkingDirectory=" + UnitText(m_workingDirectory, false) + "\n";
    for (const auto& [name, value] : m_environment)
        unit += "Environment=" + UnitQuoted(name + "=" + value, false) + "\n";
    unit += "ExecStart=" + UnitQuoted(m_program, true);
    for (const std::string& parameter : SplitParameters(m_parameters))
        unit += " " + UnitQuoted(parameter, true);
    return unit + "\n";
}

std::string CScheduledTask::TimerUnit() const
{
    std::string description = UnitText(m_comment.empty() ? kDefaultDescription : m_comment, false);
    // The timer names no service, so systemd starts the one with the same base name; SaveTimer
    // must therefore name both files alike.
    return "[Unit]\nDescription=" + description + "\n\n[Timer]\nOnCalendar=" + OnCalendar()
        + "\n\n[Install]\nWantedBy=timers.target\n";
}

std::string CScheduledTask::CronLine(const std::string& name) const
{
    std::string command;
    // The && keeps the program from running in the wrong folder when the change of folder fails.
    if (!m_workingDirectory.empty())
        command = "cd " + ShellQuoted(m_workingDirectory) + " && ";
    // The launcher finds the running main program through its runtime folder,
    // which cron does not set.
    bool hasRuntimeFolder = false;
    for (const auto& [variable, value] : m_environment) {
        // The shell accepts an assignment only with an unquoted name, which is why CanBeWritten
        // holds names to letters, digits and underscores.
        command += variable + "=" + ShellQuoted(value) + " ";
        hasRuntimeFolder = hasRuntimeFolder || variable == "XDG_RUNTIME_DIR";
    }
    // For user id 1000 this gives /run/user/1000, where systemd keeps that user's runtime folder.
    if (!hasRuntimeFolder)
        command += "XDG_RUNTIME_DIR=" + ShellQuoted("/run/user/" + std::to_string(getuid())) + " ";
    command += ShellQuoted(m_program);
    for (const std::string& parameter : SplitParameters(m_parameters))
        command += " " + ShellQuoted(parameter);
    // An unescaped '%' ends a cron command.
    std::string escaped;
    // Done last, over the quoted command, because cron looks for '%' before the shell sees any
    // quotes. The marker needs no escaping, as a valid name holds no '%'.
    for (char c : command) {
        if (c == '%')
            escaped += '\\';
        escaped += c;
    }
    return CronSchedule() + " " + escaped + Marker(name);
}

// Walks forward day by day from today, or from the first day if that is later, and takes the first
// day that fits the frequency.
TaskTime CScheduledTask::NextRun(const std::tm& now) const
{
    if (m_start.year == 0)
        return {};
    const chr::sys_days today(chr::year(now.tm_year + 1900) / chr::month(now.tm_mon + 1) / chr::day(now.tm_mday));
    // Compared in minutes of the day: 18:05 is 1085, so at 18:05 itself today's run counts as
    // past.
    const bool laterToday = m_start.hour * 60 + m_start.minute > now.tm_hour * 60 + now.tm_min;
    const chr::sys_days first = DaysOf(m_start);
    // A year covers every pattern: a monthly day is in at least seven months.
    for (chr::sys_days day = std::max(today, first); day < today + chr::days(400); day += chr::days(1)) {
        chr::year_month_day date(day);
        TaskTime run {int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())), m_start.hour,
                      m_start.minute};
        bool matches = false;
        switch (m_frequency) {
        case Daily: matches = true; break;
        case Weekly: matches = WeekDayOf(run) == WeekDayOf(m_start); break;
        case Monthly: matches = run.day == m_start.day; break;
        default: matches = day == first; break;
        }
        if (matches && (day > today || laterToday))
            return run;
    }
    // Reached when a single run is past, or when the start lies 400 days or more ahead.
    return {};
}

bool CScheduledTask::CanBeWritten() const
{
    // Paths must be absolute because the task does not start in the caller's folder. An end date
    // is refused, as neither the timer nor the cron line carries one.
    if (m_program.empty() || m_program[0] != '/' || m_end.year != 0)
        return false;
    if (!m_workingDirectory.empty() && m_workingDirectory[0] != '/')
        return false;
    for (const std::string* text : {&m_program, &m_parameters, &m_workingDirectory, &m_comment}) {
        if (!IsOneLine(*text))
            return false;
    }
    for (const auto& [name, value] : m_environment) {
        if (!IsVariableName(name) || !IsOneLine(value))
            return false;
    }
    return true;
}

TaskResult CScheduledTask::SaveTask(const std::string& name, bool failIfExists)
{
    // These checks come before any command or write, so a refused task leaves an existing one of
    // that name as it was.
    if (m_start.year == 0 || !IsValidName(name) || !CanBeWritten())
        return kTaskFailed;
    const bool systemd = SystemdAnswers();
    TaskResult result = systemd ? SaveTimer(name, failIfExists) : SaveCronLine(name, failIfExists);
    // A copy kept the other way, from before systemd came or went, would run
    // every update twice.
    TaskResult ignored = kTaskOk;
    // The other copy goes only once the new one is in place, so a failed save does not cost the
    // user a working task. How this clean-up went does not alter the result.
    if (result == kTaskOk && systemd)
        DeleteCronLine(name, ignored);
    else if (result == kTaskOk)
        DeleteTimer(name, ignored);
    return result;
}

TaskResult CScheduledTask::DeleteTask(const std::string& name)
{
    if (!IsValidName(name))
        return kTaskFailed;
    TaskResult timer = kTaskNotFound;
    TaskResult cron = kTaskNotFound;
    // Both places are searched whichever scheduler answers now, since the task may have been saved
    // under the other.
    bool hadTimer = DeleteTimer(name, timer);
    bool hadCron = DeleteCronLine(name, cron);
    if (!hadTimer && !hadCron)
        return kTaskNotFound;
    // A failed timer removal is reported ahead of the cron result, so kTaskOk means that each copy
    // found is gone.
    if (hadTimer && timer != kTaskOk)
        return timer;
    return hadCron ? cron : kTaskOk;
}

bool CScheduledTask::SystemdAnswers()
{
    // This command changes nothing; it succeeds only when the user's systemd manager can be
    // reached, which an installed systemctl alone does not show.
    return m_runner.Run({"systemctl", "--user", "show-environment"}).Succeeded();
}

bool CScheduledTask::Systemctl(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command {"systemctl", "--user"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return m_runner.Run(command).Succeeded();
}

TaskResult CScheduledTask::SaveTimer(const std::string& name, bool failIfExists)
{
    const std::string folder = UserUnitFolder();
    const std::string service = folder + "/" + name + ".service";
    const std::string timer = folder + "/" + name + ".timer";
    // Read before anything is written: the old texts tell whether the task exists and are what a
    // failed save puts back.
    const std::optional<std::string> oldService = ReadFile(service);
    const std::optional<std::string> oldTimer = ReadFile(timer);
    if ((oldService || oldTimer) && failIfExists)
        return kTaskExists;
    std::error_code error;
    fs::create_directories(folder, error);
    // The order matters: both units must be on disk before daemon-reload reads them, and the timer
    // is enabled after that. The first failure skips the rest.
    if (WriteFileAtomically(service, ServiceUnit()) && WriteFileAtomically(timer, TimerUnit())
        && Systemctl({"daemon-reload"}) && Systemctl({"enable", "--now", name + ".timer"}))
        return kTaskOk;
    // The working schedule stays: the old units go back, or a half-made new
    // timer goes away.
    if (!oldTimer)
        Systemctl({"disable", "--now", name + ".timer"});
    RestoreFile(service, oldService);
    RestoreFile(timer, oldTimer);
    // Loads the units once more, so systemd forgets the failed ones and works from what was put
    // back.
    Systemctl({"daemon-reload"});
    return kTaskFailed;
}

// The return value tells whether there was a unit file at all; result is set only in that case,
// and tells whether the removal worked.
bool CScheduledTask::DeleteTimer(const std::string& name, TaskResult& result)
{
    const std::string folder = UserUnitFolder();
    const std::string service = folder + "/" + name + ".service";
    const std::string timer = folder + "/" + name + ".timer";
    if (!fs::exists(service) && !fs::exists(timer))
        return false;
    // The timer is stopped and disabled while its file is still there for systemd to read.
    Systemctl({"disable", "--now", name + ".timer"});
    std::error_code error;
    // Removing an absent file gives false, so the second test counts it as removed; only a file
    // that is still there is a failure.
    bool removed = fs::remove(timer, error) || !fs::exists(timer);
    // The earlier outcome stands last in the condition, so the service file is removed even when
    // the timer file could not be.
    removed = (fs::remove(service, error) || !fs::exists(service)) && removed;
    Systemctl({"daemon-reload"});
    result = removed ? kTaskOk : kTaskFailed;
    return true;
}

TaskResult CScheduledTask::SaveCronLine(const std::string& name, bool failIfExists)
{
    // An empty schedule means a single run, so such a task can be saved only where systemd
    // answers.
    if (CronSchedule().empty())
        return kTaskFailed;
    std::optional<std::string> crontab = ReadCrontab(m_runner);
    if (!crontab)
        return kTaskFailed;
    bool found = false;
    std::string updated = WithoutTaskLine(*crontab, name, found);
    if (found && failIfExists)
        return kTaskExists;
    // A last line without its line break would otherwise run together with the new one.
    if (!updated.empty() && updated.back() != '\n')
        updated += '\n';
    updated += CronLine(name) + "\n";
    // This replaces the user's whole crontab with the text passed in, so it must hold all their
    // other lines too.
    return m_runner.Run({"crontab", "-"}, updated).Succeeded() ? kTaskOk : kTaskFailed;
}

bool CScheduledTask::DeleteCronLine(const std::string& name, TaskResult& result)
{
    std::optional<std::string> crontab = ReadCrontab(m_runner);
    if (!crontab)
        return false;
    bool found = false;
    std::string updated = WithoutTaskLine(*crontab, name, found);
    // Without a matching line the crontab is not written back at all.
    if (!found)
        return false;
    result = m_runner.Run({"crontab", "-"}, updated).Succeeded() ? kTaskOk : kTaskFailed;
    return true;
}
