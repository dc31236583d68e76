/*
 * Checks WrapToWidth against a table of exact results, with Measure as the ruler so that no font
 * affects them.
 */
#include "foundation/ui/text_wrap.h"

#include <gtest/gtest.h>

namespace {

// Ten units a character.
int Measure(const wxString& text)
{
    return static_cast<int>(text.length()) * 10;
}

TEST(TextWrapTest, LinesFitTheWidthBrokenAtSpacesElseInsideTheWord)
{
    struct Case {
        const char* what;
        const char* text;
        int width;
        const char* expected;
    };
    // The limit is inclusive: at width 120, "Copy all the" is 12 characters, exactly 120 units,
    // and stays whole. At width 5 not even one character of 10 units fits, yet each line still
    // takes one, so the wrapping moves on and ends.
    const Case cases[] = {
        { "fits", "Copy the files?", 200, "Copy the files?" },
        { "at spaces", "Copy all the files to the new folder?", 120, "Copy all the\nfiles to the\nnew folder?" },
        { "its own lines kept", "First line\nSecond", 100, "First line\nSecond" },
        { "a path after a slash", "(/home/user/data to /mnt/x)", 120, "(/home/user/\ndata to\n/mnt/x)" },
        { "a word with no slash at the width", "abcdefghijklmnopqrstuvwxyz", 100, "abcdefghij\nklmnopqrst\nuvwxyz" },
        { "a slash early in the line is passed over", "/abcdefghijklmnopq", 100, "/abcdefghi\njklmnopq" },
        { "narrower than a character", "ab cd", 5, "a\nb\nc\nd" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapToWidth(c.text, c.width, Measure).ToStdString(), c.expected) << c.what;
}

} // namespace
