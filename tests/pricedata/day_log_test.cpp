#include "pricedata/day_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A line goes to today's file of the data folder's log folder, made when
// missing; a data folder that is gone (a test's, removed; one the user moved)
// stays gone, and the line is refused.
TEST(DayLog, AddsLinesToTheLogFolderButNeverBringsBackAGoneDataFolder)
{
    const struct {
        const char* what;
        bool dataThere;
        bool logsThere;
    } cases[] = {
        { "log folder there", true, true },
        { "log folder missing", true, false },
        { "data folder gone", false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir temp;
        const fs::path data = temp.Path() / "data";
        if (c.dataThere)
            fs::create_directories(c.logsThere ? data / "logs" : data);
        DayLog log;
        log.SetFolder((data / "logs").string());

        EXPECT_EQ(log.Append("Update finished."), c.dataThere);
        EXPECT_EQ(log.Append("Cache written."), c.dataThere);
        EXPECT_EQ(fs::exists(data), c.dataThere);
        if (!c.dataThere)
            continue;
        std::ifstream in(log.TodayPath(), std::ios::binary);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        EXPECT_NE(text.find(" Update finished.\n"), std::string::npos) << text;
        EXPECT_NE(text.find(" Cache written.\n"), std::string::npos) << text;
    }
}

} // namespace
