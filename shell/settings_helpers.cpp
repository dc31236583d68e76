/*
 * Reads and writes settings in the registry and passes texts back in caller buffers or as strings.
 * The recent files go through a CFolderPathSetting for each place, which pairs a place in the data
 * folder's own list with an older value name, and GetRecentPortfolioFiles decides which of the two
 * lists counts. The other accessors use a registry value directly. The web address functions build
 * on one another, from the stored address to the fallback to opening a page.
 */
#include "shell/settings_helpers.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "foundation/data_folder_layout.h"
#include "foundation/registry_helpers.h"
#include "foundation/text_copy.h"
#include "platform/process.h"
#include "pricedata/price_data_library.h"
#include "shell/folder_path_setting.h"
#include "shell/settings_table.h"
#include "shell/web_address.h"

namespace {

constexpr int kMaxRecentPortfolioFiles = 10;
constexpr int kResetRecentPortfolioFiles = 6;
constexpr const char* kBuiltInWebSite = "www.marrowgate.net";
constexpr unsigned long kAddressSize = 512;

// Place numbers start at 1 and are not padded, so 3 gives "RecentUsedPortfolioFile3" and 10 gives
// "RecentUsedPortfolioFile10".
std::string RecentPortfolioName(int n)
{
    char name[40];
    std::snprintf(name, sizeof name, "RecentUsedPortfolioFile%-d", n);
    return name;
}

// Place n of the data folder's list.
CFolderPathSetting RecentPortfolioSetting(int n)
{
    return CFolderPathSetting("Recent Portfolio Files\\" + std::to_string(n), RecentPortfolioName(n));
}

long WriteSetting(const char* name, const char* text)
{
    return SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, text);
}

} // namespace

int GetMaxRecentPortfolioFiles()
{
    return kMaxRecentPortfolioFiles;
}

int GetRecentPortfolioFile(int n, char* buffer, unsigned long size)
{
    if (n < 1 || n > kMaxRecentPortfolioFiles || !buffer || size == 0)
        return 0;
    buffer[0] = '\0';
    // The whole list is read even for one entry, because whether the folder has its own list
    // depends on all ten places. Entry n is at index n - 1.
    const std::string file = GetRecentPortfolioFiles()[n - 1];
    return CopyTextIfFits(file, buffer, size) ? static_cast<int>(file.size()) : 0;
}

std::vector<std::string> GetRecentPortfolioFiles()
{
    std::vector<std::optional<std::string>> own;
    for (int n = 1; n <= kMaxRecentPortfolioFiles; ++n)
        own.push_back(RecentPortfolioSetting(n).Own());
    // The list is one: a folder with a place of its own takes nothing from the earlier one.
    const bool hasOwn = std::any_of(own.begin(), own.end(), [](const auto& entry) { return entry.has_value(); });
    std::vector<std::string> files;
    for (int n = 1; n <= kMaxRecentPortfolioFiles; ++n)
        files.push_back(hasOwn ? own[n - 1].value_or("") : RecentPortfolioSetting(n).Shared());
    return files;
}

bool SetRecentPortfolioFiles(const std::vector<std::string>& files)
{
    bool written = true;
    for (int n = 1; n <= kMaxRecentPortfolioFiles; ++n) {
        // Places past the end of files get an empty text, so a shorter list also clears what a
        // longer one left behind.
        const std::string file = n <= static_cast<int>(files.size()) ? files[n - 1] : std::string();
        const CFolderPathSetting place = RecentPortfolioSetting(n);
        if (place.Own().value_or("") != file)
            written = place.Write(file) && written;
    }
    return written;
}

bool GetMainDataDirectorySetting(char* buffer, unsigned long size)
{
    return GetMainDataDirectoryFromRegistry(buffer, size);
}

bool SetMainDataDirectorySetting(const char* path)
{
    return path && WriteSetting("MainDataDirectory", path) == ERROR_SUCCESS;
}

bool ResetFolderSettings()
{
    if (const char* data = GetDataDirectory()) {
        // The folder comes from GetDataDirectory, so the new data folder must already be in effect
        // when this is called.
        const std::string charts = DataFolderLayout(data).SavedChartsDir();
        WriteSetting("DefaultSaveOpenChartDirectory", charts.c_str());
    }
    long result = WriteSetting("PortfolioManagerLastPortfolioFile", "");
    for (int n = 1; n <= kResetRecentPortfolioFiles; ++n)
        result = WriteSetting(RecentPortfolioName(n).c_str(), "");
    // Each write replaces result, so an earlier failure, including that of the chart folder, does
    // not show in the return value.
    return result == ERROR_SUCCESS;
}

bool GetWebSiteAddress(char* buffer, unsigned long size)
{
    char address[kAddressSize] = {};
    // The read is offered 511 of the 512 zeroed bytes, so the last one stays zero and ends the
    // text even if the stored value fills the rest.
    unsigned long length = sizeof address - 1;
    if (!buffer
        || GetRegValue(HKEY_LOCAL_MACHINE, kKelvaneInstallKey, "WebSiteAddress", address, &length) != ERROR_SUCCESS
        || !address[0])
        return false;
    return CopyTextIfFits(address, buffer, size);
}

const char* GetWebSiteAddressOrDefault(char* buffer, unsigned long size)
{
    // The built-in address also steps in when the stored one does not fit the buffer. If that does
    // not fit either, the constant itself is returned, so callers must use the returned pointer
    // and not assume that it is their buffer.
    if (!GetWebSiteAddress(buffer, size) && !CopyTextIfFits(kBuiltInWebSite, buffer, size))
        return kBuiltInWebSite;
    return buffer;
}

bool OpenMakerWebPage(const char* page)
{
    char address[kAddressSize];
    // A null page is passed on as an empty text. The address is read through the returned pointer,
    // since the array itself may not have been filled.
    const std::string url
        = MakerPageAddress(GetWebSiteAddressOrDefault(address, sizeof address), page ? page : "");
    // An address of 512 characters or more is not opened, and the result is then false.
    return url.size() < kAddressSize && platform::OpenWithDesktop(url);
}
