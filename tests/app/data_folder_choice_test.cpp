#include "app/data_folder_choice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

// The folder that wins, in order: the command line's, the setting's, the
// sample folder when it is there, the writable folder's "data".
TEST(DataFolderChoiceTest, CommandLineThenSettingThenSampleThenWritableFolder)
{
    testsupport::TempDir home;
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string savedText = saved ? saved : "";
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    const std::string sample = home.File("Marrowgate/Kelvane/sample-data");
    ASSERT_EQ(SampleDataFolder(), sample);

    DataFolderChoice choice = ChooseDataFolder("", "", "/w");
    EXPECT_EQ(choice.folder, "/w/data") << "no sample folder made yet";
    EXPECT_FALSE(choice.isSample);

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
        choice = ChooseDataFolder(c.commandLine, c.setting, "/w");
        EXPECT_EQ(choice.folder, c.folder) << c.commandLine << "|" << c.setting;
        EXPECT_EQ(choice.fromCommandLine, c.fromCommandLine) << c.folder;
        EXPECT_EQ(choice.isSample, c.isSample) << c.folder;
    }
    if (saved)
        setenv("XDG_DATA_HOME", savedText.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

} // namespace
