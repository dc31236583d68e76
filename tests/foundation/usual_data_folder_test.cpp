/*
 * Checks how the data folder is chosen: the registry setting wins, then a sample folder that
 * exists, then the main program's data folder. The steps build on each other, each adding what
 * should outrank the choice before.
 */
#include "foundation/usual_data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/folders.h"
#include "foundation/registry_helpers.h"
#include "platform/registry.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kUserKey = "Software\\Marrowgate\\Kelvane";

// The programs agree on the folder whatever writable subfolder each one names.
TEST(UsualDataFolder, SettingThenSampleFolderThenTheMainProgramsDataFolder)
{
    testsupport::TempDir home;
    // Puts the data folders under the temporary directory. It is declared after that directory, so
    // the variable is restored before the directory object goes.
    testsupport::ScopedEnv dataHome("XDG_DATA_HOME", home.Path().c_str());
    SetWriteableKelvaneSubfolderName("");
    // A setting left from before would win over both folders and spoil the first checks.
    platform::DeleteRegistryValue(platform::RegistryHive::CurrentUser, kUserKey, "MainDataDirectory");
    const std::string kelvane = home.File("Marrowgate/Kelvane");
    ASSERT_EQ(SampleDataFolder(), kelvane + "/sample-data");

    EXPECT_EQ(UsualDataFolder(), kelvane + "/data") << "no sample folder made yet";
    std::filesystem::create_directories(SampleDataFolder());
    EXPECT_EQ(DataFolderWithoutSetting(), SampleDataFolder());
    EXPECT_EQ(UsualDataFolder(), SampleDataFolder());
    SetRegValue(HKEY_CURRENT_USER, kUserKey, "MainDataDirectory", "");
    EXPECT_EQ(UsualDataFolder(), SampleDataFolder()) << "an empty setting names no folder";
    SetRegValue(HKEY_CURRENT_USER, kUserKey, "MainDataDirectory", "/gone/data");
    EXPECT_EQ(UsualDataFolder(), "/gone/data") << "the setting is not checked on disk";

    // The registry value and the subfolder name outlive this test, so they are put back by hand.
    platform::DeleteRegistryValue(platform::RegistryHive::CurrentUser, kUserKey, "MainDataDirectory");
    SetWriteableKelvaneSubfolderName("Kelvane");
}

} // namespace
