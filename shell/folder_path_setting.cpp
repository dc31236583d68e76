#include "shell/folder_path_setting.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "foundation/data_folder_layout.h"
#include "foundation/registry_helpers.h"
#include "foundation/usual_data_folder.h"
#include "pricedata/price_data_library.h"

namespace {

constexpr size_t kLongestPath = 511;

// The path with links and "." and ".." resolved, so that every spelling of a
// file or folder is one; the path itself when that fails.
std::string RealPath(const std::string& path)
{
    std::error_code error;
    const std::string real = std::filesystem::weakly_canonical(path, error).string();
    return error || real.empty() ? path : real;
}

bool IsWithin(const std::string& path, const std::string& folder)
{
    return !folder.empty() && path.starts_with(folder + "/");
}

// Whether a folder above the file holds a price database, as a data folder does.
bool LiesInADataFolder(const std::string& realFile)
{
    std::error_code error;
    for (std::filesystem::path folder = std::filesystem::path(realFile).parent_path();
         folder.has_relative_path(); folder = folder.parent_path())
        if (std::filesystem::exists(DataFolderLayout(folder.string()).PriceCachePath(), error))
            return true;
    return false;
}

// None when the value cannot be read.
std::optional<std::string> ReadStoredPath(const std::string& key, const std::string& name)
{
    char buffer[kLongestPath + 1] = "";
    unsigned long size = sizeof buffer;
    if (GetRegValue(HKEY_CURRENT_USER, key.c_str(), name.c_str(), buffer, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::string(buffer);
}

// The data folder the program serves, by its real path; empty when unknown.
std::string RealDataFolder()
{
    const char* data = GetDataDirectory();
    return data == nullptr || *data == '\0' ? std::string() : RealPath(data);
}

bool IsEarlierVersionsFileOf(const std::string& file, const std::string& realFolder)
{
    if (file.empty() || realFolder.empty())
        return false;
    const std::string real = RealPath(file);
    return IsWithin(real, realFolder) || (!LiesInADataFolder(real) && RealPath(UsualDataFolder()) == realFolder);
}

// Built piecewise: GCC 12 takes "a + b + c" of strings here for an overrun.
std::string SubKey(const std::string& key)
{
    std::string path = kKelvaneSettingsKey;
    path += '\\';
    path += key;
    return path;
}

} // namespace

CFolderPathSetting::CFolderPathSetting(const std::string& key, std::string sharedName)
    : m_key(SubKey(key))
    , m_sharedName(std::move(sharedName))
{
}

std::optional<std::string> CFolderPathSetting::Own() const
{
    const std::string folder = RealDataFolder();
    return folder.empty() ? std::nullopt : ReadStoredPath(m_key, folder);
}

std::string CFolderPathSetting::Shared() const
{
    const std::string shared = ReadStoredPath(kKelvaneSettingsKey, m_sharedName).value_or("");
    return IsEarlierVersionsFileOf(shared, RealDataFolder()) ? shared : std::string();
}

std::string CFolderPathSetting::Read() const
{
    const std::optional<std::string> own = Own();
    return own ? *own : Shared();
}

bool CFolderPathSetting::Write(const std::string& path) const
{
    const std::string folder = RealDataFolder();
    return !folder.empty()
        && SetRegValue(HKEY_CURRENT_USER, m_key.c_str(), folder.c_str(), path.substr(0, kLongestPath).c_str())
        == ERROR_SUCCESS;
}
