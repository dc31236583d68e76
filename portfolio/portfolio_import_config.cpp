/*
 * Keeps the choices for importing a portfolio and writes each change to the settings at once, so
 * there is no separate save step. The destination is not stored: it is worked out anew whenever
 * the source is loaded or set.
 */
#include "portfolio/portfolio_import_config.h"

#include <filesystem>

#include "foundation/registry_helpers.h"
#include "pricedata/price_data_library.h"
#include "shell/settings_table.h"

void PortfolioImportConfig::Load()
{
    int add = 0;
    GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, kAddCashSetting, &add);
    m_addCash = add != 0;
    char source[512] = {};
    // Passed in as the room in the buffer.
    unsigned long size = sizeof source;
    if (GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, kSourceSetting, source, &size) != ERROR_SUCCESS)
        source[0] = '\0';
    m_source = source;
    m_destination = DestinationFor(m_source);
}

void PortfolioImportConfig::SetSource(const std::string& path)
{
    m_source = path;
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, kSourceSetting, path.c_str());
    m_destination = DestinationFor(m_source);
}

void PortfolioImportConfig::SetAddCashRecords(bool add)
{
    m_addCash = add;
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, kAddCashSetting, add ? 1 : 0);
}

double PortfolioImportConfig::StopLossPercentage()
{
    float percentage = 10;
    GetRegValueFloat(HKEY_CURRENT_USER, kKelvaneSettingsKey, kStopLossSetting, &percentage);
    return percentage;
}

// "/data/trades.old.csv" gives the name "trades.old", since only the last extension goes, and so
// "trades.old.kvp" in the portfolio folder. An empty source gives an empty destination.
std::string PortfolioImportConfig::DestinationFor(const std::string& source)
{
    const std::string name = std::filesystem::path(source).stem().string();
    if (name.empty())
        return std::string();
    const char* folder = GetPortfolioDirectory();
    return std::string(folder != nullptr ? folder : "") + "/" + name + ".kvp";
}

// The destination is tested first, so an empty source that left it empty is reported as
// NeedDestination.
PortfolioImportConfig::OkCheck PortfolioImportConfig::CheckOk() const
{
    if (m_destination.empty())
        return OkCheck::NeedDestination;
    if (m_source.empty())
        return OkCheck::NeedSource;
    // With an error code, exists() returns false on failure instead of throwing.
    std::error_code ec;
    return std::filesystem::exists(m_destination, ec) ? OkCheck::AskOverwrite : OkCheck::Accept;
}
