#include "portfolio/portfolio_recent_files.h"

#include <filesystem>
#include <string>

#include "foundation/file_checks.h"
#include "foundation/registry_helpers.h"
#include "pricedata/price_data_library.h"
#include "shell/settings_table.h"

namespace portfolio_recent_files {

namespace {

std::string ValueName(int n)
{
    return "RecentUsedPortfolioFile" + std::to_string(n);
}

// Empty when the value cannot be read.
std::string ReadValue(const char* key, const char* name)
{
    char buffer[512] = "";
    unsigned long size = sizeof buffer;
    if (GetRegValue(HKEY_CURRENT_USER, key, name, buffer, &size) != ERROR_SUCCESS)
        return "";
    return buffer;
}

std::string Read(int n)
{
    return ReadValue(kKelvaneSettingsKey, ValueName(n).c_str());
}

std::string LastFilesKey()
{
    return std::string(kKelvaneSettingsKey) + "\\Last Portfolio Files";
}

// The data folder's real path, so that every spelling of a folder is one; empty when unknown.
std::string DataFolderName()
{
    const char* data = GetDataDirectory();
    if (data == nullptr || *data == '\0')
        return "";
    std::error_code error;
    const std::string real = std::filesystem::weakly_canonical(data, error).string();
    return error ? std::string(data) : real;
}

void Write(int n, const std::string& path)
{
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, ValueName(n).c_str(), path.substr(0, 511).c_str());
}

// Shifts entries 1..from-1 one place down, over entry from.
void ShiftDown(int from)
{
    for (int k = from; k >= 2; --k) {
        const std::string above = Read(k - 1);
        if (!above.empty())
            Write(k, above);
    }
}

int Find(const std::string& path)
{
    for (int n = 1; n <= kCount; ++n)
        if (Read(n) == path)
            return n;
    return 0;
}

} // namespace

void Add(const std::string& path)
{
    if (path.empty() || !FileExists(path.c_str()))
        return;
    if (Find(path) != 0) {
        MoveToTop(path);
        return;
    }
    ShiftDown(kCount);
    Write(1, path);
}

void MoveToTop(const std::string& path)
{
    const int n = Find(path);
    if (n == 0)
        return;
    ShiftDown(n);
    Write(1, path);
}

std::vector<std::string> ExistingFiles()
{
    std::vector<std::string> files;
    for (int n = 1; n <= kCount; ++n) {
        const std::string path = Read(n);
        if (!path.empty() && FileExists(path.c_str()))
            files.push_back(path);
    }
    return files;
}

void SetLastPortfolioFile(const std::string& path)
{
    const std::string folder = DataFolderName();
    if (!folder.empty())
        SetRegValue(HKEY_CURRENT_USER, LastFilesKey().c_str(), folder.c_str(), path.c_str());
}

std::string LastPortfolioFile()
{
    const std::string folder = DataFolderName();
    if (folder.empty())
        return "";
    const std::string own = ReadValue(LastFilesKey().c_str(), folder.c_str());
    if (!own.empty())
        return own;
    const std::string shared = ReadValue(kKelvaneSettingsKey, "PortfolioManagerLastPortfolioFile");
    std::error_code error;
    const std::string real = std::filesystem::weakly_canonical(shared, error).string();
    return !shared.empty() && real.starts_with(folder + "/") ? shared : "";
}

} // namespace portfolio_recent_files
