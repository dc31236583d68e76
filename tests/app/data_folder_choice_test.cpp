/*
 * Checks which data folder is chosen when several are on offer. XDG_DATA_HOME points at a
 * temporary folder throughout, so the user's own folders take no part in the result.
 */
#include "app/data_folder_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/usual_data_folder.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

// The folder that wins, in order: the command line's, the setting's, the
// sample folder when it is there, the writable folder's "data".
TEST(DataFolderChoiceTest, CommandLineThenSettingThenSampleThenWritableFolder)
{
    testsupport::TempDir home;
    testsupport::ScopedEnv dataHome("XDG_DATA_HOME", home.Path().c_str());
    const std::string sample = home.File("Marrowgate/Kelvane/sample-data");
    ASSERT_EQ(SampleDataFolder(), sample);

    // This has to come before the sample folder is made: with both texts empty and no sample on
    // disc, the choice falls through to "data".
    DataFolderChoice choice = ChooseDataFolder("", "");
    EXPECT_EQ(choice.folder, home.File("Marrowgate/Kelvane/data")) << "no sample folder made yet";
    EXPECT_FALSE(choice.isSample);

    // From here on the sample folder exists, so the first two rows also show that it gives way to
    // a given or a chosen folder.
    std::filesystem::create_directories(sample);
    const struct {
        const char* commandLine;
        const char* setting;
        std::string folder;
        bool fromCommandLine;
        bool isSample;
    } cases[] = {
        { "/given", "/chosen", "/given", true, false },
        { "", "/chosen", "/chosen", false, false },
        { "", "", sample, false, true },
    };
    for (const auto& c : cases) {
        choice = ChooseDataFolder(c.commandLine, c.setting);
        EXPECT_EQ(choice.folder, c.folder) << c.commandLine << "|" << c.setting;
        EXPECT_EQ(choice.fromCommandLine, c.fromCommandLine) << c.folder;
        EXPECT_EQ(choice.isSample, c.isSample) << c.folder;
    }
}

} // namespace
