/*
 * Chooses the data folder: a non-empty registry setting wins, then an existing sample folder, then
 * the default one. Nothing is created.
 */
#include "foundation/usual_data_folder.h"

#include <filesystem>
#include <system_error>

#include "foundation/data_folder_layout.h"
#include "foundation/folders.h"
#include "foundation/registry_helpers.h"

namespace {

std::string InKelvaneUserFolder(const char* name)
{
    const std::string base = KelvaneUserFolder();
    // An unknown base stays empty; adding the name would give "/sample-data", at the root of the
    // disk.
    return base.empty() ? base : base + "/" + name;
}

} // namespace

std::string SampleDataFolder()
{
    return InKelvaneUserFolder("sample-data");
}

std::string DataFolderWithoutSetting()
{
    const std::string sample = SampleDataFolder();
    std::error_code error;
    // With the error code, a folder that cannot be examined counts as absent instead of throwing.
    if (!sample.empty() && std::filesystem::is_directory(sample, error))
        return sample;
    return InKelvaneUserFolder(kDefaultDataFolderName);
}

std::string UsualDataFolder()
{
    char stored[512] = {};
    if (GetMainDataDirectoryFromRegistry(stored, sizeof stored) && stored[0] != '\0')
        return stored;
    return DataFolderWithoutSetting();
}
