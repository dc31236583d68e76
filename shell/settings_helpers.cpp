#include "shell/settings_helpers.h"

#include <cstdio>
#include <cstring>

#include "foundation/data_folder_layout.h"
#include "foundation/registry_helpers.h"
#include "foundation/text_copy.h"
#include "platform/process.h"
#include "pricedata/price_data_library.h"
#include "shell/settings_table.h"
#include "shell/web_address.h"

namespace {

constexpr int kMaxRecentPortfolioFiles = 10;
constexpr int kResetRecentPortfolioFiles = 6;
constexpr const char* kInstallKey = "SOFTWARE\\Marrowgate\\Kelvane\\LatestVersion";
constexpr const char* kBuiltInWebSite = "www.marrowgate.net";
constexpr unsigned long kAddressSize = 512;

std::string RecentPortfolioName(int n)
{
    char name[40];
    std::snprintf(name, sizeof name, "RecentUsedPortfolioFile%-d", n);
    return name;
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
    unsigned long length = size;
    if (GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, RecentPortfolioName(n).c_str(), buffer, &length)
        != ERROR_SUCCESS)
        return 0;
    return static_cast<int>(std::strlen(buffer));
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
        const std::string charts = DataFolderLayout(data).SavedChartsDir();
        WriteSetting("DefaultSaveOpenChartDirectory", charts.c_str());
    }
    long result = WriteSetting("PortfolioManagerLastPortfolioFile", "");
    for (int n = 1; n <= kResetRecentPortfolioFiles; ++n)
        result = WriteSetting(RecentPortfolioName(n).c_str(), "");
    return result == ERROR_SUCCESS;
}

bool GetWebSiteAddress(char* buffer, unsigned long size)
{
    char address[kAddressSize] = {};
    unsigned long length = sizeof address - 1;
    if (!buffer
        || GetRegValue(HKEY_LOCAL_MACHINE, kInstallKey, "WebSiteAddress", address, &length) != ERROR_SUCCESS
        || !address[0])
        return false;
    return CopyTextIfFits(address, buffer, size);
}

const char* GetWebSiteAddressOrDefault(char* buffer, unsigned long size)
{
    if (!GetWebSiteAddress(buffer, size) && !CopyTextIfFits(kBuiltInWebSite, buffer, size))
        return kBuiltInWebSite;
    return buffer;
}

bool OpenMakerWebPage(const char* page)
{
    char address[kAddressSize];
    const std::string url
        = MakerPageAddress(GetWebSiteAddressOrDefault(address, sizeof address), page ? page : "");
    return url.size() < kAddressSize && platform::OpenWithDesktop(url);
}
