// The developer tools on their command line, run as a developer runs them: a
// tool answers --help with its usage, and never takes an option for a name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/support/tool_run.h"

TEST(DeveloperTools, AnswerHelpWithTheirUsageAndTakeNoOptionForAName)
{
    const struct {
        const char* tool;
        const char* words;
        int status;
    } cases[] = {
        { "make_sample_data", "--help", 0 },
        { "make_sample_data", "-h", 0 },
        { "make_sample_data", "data --help", 0 },
        { "make_sample_data", "--files-only", 2 },
        { "make_sample_data", "--verbose", 2 },
        { "make_sample_data", "data --quick", 2 },
        { "make_sample_data", "", 2 },
        { "kelvane_setting", "--help", 0 },
        { "kelvane_setting", "-h", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.words);
        testsupport::TempDir folder;
        const testsupport::ToolRun run = testsupport::RunBuiltTool(c.tool, c.words, folder.Path().string(), true);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_EQ(run.output.rfind(std::string("usage: ") + c.tool + " ", 0), 0u) << run.output;
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "it made something";
    }
}
