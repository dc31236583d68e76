/*
 * Checks the text helpers, mostly with tables whose rows hold an input, its limits and the
 * expected outcome. Output buffers start with known text where it matters whether a helper empties
 * them or leaves them alone. The capacities sit right at the limit, so a change of one byte in a
 * length check makes a row fail.
 */
#include "shell/shell_text_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(ShellTextHelpersTest, DelimitedFieldsSkipLeadingAndCutTrailingBlanks)
{
    struct Case {
        const char* text;
        int n;
        std::size_t capacity;
        const char* expected; // null: false
    };
    // Fields are numbered from 0. With capacity 7 the limit is 6: the 6 characters of ABCDEF are
    // refused and the 5 of ABCDE pass.
    const Case cases[] = {
        { "ABC,  Alpha plc  ,12.5", 0, 32, "ABC" },
        { "ABC,  Alpha plc  ,12.5", 1, 32, "Alpha plc" },
        { "ABC,  Alpha plc  ,12.5", 2, 32, "12.5" },
        { "ABC,  Alpha plc  ,12.5", 3, 32, nullptr },
        { "ABC,,X", 1, 32, nullptr }, // empty field
        { "ABC,   ", 1, 32, nullptr },
        { "ABCDEF", 0, 7, nullptr }, // must stay below capacity - 1
        { "ABCDE", 0, 7, "ABCDE" },
        { "\t\r\nA;B", 1, 8, "B" },
        { "", 0, 8, nullptr },
        { nullptr, 0, 8, nullptr },
    };
    for (const Case& c : cases) {
        char out[32] = "unchanged";
        // Only the row with a semicolon is split at semicolons. The null check comes first because
        // strchr must not be given null.
        const char separator = c.text && std::strchr(c.text, ';') ? ';' : ',';
        const bool ok = GetDelimitedField(c.text, separator, c.n, out, c.capacity);
        EXPECT_EQ(ok, c.expected != nullptr) << (c.text ? c.text : "null") << " field " << c.n;
        if (c.expected) {
            EXPECT_STREQ(out, c.expected);
        }
    }
}

TEST(ShellTextHelpersTest, PlausibleEmailAddresses)
{
    // The shortest address accepted here has 9 characters. In the one made of repeated letters
    // only 4 of the 17 neighbouring pairs differ, around the @ and the dot.
    const std::pair<const char*, bool> cases[] = {
        { "jane.doe@example.com", true },
        { "a@b.cd.ef", true },
        { "a@b.c.de", false }, // 8 characters
        { "jane doe@example.com", false },
        { "jane@doe@example.com", false },
        { "janedoe@examplecom", false },
        { "aaaaaa@aaaaaa.aaaa", false }, // too few changes between neighbours
        { "jane\x01@example.com", false },
        { "", false },
        { nullptr, false },
    };
    for (const auto& [text, plausible] : cases)
        EXPECT_EQ(IsPlausibleEmailAddress(text), plausible) << (text ? text : "null");
}

TEST(ShellTextHelpersTest, JoinsFieldsWithCommaSpaceWithinCapacity)
{
    struct Case {
        const char* text;
        std::size_t capacity;
        const char* expected;
    };
    // Empty fields are dropped, and a field that does not fit is left out whole together with its
    // separator. "abcdef" needs 7 bytes, so at capacity 6 nothing is written but the end of the
    // text.
    const Case cases[] = {
        { "a@x.com,b@y.com  ,c@z.com", 64, "a@x.com, b@y.com, c@z.com" },
        { "one,,two,", 64, "one, two" },
        { "abc,def", 8, "abc" }, // "abc, def" needs 9 bytes
        { "abc,def", 9, "abc, def" },
        { "abcdef", 6, "" },
    };
    for (const Case& c : cases) {
        char out[64] = "junk";
        JoinFieldsWithCommaSpace(c.text, out, c.capacity);
        EXPECT_STREQ(out, c.expected) << c.text << " in " << c.capacity;
    }
    // Null text leaves the buffer as it was, unlike a text that does not fit, which empties it.
    char out[4] = "old";
    JoinFieldsWithCommaSpace(nullptr, out, sizeof out);
    EXPECT_STREQ(out, "old");
}

TEST(ShellTextHelpersTest, DigitGroups)
{
    struct Case {
        double value;
        int group;
        const char* expected;
    };
    // Groups are counted from the decimal point and the sign is no digit, so -123 gets no comma.
    // Group size 0 turns grouping off.
    const Case cases[] = {
        { 1234567.0, 3, "1,234,567.00" },
        { 123.0, 3, "123.00" },
        { -123.0, 3, "-123.00" },
        { -1234.5, 3, "-1,234.50" },
        { 123456.0, 3, "123,456.00" },
        { 1234567.891, 4, "123,4567.89" },
        { 1234567.0, 0, "1234567.00" },
        { 0.0, 3, "0.00" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatWithDigitGroups(c.value, c.group), c.expected) << c.value;
}

TEST(ShellTextHelpersTest, NumbersWithCommasAndTrimming)
{
    EXPECT_DOUBLE_EQ(ParseNumberIgnoringCommas("1,234,567.5"), 1234567.5);
    EXPECT_DOUBLE_EQ(ParseNumberIgnoringCommas(""), 0.0);
    EXPECT_DOUBLE_EQ(ParseNumberIgnoringCommas(nullptr), 0.0);
    // Longer than any fixed buffer: read whole.
    std::string longText(200, '0');
    // The digits that count stand at the very end, so a text cut short would read as 0 or 1
    // instead of 15.
    longText.append("1,5");
    EXPECT_DOUBLE_EQ(ParseNumberIgnoringCommas(longText.c_str()), 15.0);
    EXPECT_EQ(RemoveCommas(",a,b,"), "ab");

    // Each quote becomes a blank and only the end is trimmed, which is why a leading blank
    // remains. The result points to the last character kept.
    char quoted[] = "\"Alpha plc\"  ";
    const char* last = ReplaceQuotesAndTrim(quoted);
    EXPECT_STREQ(quoted, " Alpha plc");
    EXPECT_EQ(*last, 'c');
    char blanks[] = "\" ";
    EXPECT_EQ(ReplaceQuotesAndTrim(blanks), blanks); // the first character stays
    EXPECT_STREQ(blanks, " ");
    EXPECT_EQ(ReplaceQuotesAndTrim(nullptr), nullptr);

    char report[] = "report.csv";
    EXPECT_EQ(RemoveSuffix(report, ".csv"), 1);
    EXPECT_STREQ(report, "report");
    // The text is shorter than the suffix, so a comparison counted back from its end must not
    // begin before its start.
    char csv[] = "csv";
    EXPECT_EQ(RemoveSuffix(csv, ".csv"), 0);
    EXPECT_STREQ(csv, "csv");

    char number[8];
    // The format pads to 12 characters, more than this buffer holds; the number fits only because
    // the blanks are trimmed before it is copied.
    EXPECT_EQ(FormatNumberTrimmed(12.5, "%-12.2f", number, sizeof number), 5);
    EXPECT_STREQ(number, "12.50");
}

TEST(ShellTextHelpersTest, MovingAverageTypeNamesAndUnknownTypes)
{
    // Known and unknown types alternate, so a name left over from the call before would show.
    const struct {
        int type;
        const char* name;
    } cases[] = { { 1, "linearly weighted" }, { 7, "unknown" }, { 2, "exponentially weighted" }, { -1, "unknown" },
        { 0, "simple" }, { 3, "unknown" } };
    for (const auto& c : cases)
        EXPECT_STREQ(GetMovingAverageTypeName(c.type), c.name) << c.type;
}

} // namespace
