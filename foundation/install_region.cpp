/*
 * Turns locale names into telephone country codes and reduces two of them to one market. The
 * system's code comes from locale files and the user's from environment variables; both pass
 * through CountryCodeOfLocaleName unless the simulation setting answers first.
 * GetInstallCountryCode keeps the combined result, so later changes to the setting or the
 * environment do not reach the region or the list file name in a running process.
 */
#include "foundation/install_region.h"

#include "foundation/shared_settings_table.h"
#include "foundation/user_setting_reader.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr int kUnitedKingdom = 44;
constexpr int kUnitedStates = 1;

struct Territory {
    const char* code;
    int countryCode;
};

// The Channel Islands and the Isle of Man share the United Kingdom's code.
constexpr Territory kTerritories[] = {
    { "GB", 44 },
    { "UK", 44 },
    { "GG", 44 },
    { "JE", 44 },
    { "IM", 44 },
    { "US", 1 },
    { "CA", 1 },
    { "PR", 1 },
    { "IE", 353 },
    { "FR", 33 },
    { "DE", 49 },
    { "NL", 31 },
    { "BE", 32 },
    { "LU", 352 },
    { "AT", 43 },
    { "CH", 41 },
    { "IT", 39 },
    { "ES", 34 },
    { "PT", 351 },
    { "DK", 45 },
    { "SE", 46 },
    { "NO", 47 },
    { "FI", 358 },
    { "IS", 354 },
    { "PL", 48 },
    { "CZ", 420 },
    { "SK", 421 },
    { "HU", 36 },
    { "SI", 386 },
    { "HR", 385 },
    { "RO", 40 },
    { "BG", 359 },
    { "GR", 30 },
    { "CY", 357 },
    { "MT", 356 },
    { "EE", 372 },
    { "LV", 371 },
    { "LT", 370 },
    { "AU", 61 },
    { "NZ", 64 },
    { "ZA", 27 },
    { "IN", 91 },
    { "JP", 81 },
    { "CN", 86 },
    { "HK", 852 },
    { "SG", 65 },
    { "IL", 972 },
    { "RU", 7 },
};

bool SimulatesUsaInstall()
{
    return ReadUserSettingInt(setting::SimulateUSAInstall, 0) == 1;
}

std::string SystemLocaleName()
{
    for (const char* path : { "/etc/locale.conf", "/etc/default/locale" }) {
        std::string lang = ReadLangFromLocaleFile(path);
        // A file that is missing, or whose LANG is empty, leaves the decision to the next one.
        if (!lang.empty())
            return lang;
    }
    return {};
}

const char* UserLocaleName()
{
    // The first variable with a value wins, and an empty one counts as unset.
    for (const char* variable : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return nullptr;
}

} // namespace

int CountryCodeOfLocaleName(const char* localeName)
{
    const char* underscore = localeName != nullptr ? std::strchr(localeName, '_') : nullptr;
    if (underscore == nullptr)
        return kUnitedKingdom;
    // Counts the characters up to the encoding or modifier: "de_DE@euro" gives 2. "en_" gives 0
    // and so 44, while "en_USA" gives 3 and so the unknown code 0.
    size_t length = std::strcspn(underscore + 1, ".@");
    if (length != 2)
        return length == 0 ? kUnitedKingdom : 0;
    // The comparison is case-sensitive, so "en_gb" is not found and gives 0.
    const auto* territory = std::find_if(std::begin(kTerritories), std::end(kTerritories),
        [&](const Territory& t) { return std::strncmp(t.code, underscore + 1, 2) == 0; });
    return territory != std::end(kTerritories) ? territory->countryCode : 0;
}

std::string ReadLangFromLocaleFile(const char* path)
{
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        // The text has to stand at the start of the line, so "#LANG=" and "LANGUAGE=" are skipped.
        if (line.rfind("LANG=", 0) != 0)
            continue;
        std::string value = line.substr(5);
        std::erase_if(value, [](char c) { return c == '"' || c == '\'' || c == '\r' || c == ' '; });
        // The first LANG line decides, even when its value is empty.
        return value;
    }
    return {};
}

int GetSystemLocaleCountryCode()
{
    if (SimulatesUsaInstall())
        return kUnitedStates;
    // An empty name has no territory, so a system without a LANG setting counts as 44.
    return CountryCodeOfLocaleName(SystemLocaleName().c_str());
}

int GetUserLocaleCountryCode()
{
    if (SimulatesUsaInstall())
        return kUnitedStates;
    return CountryCodeOfLocaleName(UserLocaleName());
}

int InstallCountryCodeFrom(int systemCode, int userCode)
{
    // 49 and 44 give 44; 49 and 33 give 1, as do unknown codes (0).
    return systemCode == kUnitedKingdom || userCode == kUnitedKingdom ? kUnitedKingdom : kUnitedStates;
}

int GetInstallCountryCode()
{
    // 0 means not worked out yet, which is possible because the result is only ever 44 or 1.
    // Threads that arrive together may each work it out and store it.
    static std::atomic<int> region { 0 };
    int known = region.load();
    if (known == 0) {
        known = InstallCountryCodeFrom(GetSystemLocaleCountryCode(), GetUserLocaleCountryCode());
        region.store(known);
    }
    return known;
}

const char* GetMasterSecuritiesListFileName()
{
    return GetInstallCountryCode() == kUnitedStates ? "mslus.snt" : "msl.snt";
}
