/*
 * Edits the recent portfolio list as a whole: each change reads it from the settings, drops empty
 * places, reorders the copy and writes it back. Checks for existence filter only what a caller
 * gets, so a listed file that cannot be found now keeps its place. The last opened path is a
 * setting of its own.
 */
#include "portfolio/portfolio_recent_files.h"

#include <algorithm>
#include <string>

#include "foundation/file_checks.h"
#include "shell/folder_path_setting.h"
#include "shell/settings_helpers.h"

namespace portfolio_recent_files {

namespace {

CFolderPathSetting LastFile()
{
    return CFolderPathSetting("Last Portfolio Files", "PortfolioManagerLastPortfolioFile");
}

// The listed files in order, without empty places.
std::vector<std::string> Listed()
{
    std::vector<std::string> files = GetRecentPortfolioFiles();
    std::erase(files, std::string());
    return files;
}

// Puts path first, taking it out of the places below.
void PutFirst(std::vector<std::string>& files, const std::string& path)
{
    // Paths match only letter for letter, so two spellings of one file are two entries.
    std::erase(files, path);
    files.insert(files.begin(), path);
}

} // namespace

void Add(const std::string& path)
{
    if (path.empty() || !FileExists(path.c_str()))
        return;
    std::vector<std::string> files = Listed();
    PutFirst(files, path);
    SetRecentPortfolioFiles(files);
}

void MoveToTop(const std::string& path)
{
    std::vector<std::string> files = Listed();
    // Returning before the write leaves the settings untouched for a path that is not listed.
    if (path.empty() || std::find(files.begin(), files.end(), path) == files.end())
        return;
    PutFirst(files, path);
    SetRecentPortfolioFiles(files);
}

std::vector<std::string> ExistingFiles()
{
    std::vector<std::string> files = Listed();
    std::erase_if(files, [](const std::string& path) { return !FileExists(path.c_str()); });
    return files;
}

void SetLastPortfolioFile(const std::string& path)
{
    LastFile().Write(path);
}

std::string LastPortfolioFile()
{
    return LastFile().Read();
}

} // namespace portfolio_recent_files
