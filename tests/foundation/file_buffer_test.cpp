/*
 * Checks CFileBuffer, which searches a block of bytes for fields, numbers, delimited text and byte
 * sequences, and can load that block from a file. Most tests attach it to a string through the
 * Buffer helper, then compare the returned pointers or the copied text. The walking calls take the
 * previous result as their next starting point, with null meaning the beginning. Searches must
 * respect the size of the data, as it may contain zero bytes.
 */
#include "foundation/file_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

// Keeps the text and the buffer that points into it together. The buffer works on these very
// bytes, so copying or moving the pair would leave it pointing at the old string.
struct Buffer {
    std::string bytes;
    CFileBuffer buffer;
    explicit Buffer(std::string text)
        : bytes(std::move(text))
    {
        buffer.Attach(bytes.data(), bytes.size());
    }
    // Turns a result into a position that can be compared, with -1 for null.
    long Offset(const char* p) const { return p ? p - bytes.data() : -1; }
};

// Every field GetNextField hands back, following its results from null.
std::vector<std::string> Fields(const CFileBuffer& buffer, bool trim, int size = 32)
{
    std::vector<std::string> fields;
    std::vector<char> out(size);
    // Stops at null, which an empty field brings as surely as the end of the data.
    for (const char* p = buffer.GetNextField(nullptr, out.data(), size, trim); p;
         p = buffer.GetNextField(p, out.data(), size, trim))
        fields.emplace_back(out.data());
    return fields;
}

using Strings = std::vector<std::string>;

} // namespace

TEST(FileBuffer, GetNextFieldWalksTheFieldsAndStopsAtAnEmptyOne)
{
    struct Case {
        const char* data;
        // Trimming skips leading blanks and an opening quote, then ends the field at the next
        // quote of either kind, so 'it''s' gives "it". A quoted blank counts as empty and ends the
        // walk. Without trimming the text is kept as it is, even a newline.
        bool trim;
        Strings fields;
    } cases[] = {
        { "a,b,c", false, { "a", "b", "c" } },
        { "a,b,c\n", false, { "a", "b", "c\n" } },
        { ", \"ABC\"", true, {} }, // an empty first field ends the walk at once
        { "x, \"ABC\",y", true, { "x", "ABC", "y" } },
        { "x,'it''s',y", true, { "x", "it", "y" } },
        { "x,ab\"cd'e", true, { "x", "ab" } },
        { "x,ab'cd", true, { "x", "ab" } },
        { "x,\t\"\xC9tat\"", true, { "x", "\xC9tat" } }, // accented letters are not blanks
        { "a,,c", false, { "a" } },
        { "a,\" \",c", true, { "a" } },
        { "a,", false, { "a" } },
        { "a,b", false, { "a", "b" } },
    };
    for (const Case& c : cases) {
        Buffer b(c.data);
        EXPECT_EQ(Fields(b.buffer, c.trim), c.fields) << c.data;
    }
}

TEST(FileBuffer, GetNextFieldCutsToTheOutputSizeAndGuardsItsArguments)
{
    Buffer b("abcdef,gh");
    // Size 4 leaves three characters and the terminator. The cut affects only the copy: the walk
    // goes on after the comma and still finds "gh".
    EXPECT_EQ(Fields(b.buffer, false, 4), (Strings { "abc", "gh" }));
    char out[4] = "x";
    EXPECT_EQ(b.buffer.GetNextField(nullptr, out, 0, false), nullptr);
    EXPECT_EQ(b.buffer.GetNextField(nullptr, nullptr, 4, false), nullptr);
    EXPECT_EQ(b.buffer.GetNextField(b.bytes.data() + b.bytes.size(), out, 4, false), nullptr);
    CFileBuffer empty;
    EXPECT_EQ(empty.GetNextField(nullptr, out, 4, false), nullptr);
    // The output held "x" before, so finding nothing must still leave an empty string.
    EXPECT_STREQ(out, "");
}

TEST(FileBuffer, NumbersAreFieldsOfDigitsAndPointsOnly)
{
    // A newline does not divide fields, so "Close" and the quoted ABC belong to one, which is no
    // number. After the signed -1.5 comes 12.25, then abc is skipped and the quoted 7 is read.
    Buffer b("Date,Close\n\"ABC\",-1.5, 12.25,abc,\"7\",x");
    double value = -99;
    const char* p = b.buffer.GetNextNumber(nullptr, &value);
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(value, 12.25); // a sign makes a field non-numeric
    p = b.buffer.GetNextNumber(p, &value);
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(value, 7);
    EXPECT_EQ(b.buffer.GetNextNumber(p, &value), nullptr);
    // With nowhere to put the value, the walk stays where it is.
    EXPECT_EQ(b.buffer.GetNextNumber(p, nullptr), p);

    // Looks at the characters, not at whether they form a number: "1.2.3", "." and the empty text
    // pass. Leading blanks are allowed, trailing ones are not.
    struct Case {
        const char* text;
        bool numeric;
    } texts[] = { { "", true }, { " \t12.5", true }, { "1.2.3", true }, { ".", true }, { "-1", false },
        { "1e5", false }, { "12 ", false }, { nullptr, false } };
    for (const Case& c : texts)
        EXPECT_EQ(IsNumberText(c.text), c.numeric) << (c.text ? c.text : "null");
}

