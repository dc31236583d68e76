#include "launcher/launcher_log.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "foundation/folders.h"
#include "foundation/settings_store_notices.h"
#include "platform/clock.h"
#include "platform/registry.h"

namespace {

// Called on the thread whose settings call met the trouble: the log takes whole lines.
void LogWaitingNotices()
{
    for (const std::string& notice : TakeSettingsStoreNotices(" "))
        LogLauncherLine(notice);
}

} // namespace

std::string LauncherLogPath()
{
    const std::string folder = KelvaneUserFolder();
    return folder.empty() ? folder : folder + "/tockmereLog.txt";
}

void LogLauncherLine(const std::string& text)
{
    const std::tm now = platform::LocalNow();
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%d/%m/%Y %H:%M:%S", &now);
    const std::string line = std::string(stamp) + " " + text + "\n";
    std::fputs(("tockmere: " + line).c_str(), stderr);
    const std::string path = LauncherLogPath();
    if (path.empty())
        return;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // A log grows by whole lines appended; a reader sees every line written before.
    if (std::FILE* log = std::fopen(path.c_str(), "a")) {
        std::fputs(line.c_str(), log);
        std::fclose(log);
    }
}

void LogSettingsStoreNotices()
{
    platform::SetRegistryTroubleListener(LogWaitingNotices);
}
