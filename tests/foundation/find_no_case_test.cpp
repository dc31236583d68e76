/*
 * Pins down a substring search that treats two bytes as equal when they are the same or differ by
 * 32, which covers letter case but reaches further. Results are compared as positions in the
 * searched text, so a match must point into the caller's own buffer. The limited form takes the
 * last start position to try, and the FindNoCase wrappers return a writable pointer.
 */
#include "foundation/find_no_case.h"

#include <gtest/gtest.h>

TEST(FindNoCase, MatchesBytesEqualOrThirtyTwoApart)
{
    struct Case {
        const char* text;
        const char* pattern;
        int at; // -1: not found
    } cases[] = {
        { "Daily Volume:", "VOLUME", 6 },
        { "Daily Volume:", "volume:", 6 },
        { "abc", "", 0 },
        { "", "", 0 },
        { "", "a", -1 },
        { "a[b", "{", 1 }, // not only letters: any pair 32 apart
        { "x@y", "`", 1 },
        { "1\x01", "!", 1 }, // even a control character and a punctuation mark
        { "caf\xC9", "\xE9", 3 }, // accented capitals of code page 1252
        { "Volum", "VOLUME", -1 }, // the text's end never matches
        { "Vol Volume", "volume", 4 },
    };
    for (const Case& c : cases) {
        const char* found = StrStrNoCase(c.text, c.pattern);
        EXPECT_EQ(found ? found - c.text : -1, c.at) << c.text << " / " << c.pattern;
    }
}

TEST(FindNoCase, LimitedTriesOnlyTheFirstCountPlusOnePositions)
{
    const char* text = "xxPRICE";
    EXPECT_EQ(StrStrNoCaseLimited(text, "price", 0), nullptr);
    EXPECT_EQ(StrStrNoCaseLimited(text, "price", 1), nullptr);
    // The match starts at offset 2, so a limit of 2, which tries offsets 0, 1 and 2, is the
    // smallest that finds it.
    EXPECT_EQ(StrStrNoCaseLimited(text, "price", 2), text + 2);
    EXPECT_EQ(StrStrNoCaseLimited(text, "xxp", 0), text);
    EXPECT_EQ(StrStrNoCaseLimited(text, "p", -1), nullptr);
    const char* empty = "";
    EXPECT_EQ(StrStrNoCaseLimited(empty, "", 5), empty);
}

TEST(FindNoCase, NullArgumentsFindNothingAndWrappersKeepTheTextWritable)
{
    EXPECT_EQ(StrStrNoCase(nullptr, "a"), nullptr);
    EXPECT_EQ(StrStrNoCase("a", nullptr), nullptr);
    char line[] = "/datafolder:\"x\"";
    char* found = FindNoCase(line, "/DataFolder:");
    ASSERT_EQ(found, line);
    // The x is at offset 13, after the twelve characters of the option name and the quote.
    EXPECT_EQ(FindNoCaseLimited(line, "X", 12), nullptr);
    EXPECT_EQ(FindNoCaseLimited(line, "X", 13), line + 13);
}