TEST(FileBuffer, TextBetweenDelimiters)
{
    struct Case {
        const char* data;
        // A closing character before the opening one is ignored, so "a)b(c)" gives "c". Nothing
        // between the two counts as a failure, whereas text too long for the output is cut and
        // still succeeds.
        char open, close;
        bool ok;
        const char* text;
    } cases[] = {
        { "x|abc|y", '|', '|', true, "abc" }, { "x||y", '|', '|', false, "" },
        { "x|abc", '|', '|', false, "" }, { "xabc", '|', '|', false, "" },
        { "<td>(1.5)</td>", '(', ')', true, "1.5" }, { "a)b(c)", '(', ')', true, "c" },
        { "|abcdefgh|", '|', '|', true, "abc" }, // cut to the output
    };
    for (const Case& c : cases) {
        Buffer b(c.data);
        char out[4] = "x";
        EXPECT_EQ(b.buffer.GetTextBetweenChars(b.bytes.data(), c.open, c.close, out, sizeof out), c.ok)
            << c.data;
        EXPECT_STREQ(out, c.text) << c.data;
    }
    Buffer b("x|abc|y");
    char out[8];
    EXPECT_FALSE(b.buffer.GetTextBetween(nullptr, '|', out, sizeof out));
    // Starts on the second bar, which then opens a text that nothing closes.
    EXPECT_FALSE(b.buffer.GetTextBetween(b.bytes.data() + 5, '|', out, sizeof out));
}

TEST(FileBuffer, FindsBytesAndCharsOnlyWithinTheData)
{
    // The explicit length keeps the zero byte, where a plain literal would end at "ab".
    Buffer b(std::string("ab\0cab", 6));
    EXPECT_EQ(b.Offset(b.buffer.FindBytes("ca", 2)), 3);
    EXPECT_EQ(b.Offset(b.buffer.FindBytes(std::string("\0c", 2).c_str(), 2)), 2);
    EXPECT_EQ(b.Offset(b.buffer.FindBytesFrom(b.bytes.data() + 1, "ab", 2)), 4);
    // The last two bytes match the start of "abx", but the search must not read on past the data
    // for the third.
    EXPECT_EQ(b.Offset(b.buffer.FindBytes("abx", 3)), -1);
    EXPECT_EQ(b.Offset(b.buffer.FindBytes("b", 0)), -1);
    EXPECT_EQ(b.Offset(b.buffer.FindBytesFrom(b.bytes.data() + 6, "a", 1)), -1);
    EXPECT_EQ(b.Offset(b.buffer.FindBytesFrom(b.bytes.data() - 1, "a", 1)), -1);
    EXPECT_EQ(b.Offset(b.buffer.FindChar(b.bytes.data() + 1, 'a')), 4);
    EXPECT_EQ(b.Offset(b.buffer.FindChar(b.bytes.data() + 5, 'a')), -1);
    EXPECT_EQ(CFileBuffer().FindBytes("a", 1), nullptr);
}

TEST(FileBuffer, LoadFileReadsTheWholeFileOrLeavesTheBufferEmpty)
{
    testsupport::TempDir dir;
    // Thirteen bytes with a zero among them, so the size has to come from the file and not from
    // the text's end.
    const std::string bytes("ABC,Alpha\r\n\0\xFF", 13);
    std::string path = dir.Write("list.csv", bytes);
    CFileBuffer buffer;
    ASSERT_TRUE(buffer.LoadFile(path.c_str()));
    EXPECT_EQ(std::string(buffer.GetData(), buffer.GetSize()), bytes);

    std::string empty = dir.Write("empty.csv", "");
    for (const char* bad :
        { empty.c_str(), "/nonexistent/x.csv", dir.Path().c_str(), (const char*)nullptr }) {
        // The buffer still holds the list at the first of these calls, so a failed load must also
        // drop what was there. An empty file counts as a failure too.
        EXPECT_FALSE(buffer.LoadFile(bad)) << (bad ? bad : "null");
        EXPECT_EQ(buffer.GetSize(), 0u);
        EXPECT_EQ(buffer.GetData(), nullptr);
    }
}
