/*
 * Takes the first non-empty candidate as the data folder; only the fallback is compared with the
 * sample folder, so a named folder is never flagged as a sample.
 */
#include "app/data_folder_choice.h"

#include "foundation/usual_data_folder.h"

DataFolderChoice ChooseDataFolder(const std::string& commandLineFolder, const std::string& settingFolder)
{
    if (!commandLineFolder.empty())
        return { commandLineFolder, true, false };
    if (!settingFolder.empty())
        return { settingFolder, false, false };
    const std::string folder = DataFolderWithoutSetting();
    return { folder, false, folder == SampleDataFolder() };
}
