/*
 * Keeps the last browsed folder in the current user's registry settings; a read that fails, as
 * before any folder was stored, gives an empty start folder.
 */
#include "database/create_db_choice.h"

#include "foundation/registry_helpers.h"
#include "shell/settings_table.h"

namespace {

// The stored name keeps its historical spelling.
constexpr const char* kLastFolder = "CreateDatabaseFromFileDirecotry";

} // namespace

std::string CreateDbChoice::BrowseStartFolder()
{
    char buffer[512] = {};
    unsigned long size = sizeof buffer;
    if (GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, kLastFolder, buffer, &size) != ERROR_SUCCESS)
        return {};
    return buffer;
}

void CreateDbChoice::FolderChosen(const std::string& folder)
{
    // Set first, so the choice stands whatever the write returns.
    m_folder = folder;
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, kLastFolder, folder.c_str());
}
