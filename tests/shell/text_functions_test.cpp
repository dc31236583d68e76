/*
 * Checks the character, tab field and number helpers, with null, empty and out-of-range input
 * beside the plain cases.
 */
#include <gtest/gtest.h>

#include "shell/text_functions.h"

TEST(TextFunctionsTest, ReplaceMaskAndCount)
{
    char text[] = "a,b,,c";
    EXPECT_EQ(ReplaceChar(text, ',', ';'), 3);
    EXPECT_STREQ(text, "a;b;;c");
    EXPECT_EQ(ReplaceChar(nullptr, 'a', 'b'), 0);
    EXPECT_EQ(CountChar(text, ';'), 3);
    EXPECT_EQ(CountChar(nullptr, ';'), 0);

    char masked[] = "aaaa-password=xx";
    // The four leading letters are two matches side by side, and each matched character is
    // replaced, so the length stays the same. An empty pattern matches nothing.
    MaskSubstring(masked, "aa", '*');
    EXPECT_STREQ(masked, "****-password=xx");
    MaskSubstring(masked, "", '#');
    MaskSubstring(nullptr, "aa", '#');
    EXPECT_STREQ(masked, "****-password=xx");
}

TEST(TextFunctionsTest, TabFieldsSkipLeadingBlanksButKeepAccentedLetters)
{
    // Control characters are skipped like blanks, but \xC9 must not be, although it is negative
    // where char is signed. Size 5 cuts "longfield" to 4 characters and still counts as found.
    struct Case {
        const char* row;
        int index;
        size_t size;
        bool found;
        const char* field;
    } cases[] = {
        { "a\t  b\tc", 1, 16, true, "b" },
        { "a\t  b\tc", 0, 16, true, "a" },
        { "a\t  b\tc", 2, 16, true, "c" },
        { "a\t  b\tc", 3, 16, false, "" },
        { "a\t\x01 name  \t", 1, 16, true, "name" },
        { "x\t\xC9lan Corp", 1, 16, true, "\xC9lan Corp" },
        { "x\tlongfield", 1, 5, true, "long" },
        { "x\t\t", 1, 16, true, "" },
    };
    for (const Case& c : cases) {
        char out[16] = "unchanged";
        EXPECT_EQ(GetTabField(c.row, c.index, out, c.size), c.found) << c.row << " " << c.index;
        if (c.found) {
            EXPECT_STREQ(out, c.field) << c.row << " " << c.index;
        }
    }
    char out[4];
    EXPECT_FALSE(GetTabField(nullptr, 0, out, sizeof out));
}

TEST(TextFunctionsTest, NumberHelpers)
{
    EXPECT_DOUBLE_EQ(GetFractionalPart(3.25), 0.25);
    // The fraction keeps the sign of the number.
    EXPECT_DOUBLE_EQ(GetFractionalPart(-3.25), -0.25);
    EXPECT_NEAR(NthRoot(27, 3), 3, 1e-12);
    EXPECT_DOUBLE_EQ(NthRoot(0, 3), 0);
    // Degree 0 and a negative number both give 0 rather than infinity or NaN.
    EXPECT_DOUBLE_EQ(NthRoot(8, 0), 0);
    EXPECT_DOUBLE_EQ(NthRoot(-8, 3), 0);
}
