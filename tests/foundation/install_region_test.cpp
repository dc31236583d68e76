/*
 * Checks how a country dialling code is derived from locale names and settled into one install
 * region, either 44 or 1. Names come from the environment or from a locale file, and the
 * user-setting reader can force the USA. That reader is shared by the whole process, so the tests
 * that install one set it back to null. The install code is kept after its first computation, so
 * its test must accept either region as the starting point.
 */
#include "foundation/install_region.h"

#include "foundation/user_setting_reader.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

using testsupport::ScopedEnv;

TEST(InstallRegion, CountryCodeOfLocaleName)
{
    const struct {
        const char* locale;
        // A name without a country part, such as "C" or "en_", gives 44, while 0 marks a country
        // part that is not recognised, such as "ZZ" or "GBR".
        int code;
    } cases[] = { { "en_GB.UTF-8", 44 }, { "en_GB", 44 }, { "cy_GB.UTF-8@euro", 44 }, { "en_US.UTF-8", 1 },
        { "es_US", 1 }, { "de_DE.UTF-8", 49 }, { "en_IE@euro", 353 }, { "en_AU.UTF-8", 61 }, { "C", 44 },
        { "POSIX", 44 }, { "C.UTF-8", 44 }, { "", 44 }, { nullptr, 44 }, { "xx_ZZ", 0 }, { "en_", 44 },
        { "en_GBR", 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(CountryCodeOfLocaleName(c.locale), c.code) << (c.locale ? c.locale : "(null)");
}

TEST(InstallRegion, UkWhenEitherLocaleIsUk)
{
    EXPECT_EQ(InstallCountryCodeFrom(44, 1), 44);
    EXPECT_EQ(InstallCountryCodeFrom(1, 44), 44);
    EXPECT_EQ(InstallCountryCodeFrom(49, 61), 1);
    EXPECT_EQ(InstallCountryCodeFrom(1, 1), 1);
    EXPECT_EQ(InstallCountryCodeFrom(0, 0), 1);
}

TEST(InstallRegion, ReadsLangFromALocaleFile)
{
    testsupport::TempDir dir;
    EXPECT_EQ(ReadLangFromLocaleFile(dir.Write("plain", "LANG=en_GB.UTF-8\n").c_str()), "en_GB.UTF-8");
    EXPECT_EQ(
        ReadLangFromLocaleFile(dir.Write("quoted", "# set up\nLC_TIME=x\nLANG=\"en_US.UTF-8\"\r\n").c_str()),
        "en_US.UTF-8");
    // LC_ALL is not taken from the file in place of LANG, so nothing is found.
    EXPECT_EQ(ReadLangFromLocaleFile(dir.Write("none", "LC_ALL=de_DE\n").c_str()), "");
    EXPECT_EQ(ReadLangFromLocaleFile(dir.File("missing").c_str()), "");
}

bool SimulateUsa(const char* name, int* value)
{
    if (std::strcmp(name, "SimulateUSAInstall") != 0)
        return false;
    *value = 1;
    return true;
}

// Answers any setting with 2, to show that being set is not enough: 2 leaves the locale in force
// where 1 replaces it.
bool SimulateOther(const char*, int* value)
{
    *value = 2;
    return true;
}

TEST(InstallRegion, UserLocaleComesFromTheEnvironmentUnlessUsaIsSimulated)
{
    // An empty LC_ALL counts as unset, so LC_MESSAGES is next and its 49 wins over the 44 of LANG.
    ScopedEnv all("LC_ALL", "");
    ScopedEnv messages("LC_MESSAGES", "de_DE.UTF-8");
    ScopedEnv lang("LANG", "en_GB.UTF-8");
    EXPECT_EQ(GetUserLocaleCountryCode(), 49);
    {
        ScopedEnv override("LC_ALL", "en_US.UTF-8");
        EXPECT_EQ(GetUserLocaleCountryCode(), 1);
    }
    SetUserSettingIntReader(SimulateOther);
    EXPECT_EQ(GetUserLocaleCountryCode(), 49);
    SetUserSettingIntReader(SimulateUsa);
    EXPECT_EQ(GetUserLocaleCountryCode(), 1);
    EXPECT_EQ(GetSystemLocaleCountryCode(), 1);
    SetUserSettingIntReader(nullptr);
}

TEST(InstallRegion, IsWorkedOutOnceAndKept)
{
    int first = GetInstallCountryCode();
    EXPECT_TRUE(first == 44 || first == 1);
    EXPECT_STREQ(GetMasterSecuritiesListFileName(), first == 1 ? "mslus.snt" : "msl.snt");
    // The locale and the setting now point to the other region, so a second computation would be
    // noticed.
    ScopedEnv all("LC_ALL", first == 44 ? "en_US.UTF-8" : "en_GB.UTF-8");
    SetUserSettingIntReader(first == 44 ? SimulateUsa : nullptr);
    EXPECT_EQ(GetInstallCountryCode(), first);
    SetUserSettingIntReader(nullptr);
}

} // namespace
