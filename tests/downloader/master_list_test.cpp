#include "downloader/master_list.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "foundation/name_table.h"
#include "foundation/registry_helpers.h"
#include "tests/support/fixture_server.h"
#include "tests/support/temp_dir.h"

using testsupport::TempDir;
using namespace std::string_literals;

// Only a list of "code,name" lines with something to offer is read; a list
// overwritten or cut to rubbish is damaged, and no entry of it is taken.
TEST(MasterList, OnlyATextListWithSomethingToOfferIsRead)
{
    const struct {
        const char* name;
        std::string bytes; // no file when empty and missing is expected
        MasterListRead expected;
        int records;
    } cases[] = {
        { "a good list", "VOD,Vodafone\r\nBARC,Barclays\n\n", MasterListRead::Read, 2 },
        { "no file", "", MasterListRead::Missing, 0 },
        { "an empty file", "\n", MasterListRead::Damaged, 0 },
        { "bytes of a binary file", "VOD,Vodafone\n\x1f\x8b\x08\0\x9c,\x13\x01xy\nBARC,Barclays\n"s,
            MasterListRead::Damaged, 0 },
        { "a web page saved as the list", "<html>\n<body>Not found, sorry</body>\n</html>\n", MasterListRead::Damaged,
            0 },
        { "lines without a code", ",Vodafone\n,Barclays\n", MasterListRead::Damaged, 0 },
        { "nothing on offer", "AB,C\nXY,Z\n", MasterListRead::Damaged, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("msl.snt");
        if (c.expected != MasterListRead::Missing)
            dir.Write("msl.snt", c.bytes);
        CNameTable table;
        table.AddOrUpdate("OLD", "Left over");
        EXPECT_EQ(ReadMasterList(path, table), c.expected);
        EXPECT_EQ(table.GetNumRecs(), c.records);
        const std::string problem = MasterListProblem(c.expected, path);
        EXPECT_EQ(problem.empty(), c.expected == MasterListRead::Read) << problem;
        if (!problem.empty()) {
            EXPECT_NE(problem.find("(" + path + ") "), std::string::npos) << problem;
        }
    }
}

// A list the server sends is put in place only when it reads; a damaged answer leaves
// the good list, which is then fetched again rather than kept for the day.
TEST(MasterList, AListFromTheServerThatCannotBeReadKeepsTheEarlierOne)
{
    testsupport::FixtureServer maker;
    SetRegValue(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane", "ServerHostName", maker.Host().c_str());
    const std::string good = "VOD,Vodafone\r\nBARC,Barclays\r\n";
    const struct {
        const char* name;
        int status;
        std::string body;
        MasterListFetch expected;
    } cases[] = {
        { "a damaged list", 200, "\x1f\x8b\x08\0\x9c,\x13\x01xy"s, MasterListFetch::Refused },
        { "a web page", 200, "<html><body>Service unavailable</body></html>", MasterListFetch::Refused },
        { "an empty body", 200, "", MasterListFetch::Refused },
        { "an error status", 500, "oops", MasterListFetch::Failed },
        { "a list that reads", 200, "TSCO,Tesco\n", MasterListFetch::Fetched },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("msl.snt");
        dir.Write("msl.snt", good);
        // Dated yesterday, so that it is due to be fetched again.
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(30));
        maker.Serve("/appdata/msl.snt", c.status, c.body);
        EXPECT_FALSE(MasterListIsCurrent(path));
        EXPECT_EQ(FetchMasterList(path, "msl.snt", "1,0,5,0"), c.expected);
        EXPECT_EQ(dir.Read("msl.snt"), c.expected == MasterListFetch::Fetched ? c.body : good);
        EXPECT_FALSE(std::filesystem::exists(path + ".new"));
        CNameTable table;
        EXPECT_EQ(ReadMasterList(path, table), MasterListRead::Read);
    }

    // A list that reads and is dated today is not asked for again; one that does not read is.
    TempDir dir;
    const std::string path = dir.File("msl.snt");
    dir.Write("msl.snt", good);
    EXPECT_TRUE(MasterListIsCurrent(path));
    dir.Write("msl.snt", "<html></html>");
    EXPECT_FALSE(MasterListIsCurrent(path));
}
