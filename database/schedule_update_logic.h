#pragma once
// What the scheduled-update dialog reads, checks and saves, without a window:
// the stored choices, the task made from them, and what OK does.

#include <ctime>
#include <string>

#include "foundation/scheduled_task.h"
#include "platform/command_runner.h"

inline constexpr const char* kScheduledUpdateTaskName = "KelvaneRegularDataUpdate";

struct ScheduleChoices {
    bool enabled = false;
    int frequency = 0; // 0 daily, 1 weekly, 2 monthly
    int hour = 18;
    int minute = 0;
    int weekDay = 5; // 0 Sunday .. 6 Saturday

    bool operator==(const ScheduleChoices&) const = default;
};

class ScheduleUpdateLogic {
public:
    // The launcher is looked for in programFolder (the main program's).
    explicit ScheduleUpdateLogic(platform::CommandRunner& runner, std::string programFolder);

    // The stored choices; values out of range read as their defaults.
    static ScheduleChoices ReadChoices();
    // Update type 1 goes through the downloader, 2 through the vendor account.
    static std::string Caption(int updateType);

    // OK: checks and stores the choices and makes or removes the task,
    // telling the user how it went. False when the dialog should stay open.
    // A schedule whose launcher does not exist or cannot run is refused
    // before anything is stored.
    bool Accept(const ScheduleChoices& choices, int updateType, const std::tm& now);

    // The launcher the task runs: "tockmere" beside the main program.
    std::string LauncherPath() const;
    // The task for the choices, first run on or after today.
    void FillTask(CScheduledTask& task, const ScheduleChoices& choices, const std::tm& now) const;
    bool CreateSchedule(const ScheduleChoices& choices, const std::tm& now);
    void DeleteSchedule();

private:
    platform::CommandRunner& m_runner;
    std::string m_programFolder;
};
