/*
 * Checks how the program's arguments are read into three start flags, a data folder and a file to
 * open. Each row of the table at the end becomes a test of its own, run through the one test body.
 */
#include "app/kelvane_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CommandLineCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<std::string> arguments;
    // The rows fill these three flags by position, so changing their order here would still
    // compile but give the rows another meaning.
    bool byPulldock;
    bool bySchedule;
    bool shellOpen;
    std::string dataFolder;
    std::string fileToOpen;
};

class CommandLineTable : public ::testing::TestWithParam<CommandLineCase> { };

// All five results are compared for each row, so a row also shows what its arguments must leave
// unset.
TEST_P(CommandLineTable, ReadsSwitchesFolderAndFile)
{
    const CommandLineCase& c = GetParam();
    const KelvaneCommandLine line = ParseKelvaneCommandLine(c.arguments);
    EXPECT_EQ(line.startedByPulldock, c.byPulldock);
    EXPECT_EQ(line.startedBySchedule, c.bySchedule);
    EXPECT_EQ(line.shellOpen, c.shellOpen);
    EXPECT_EQ(line.dataFolder, c.dataFolder);
    EXPECT_EQ(line.fileToOpen, c.fileToOpen);
}

// Too long for a data folder: the row that uses it expects the folder to be dropped, not cut
// short, and not taken for a file to open either.
const std::string kLong(600, 'x');

// An empty "/DataFolder:" takes the next argument as its folder unless that is a switch. A leading
// slash cannot decide this, since "/srv/prices" has one too. Text that is no switch is a file to
// open and sets shellOpen; of two such files the first is kept, without its quotes.
INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineTable,
    ::testing::Values(CommandLineCase { "Nothing", {}, false, false, false, "", "" },
        CommandLineCase { "FromPulldock", { "/from:pulldock.exe" }, true, false, false, "", "" },
        // The switches match letter case exactly.
        CommandLineCase { "PulldockInCapitalsIsNoSwitch", { "/FROM:PULLDOCK.EXE" }, false, false, true, "",
            "/FROM:PULLDOCK.EXE" },
        CommandLineCase { "Scheduled", { "/sched_dl_updt" }, false, true, false, "", "" },
        CommandLineCase { "DdeOpen", { "/dde" }, false, false, true, "", "" },
        CommandLineCase {
            "FolderLowerCaseSwitch", { "/datafolder:/srv/prices" }, false, false, false, "/srv/prices", "" },
        CommandLineCase { "QuotedFolderWithBlank", { "/DataFolder:\"/home/a b/data\"" }, false, false, false,
            "/home/a b/data", "" },
        CommandLineCase { "SingleQuotedFolder", { "/DataFolder:'/home/a b/data'" }, false, false, false,
            "/home/a b/data", "" },
        // An unquoted folder is its own argument: the switch after it still counts.
        CommandLineCase { "UnquotedFolderThenSwitch", { "/DataFolder:/srv/prices", "/sched_dl_updt" }, false,
            true, false, "/srv/prices", "" },
        CommandLineCase { "UnquotedFolderAtTheEnd", { "/from:pulldock.exe", "/DataFolder:/srv/prices" }, true,
            false, false, "/srv/prices", "" },
        CommandLineCase { "FolderAsNextArgument", { "/DataFolder:", "/srv/prices", "/sched_dl_updt" }, false,
            true, false, "/srv/prices", "" },
        CommandLineCase { "SwitchAfterEmptyFolderIsNoFolder", { "/DataFolder:", "/sched_dl_updt" }, false,
            true, false, "", "" },
        CommandLineCase { "EmptyQuotedFolderIgnored", { "/DataFolder:\"\"" }, false, false, false, "", "" },
        CommandLineCase { "OverlongFolderIgnored", { "/DataFolder:" + kLong }, false, false, false, "", "" },
        CommandLineCase { "ChartFileToOpen", { "\"/home/a/my chart.cht\"", "other.cht" }, false, false, true,
            "", "/home/a/my chart.cht" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
