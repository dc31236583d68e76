#include "app/data_folder_choice.h"

#include <cstdlib>
#include <filesystem>

std::string SampleDataFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (dataHome && *dataHome)
        base = dataHome;
    else if (const char* home = std::getenv("HOME"))
        base = std::string(home) + "/.local/share";
    return base.empty() ? std::string() : base + "/Marrowgate/Kelvane/sample-data";
}

DataFolderChoice ChooseDataFolder(
    const std::string& commandLineFolder, const std::string& settingFolder, const std::string& writableFolder)
{
    if (!commandLineFolder.empty())
        return { commandLineFolder, true, false };
    if (!settingFolder.empty())
        return { settingFolder, false, false };
    const std::string sample = SampleDataFolder();
    std::error_code error;
    if (!sample.empty() && std::filesystem::is_directory(sample, error))
        return { sample, false, true };
    return { writableFolder + "/data", false, false };
}
