/*
 * Checks CCommaSeparatedLine, which treats one line of text as fields divided by commas. GetField
 * is driven from a table, while the counts, separator positions, null text and trailing blanks
 * have tests of their own. Each check builds its line straight from a C string, and none depends
 * on an earlier one.
 */
#include "foundation/comma_separated_line.h"

#include <gtest/gtest.h>

#include <string>

TEST(CommaSeparatedLine, GetFieldSplitsAtEveryCommaIgnoringQuotes)
{
    struct Case {
        const char* text;
        int n;
        // The size counts the terminator: "abcdef" fits in 7 but is refused at 6.
        int size;
        bool ok;
        const char* field;
    } cases[] = {
        { ",abc", 1, 10, true, "abc" },
        { ",abc", 0, 10, true, "" },
        { "a,b", 3, 10, false, "" },
        { "a,b", 2, 10, false, "" },
        { "a,b,", 2, 10, true, "" },
        { "\"x,y\",z", 1, 10, true, "y\"" }, // quotes do not protect commas
        { "abcdef,g", 0, 7, true, "abcdef" },
        { "abcdef,g", 0, 6, false, "" }, // a field before a comma must fit whole
        { "g,abcdef", 1, 4, true, "abc" }, // the last field is cut instead
        { "a,b", -1, 10, false, "" },
    };
    for (const Case& c : cases) {
        // Starts as "junk" so that a refused call is seen to clear the output.
        char out[16] = "junk";
        CCommaSeparatedLine line(c.text);
        EXPECT_EQ(line.GetField(c.n, out, c.size), c.ok) << c.text << " #" << c.n;
        EXPECT_STREQ(out, c.field) << c.text << " #" << c.n;
    }
}

TEST(CommaSeparatedLine, CountsAndSeparators)
{
    CCommaSeparatedLine line("a,b,c");
    EXPECT_EQ(line.CountFields(), 3);
    // Occurrences count from 1 but positions from 0, so the second comma is at 3.
    EXPECT_EQ(line.FindSeparator(',', 1), 1);
    EXPECT_EQ(line.FindSeparator(',', 2), 3);
    EXPECT_EQ(line.FindSeparator(',', 3), -1);
    EXPECT_EQ(line.FindSeparator(',', 0), -1);
    EXPECT_EQ(line.CountChar('b'), 1);
    EXPECT_EQ(CCommaSeparatedLine("abc").CountFields(), 1);
    // An empty line still has one empty field; only null text has none.
    EXPECT_EQ(CCommaSeparatedLine("").CountFields(), 1);
}

TEST(CommaSeparatedLine, NullTextHasNoFields)
{
    CCommaSeparatedLine line(nullptr);
    char out[4] = "x";
    EXPECT_EQ(line.CountFields(), 0);
    EXPECT_EQ(line.CountChar(','), 0);
    EXPECT_EQ(line.FindSeparator(',', 1), -1);
    EXPECT_EQ(line.LastNonBlankChar(), 0);
    EXPECT_FALSE(line.GetField(0, out, sizeof out));
    EXPECT_STREQ(out, "");
    EXPECT_FALSE(line.GetField(0, nullptr, 4));
}

TEST(CommaSeparatedLine, LastNonBlankChar)
{
    EXPECT_EQ(CCommaSeparatedLine("ab, \r\n").LastNonBlankChar(), ',');
    // Where char is signed this byte is negative, and a plain comparison with ' ' would take it
    // for a blank.
    EXPECT_EQ(CCommaSeparatedLine("caf\xE9").LastNonBlankChar(), '\xE9');
    EXPECT_EQ(CCommaSeparatedLine("").LastNonBlankChar(), 0);
    char blanks = CCommaSeparatedLine(" \t ").LastNonBlankChar();
    EXPECT_LE(static_cast<unsigned char>(blanks), ' ');
}
