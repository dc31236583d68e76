#pragma once
// Which of the two markets this computer belongs to, United Kingdom (44, the default) or
// United States (1), from the telephone country codes of the system's and the user's locales.

#include <string>

// The telephone country code of a locale name's territory ("en_GB.UTF-8" gives 44, "en_US" 1);
// 44 when the name has no territory (for example "C" or "POSIX"), 0 for a territory not known here.
int CountryCodeOfLocaleName(const char* localeName);

// The LANG value of a locale configuration file ("LANG=en_GB.UTF-8", quotes allowed); empty when
// the file cannot be read or sets no LANG.
std::string ReadLangFromLocaleFile(const char* path);

// 1 when "SimulateUSAInstall" is 1; otherwise the code of the system locale (/etc/locale.conf,
// then /etc/default/locale).
int GetSystemLocaleCountryCode();
// 1 when "SimulateUSAInstall" is 1; otherwise the code of the user's locale (LC_ALL, LC_MESSAGES,
// then LANG).
int GetUserLocaleCountryCode();

// 44 when either code is 44, else 1.
int InstallCountryCodeFrom(int systemCode, int userCode);
// The region, worked out on first use and kept for the life of the process.
int GetInstallCountryCode();

// "mslus.snt" in the US region, else "msl.snt".
const char* GetMasterSecuritiesListFileName();
