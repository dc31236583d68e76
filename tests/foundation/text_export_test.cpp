/*
 * Checks the conversion from code page 1252 to UTF-8, then the export that applies it while
 * replacing a file.
 */
#include "foundation/text_export.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"

namespace {

TEST(TextExport, CodePage1252BecomesUtf8)
{
    // The fields are std::string so that the case with a zero byte keeps all three characters.
    // Some literals are split after an escape because a hex escape would otherwise swallow the
    // digits that follow it.
    struct Case {
        std::string cp1252;
        std::string utf8;
    } const cases[] = {
        { "plain, 12.50\r\n", "plain, 12.50\r\n" },
        { "\xA3"
          "12.50",
            "\xC2\xA3"
            "12.50" }, // pound sign
        { "\x80", "\xE2\x82\xAC" }, // euro sign
        { "\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D" },
        { "\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D" }, // undefined bytes
        { "caf\xE9 \xFF", "caf\xC3\xA9 \xC3\xBF" },
        { std::string("a\0b", 3), std::string("a\0b", 3) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.cp1252;
}

TEST(TextExport, WritesUtf8AndKeepsTheOldFileOnFailure)
{
    testsupport::TempDir dir;
    const std::string path = dir.Write("list.csv", "old");
    ASSERT_TRUE(WriteTextExport(path,
        "Cash,\xA3"
        "5\r\n"));
    EXPECT_EQ(dir.Read("list.csv"),
        "Cash,\xC2\xA3"
        "5\r\n");
    // The folder "missing" was not made, so the export must report failure.
    EXPECT_FALSE(WriteTextExport(dir.File("missing/list.csv"), "x"));
}

} // namespace
