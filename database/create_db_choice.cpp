#include "database/create_db_choice.h"

#include "foundation/registry_helpers.h"

namespace {

constexpr const char* kKelvaneKey = "Software\\Marrowgate\\Kelvane";
// The stored name keeps its historical spelling.
constexpr const char* kLastFolder = "CreateDatabaseFromFileDirecotry";

} // namespace

std::string CreateDbChoice::BrowseStartFolder()
{
    char buffer[512] = {};
    unsigned long size = sizeof buffer;
    if (GetRegValue(HKEY_CURRENT_USER, kKelvaneKey, kLastFolder, buffer, &size) != ERROR_SUCCESS)
        return {};
    return buffer;
}

void CreateDbChoice::FolderChosen(const std::string& folder)
{
    m_folder = folder;
    SetRegValue(HKEY_CURRENT_USER, kKelvaneKey, kLastFolder, folder.c_str());
}
