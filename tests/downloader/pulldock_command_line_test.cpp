/*
 * Checks how the downloader's arguments are read: the data folder switch, which puts a path into
 * the caller's buffer, and the plain switches, which give flags and a list of requests. Each table
 * runs its rows through the parser and compares the results, so a row also shows what must stay
 * unset. The folder rows work in a temporary directory, because parsing creates a folder that does
 * not exist yet.
 */
#include "downloader/pulldock_command_line.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;

// The folder a command line gives, or "-" when it gives none.
std::string FolderOf(const std::vector<std::string>& arguments)
{
    // The size sets the limit for the table's too-long row, whose 520 letters alone exceed 512
    // bytes whatever the temporary folder is called.
    char buffer[512] = {};
    return ParseDataFolderSwitch(arguments, buffer, sizeof buffer) ? std::string(buffer) : "-";
}

TEST(PulldockCommandLineTest, DataFolderSwitchForms)
{
    TempDir temp;
    const std::string root = temp.Path().string();
    const std::string spaced = root + "/my data";
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string expected;
    };
    // The rows share one temporary folder, so the first row makes the folder with the blank in its
    // name and the later rows that use it find it there.
    const Case cases[] = {
        { "quoted, as the main program passes it", { "/DL_UPDT", "/DataFolder:\"" + spaced + "\"" }, spaced },
        { "lower case switch", { "/datafolder:" + root + "/a" }, root + "/a" },
        { "unquoted at the end of the line", { "/DL_UPDT", "/DataFolder:" + spaced }, spaced },
        { "single quotes", { "/DataFolder:'" + root + "/b'" }, root + "/b" },
        { "blanks after the switch", { "/DataFolder:  \"" + root + "/c\"" }, root + "/c" },
        { "folder in the next argument", { "/DataFolder:", spaced, "/DL_UPDT" }, spaced },
        { "missing folder with its parents is made", { "/DataFolder:" + root + "/d/e/f" }, root + "/d/e/f" },
        { "no switch", { "/DL_UPDT", root }, "-" },
        { "nothing after the switch", { "/DataFolder:" }, "-" },
        { "empty quotes", { "/DataFolder:\"\"" }, "-" },
        { "four characters are too short even when the folder exists", { "/DataFolder:/tmp" }, "-" },
        { "too long for the buffer", { "/DataFolder:" + root + "/" + std::string(520, 'x') }, "-" },
        { "a file is no folder", { "/DataFolder:" + temp.Write("plain", "x") }, "-" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FolderOf(c.arguments), c.expected);
        // The test makes none of the expected folders itself, so finding one shows that the parser
        // did.
        if (c.expected != "-") {
            EXPECT_TRUE(std::filesystem::is_directory(c.expected));
        }
    }
}

TEST(PulldockCommandLineTest, DataFolderMustFitTheCallersBuffer)
{
    TempDir temp;
    const std::string folder = temp.Path().string() + "/abcdefgh";
    std::vector<std::string> arguments { "/DataFolder:" + folder };
    char small[16] = {};
    EXPECT_FALSE(ParseDataFolderSwitch(arguments, small, static_cast<int>(folder.size())));
    // One byte more than the text, for the closing zero: the smallest buffer that holds the
    // folder.
    std::vector<char> fits(folder.size() + 1);
    EXPECT_TRUE(ParseDataFolderSwitch(arguments, fits.data(), static_cast<int>(fits.size())));
    EXPECT_EQ(std::string(fits.data()), folder);
}

TEST(PulldockCommandLineTest, SwitchesAreExactAndCombine)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        // Rows give these in this order; empty braces leave all four false.
        struct {
            bool downloadAndUpdate, emailAlerts, editListThenDownload, editWorkingList;
        } expected;
    };
    // Switches are found inside an argument, so two can share one, but text after the folder
    // switch belongs to the folder. In the last row /DL_EML_CONFIG stands before /DataFolder: and
    // counts, while the /DL_UPDT ending the path does not.
    const Case cases[] = {
        { "none", {}, {} },
        { "download and update", { "/DL_UPDT" }, { true, false, false, false } },
        { "lower case is not recognised", { "/dl_updt" }, {} },
        { "combined in one argument", { "/DL_UPDT/DL_EML_CONFIG" }, { true, true, false, false } },
        { "edit lists", { "/EDT_SCRTY_LIST_DL_AND_UPDT", "/EDT_WORKING_SCRTY_LIST" },
            { false, false, true, true } },
        { "a folder's name is not a switch", { "/DataFolder:\"/tmp/x/DL_UPDT\"" }, {} },
        { "nor is the folder in the next argument", { "/DataFolder:", "/tmp/DL_EML_CONFIG" }, {} },
        { "text before the folder switch counts", { "/DL_EML_CONFIG/DataFolder:/tmp/DL_UPDT" },
            { false, true, false, false } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PulldockSwitches got = ParsePulldockSwitches(c.arguments);
        EXPECT_EQ(got.downloadAndUpdate, c.expected.downloadAndUpdate);
        EXPECT_EQ(got.emailAlerts, c.expected.emailAlerts);
        EXPECT_EQ(got.editListThenDownload, c.expected.editListThenDownload);
        EXPECT_EQ(got.editWorkingList, c.expected.editWorkingList);
        // One request for each switch given, as a running downloader is sent it.
        EXPECT_EQ(got.requests.size(),
            size_t(c.expected.downloadAndUpdate + c.expected.emailAlerts + c.expected.editListThenDownload
                + c.expected.editWorkingList));
    }
}

} // namespace
