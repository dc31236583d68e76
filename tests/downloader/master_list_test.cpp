#include "downloader/master_list.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/name_table.h"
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
