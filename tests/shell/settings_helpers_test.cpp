/*
 * Checks the settings helpers against the registry: a test writes raw values, calls a helper, and
 * compares its result or the raw value it leaves behind. The fixture deletes the current user's
 * settings key before each test, so values stored there do not carry over. The web site address is
 * kept in the local machine hive, which the fixture does not reset, so its test removes that value
 * itself.
 */
#include "shell/settings_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/registry_helpers.h"
#include "platform/registry.h"
#include "pricedata/price_data_library.h"
#include "shell/settings_table.h"
#include "tests/support/temp_dir.h"

namespace {

class SettingsHelpersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::DeleteRegistryKey(platform::RegistryHive::CurrentUser, kKelvaneSettingsKey);
    }
    // A failed ASSERT leaves only this function; the calling test goes on.
    static void Store(const std::string& name, const char* text)
    {
        ASSERT_EQ(SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, name.c_str(), text), ERROR_SUCCESS);
    }
    // The value as stored, whatever folder it counts for.
    static std::string Stored(const std::string& name)
    {
        char buffer[64] = {};
        unsigned long size = sizeof buffer;
        // The marker keeps a value that does not exist apart from one stored as an empty string, a
        // difference the reset test depends on.
        if (GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, name.c_str(), buffer, &size) != ERROR_SUCCESS)
            return "(missing)";
        return buffer;
    }
    static std::string Recent(int n) { return Stored("RecentUsedPortfolioFile" + std::to_string(n)); }
};

TEST_F(SettingsHelpersTest, RecentPortfolioFilesOutsideTheRangeLeaveTheBuffer)
{
    testsupport::TempDir data;
    ASSERT_TRUE(SetDataDirectory(data.Path().c_str()));
    const std::string ten = data.File("portfolios/ten.kvp");
    Store("RecentUsedPortfolioFile10", ten.c_str());
    char buffer[512] = "unchanged";
    // The numbers run from 1 to 10. One outside that range returns 0 and does not touch the
    // buffer, while a valid number without a usable value empties it.
    EXPECT_EQ(GetRecentPortfolioFile(11, buffer, sizeof buffer), 0);
    EXPECT_EQ(GetRecentPortfolioFile(0, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "unchanged");
    EXPECT_EQ(GetRecentPortfolioFile(10, buffer, sizeof buffer), static_cast<int>(ten.size()));
    EXPECT_EQ(std::string(buffer), ten);
    // The capacity equals the text length, which leaves no room for the terminating null.
    EXPECT_EQ(GetRecentPortfolioFile(10, buffer, ten.size()), 0); // does not fit: emptied
    EXPECT_STREQ(buffer, "");
    // The buffer is filled again, since it is already empty and the next call could not be seen to
    // empty it.
    std::strcpy(buffer, "x");
    EXPECT_EQ(GetRecentPortfolioFile(3, buffer, sizeof buffer), 0); // missing: emptied
    EXPECT_STREQ(buffer, "");
}

TEST_F(SettingsHelpersTest, ResetEmptiesTheFirstSixRecentFilesAndTheLastPortfolio)
{
    // All ten are filled so that the reset can be seen to stop after the sixth.
    for (int n = 1; n <= 10; ++n)
        Store("RecentUsedPortfolioFile" + std::to_string(n), ("file" + std::to_string(n)).c_str());
    Store("PortfolioManagerLastPortfolioFile", "last.kvp");
    EXPECT_TRUE(ResetFolderSettings());
    // An empty text rather than "(missing)" shows that the value is blanked and not deleted.
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(Recent(n), "") << n;
    EXPECT_EQ(Recent(7), "file7");
    EXPECT_EQ(Recent(10), "file10");
    EXPECT_EQ(Stored("PortfolioManagerLastPortfolioFile"), "");
}

TEST_F(SettingsHelpersTest, MainDataDirectoryRoundTrip)
{
    char folder[64] = "junk";
    EXPECT_FALSE(GetMainDataDirectorySetting(folder, sizeof folder));
    EXPECT_STREQ(folder, "");
    EXPECT_FALSE(SetMainDataDirectorySetting(nullptr));
    EXPECT_TRUE(SetMainDataDirectorySetting("/home/me/kv data"));
    EXPECT_TRUE(GetMainDataDirectorySetting(folder, sizeof folder));
    EXPECT_STREQ(folder, "/home/me/kv data");
}

TEST_F(SettingsHelpersTest, WebSiteAddressFromTheInstallationElseBuiltIn)
{
    const char* key = "SOFTWARE\\Marrowgate\\Kelvane\\LatestVersion";
    // A value already on the machine would make the first lookup succeed, so it goes before the
    // test starts.
    platform::DeleteRegistryValue(platform::RegistryHive::LocalMachine, key, "WebSiteAddress");
    char address[32] = {};
    EXPECT_FALSE(GetWebSiteAddress(address, sizeof address));
    EXPECT_STRNE(GetWebSiteAddressOrDefault(address, sizeof address), "");
    ASSERT_EQ(SetRegValue(HKEY_LOCAL_MACHINE, key, "WebSiteAddress", "www.example.org"), ERROR_SUCCESS);
    EXPECT_TRUE(GetWebSiteAddress(address, sizeof address));
    EXPECT_STREQ(address, "www.example.org");
    char small[15];
    EXPECT_FALSE(GetWebSiteAddress(small, sizeof small)); // 15 characters need 16 bytes
    platform::DeleteRegistryValue(platform::RegistryHive::LocalMachine, key, "WebSiteAddress");
}

} // namespace
