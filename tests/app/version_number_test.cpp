/*
 * Checks how four-part versions are ordered, parsed and printed, and how a version block is found
 * inside a program's bytes. The first tests work on plain numbers and text. The block tests build
 * byte strings with VersionBlockBytes and search them in memory, then through files in a temporary
 * folder. The last test reads the running program's version both directly and from its own file,
 * and the two routes have to agree.
 */
#include "app/version_number.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/program_version.h"
#include "platform/process.h"
#include "tests/app/version_block_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::VersionBlockBytes;

struct OrderCase {
    VersionNumbers lower;
    VersionNumbers higher;
};

TEST(VersionNumberTest, OrdersPartByPart)
{
    // A single decimal sum mixes the parts up: 1,9,99,99 would give 1000 + 900 + 990 + 99 = 2989,
    // above the 2000 of 2,0,0,0. The 65535 case checks that a large last part does not spill over
    // into the third.
    const OrderCase cases[] = {
        { { 2, 5, 1, 20 }, { 2, 6, 0, 0 } }, // a composed a*1000+b*100+c*10+d would rank these the other way
        { { 1, 0, 9, 0 }, { 1, 1, 0, 0 } }, { { 1, 9, 99, 99 }, { 2, 0, 0, 0 } },
        { { 1, 0, 5, 0 }, { 1, 0, 5, 1 } }, { { 0, 0, 0, 0 }, { 0, 0, 0, 1 } },
        { { 3, 0, 0, 65535 }, { 3, 0, 1, 0 } }, { { -4, 0, 0, 0 }, { 0, 0, 0, 1 } }, // junk parts count as 0
    };
    for (const OrderCase& c : cases) {
        EXPECT_LT(ComposeVersionNumber(c.lower), ComposeVersionNumber(c.higher))
            << FormatVersionWithDots(c.lower) << " vs " << FormatVersionWithDots(c.higher);
    }
    EXPECT_EQ(ComposeVersionNumber(2, 6, 0, 0), ComposeVersionNumber({ 2, 6, 0, 0 }));
}

TEST(VersionNumberTest, ParsesCommaSeparatedText)
{
    struct Case {
        const char* text;
        bool ok;
        VersionNumbers expected;
    };
    const Case cases[] = {
        { "2,5,1,20", true, { 2, 5, 1, 20 } },
        { " 1, 0 ,5,0\r\n", true, { 1, 0, 5, 0 } },
        { "3,1", true, { 3, 1, 0, 0 } },
        { "7", true, { 7, 0, 0, 0 } },
        { "", false, {} },
        { nullptr, false, {} },
    };
    for (const Case& c : cases) {
        VersionNumbers version { 9, 9, 9, 9 };
        EXPECT_EQ(ParseVersionText(c.text, &version), c.ok) << (c.text ? c.text : "null");
        if (c.ok) {
            EXPECT_EQ(FormatVersionWithDots(version), FormatVersionWithDots(c.expected)) << c.text;
        }
    }
}

// The splash and About show a version block's "1,0,5,0" alike.
TEST(VersionNumberTest, VersionTextReadsWithDots)
{
    EXPECT_EQ(VersionTextWithDots("1,0,5,0"), "1.0.5.0");
    EXPECT_EQ(VersionTextWithDots("2,6"), "2.6.0.0");
    // Empty text fails in ParseVersionText but still reads as zeros here, so this function has no
    // failure to report.
    EXPECT_EQ(VersionTextWithDots(""), "0.0.0.0");
}

TEST(VersionBlockTest, FindsTheFirstWellFormedBlock)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool found;
        const char* version;
    };
    // The explicit length keeps the leading zero byte; built from the pointer alone, the string
    // would end there and be empty.
    const std::string junk("\0\x01\x02ELF", 6);
    const Case cases[] = {
        { "plain", junk + VersionBlockBytes("1,0,5,0", "Copyright") + junk, true, "1,0,5,0" },
        { "marker with no version first", std::string("\x7FKVVERSIONBLOCK\x01\0", 17) + VersionBlockBytes("2,7,0,0", ""),
            true, "2,7,0,0" },
        { "three parts", VersionBlockBytes("1,0,5", "x"), false, nullptr },
        { "letters", VersionBlockBytes("1,a,5,0", "x"), false, nullptr },
        { "cut before the notice ends", VersionBlockBytes("1,0,5,0", "x").substr(0, 24), false, nullptr },
        { "no marker", junk + "1,0,5,0", false, nullptr },
    };
    for (const Case& c : cases) {
        VersionBlock block;
        EXPECT_EQ(FindVersionBlock(c.bytes.data(), c.bytes.size(), &block), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(block.version, c.version) << c.name;
        }
    }
}

TEST(VersionBlockTest, ReadsAnExecutablesVersionAndLeavesBuffersAloneWithoutOne)
{
    testsupport::TempDir folder;
    const std::string withBlock = folder.Write("pulldock",
        "\x7F"
        "ELF..."
            + VersionBlockBytes("1,0,9,3", "Notice text"));
    const std::string without = folder.Write("other",
        "\x7F"
        "ELF no block here");

    // Eight bytes hold the seven characters of "1,0,9,3" and the terminator; six leave room for
    // five characters of the notice.
    char version[8] = "unset";
    char notice[6] = "unset";
    // The result is the length of the version text, 7, even though the notice was shortened.
    EXPECT_EQ(GetFileVersionText(withBlock.c_str(), version, sizeof version, notice, sizeof notice), 7);
    EXPECT_STREQ(version, "1,0,9,3");
    EXPECT_STREQ(notice, "Notic"); // cut to the buffer

    int a = -1, b = -1, c = -1, d = -1;
    EXPECT_TRUE(GetFileVersion(withBlock.c_str(), &a, &b, &c, &d));
    EXPECT_EQ((VersionNumbers { a, b, c, d }).d, 3);

    // Reset so that the next check can tell an untouched buffer from one still holding the earlier
    // version.
    std::strcpy(version, "unset");
    EXPECT_EQ(GetFileVersionText(without.c_str(), version, sizeof version, nullptr, 0), 0);
    EXPECT_STREQ(version, "unset");
    EXPECT_FALSE(GetFileVersion(folder.File("missing").c_str(), &a, &b, &c, &d));
}

TEST(VersionBlockTest, OwnExecutableCarriesTheBlockThatAnotherProgramReads)
{
    char own[32] = {};
    char notice[128] = {};
    // Both buffers start as zeros, so two failed reads would compare equal; the asserted positive
    // lengths rule that out.
    ASSERT_GT(GetProgramVersion(own, sizeof own, notice, sizeof notice), 0);
    char fromFile[32] = {};
    ASSERT_GT(
        GetFileVersionText(platform::OwnProgramPath().c_str(), fromFile, sizeof fromFile, nullptr, 0), 0);
    EXPECT_STREQ(fromFile, own);
    EXPECT_NE(std::string(notice), "");
}

} // namespace
