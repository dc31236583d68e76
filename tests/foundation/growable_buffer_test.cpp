/*
 * Checks a byte buffer that is filled by Append, read line by line from the front and written out
 * whole to a file. Capacity and length are followed together, because the capacity grows in
 * defined steps while the terminator lies beyond the counted bytes. ReadLine and GetLastLine copy
 * into the caller's array and cut what does not fit, keeping one byte for the terminator.
 */
#include "foundation/growable_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

// A buffer of capacity 8 holding the text.
struct Holding : CGrowableBuffer {
    explicit Holding(const std::string& text)
        : CGrowableBuffer(8)
    {
        // Append refuses zero bytes, so the text must not be empty; an empty buffer has to be
        // built directly.
        EXPECT_TRUE(Append(text.data(), static_cast<unsigned>(text.size())));
    }
};

} // namespace

TEST(GrowableBuffer, AppendGrowsByTheStepOrByTheDataPlusTheStep)
{
    CGrowableBuffer buffer(4);
    EXPECT_TRUE(buffer.Append("abcd", 4));
    EXPECT_EQ(buffer.GetCapacity(), 4);
    // Fourteen bytes do not fit in 4, and 10 is more than the step, so the capacity becomes 4 + 10
    // + 4 = 18.
    EXPECT_TRUE(buffer.Append("0123456789", 10));
    EXPECT_EQ(buffer.GetCapacity(), 18);
    EXPECT_TRUE(buffer.Append("xyz", 3));
    EXPECT_EQ(buffer.GetCapacity(), 18);
    // Length 17 plus 2 passes 18, but 2 is within the step of 4, so the capacity grows by the step
    // alone, to 22.
    EXPECT_TRUE(buffer.Append("!!", 2));
    EXPECT_EQ(buffer.GetCapacity(), 22);
    EXPECT_EQ(buffer.GetLength(), 19);
    EXPECT_STREQ(buffer.GetData(), "abcd0123456789xyz!!"); // always terminated

    EXPECT_FALSE(buffer.Append(nullptr, 3));
    EXPECT_FALSE(buffer.Append("a", 0));
    EXPECT_EQ(buffer.GetLength(), 19);
}

TEST(GrowableBuffer, GrowKeepsTheContentAndRefusesToCutIt)
{
    Holding buffer("abcdef");
    EXPECT_FALSE(buffer.Grow(0));
    // Six bytes are held, so a capacity of 5 would cut one off.
    EXPECT_FALSE(buffer.Grow(5));
    EXPECT_TRUE(buffer.Grow(100));
    EXPECT_EQ(buffer.GetCapacity(), 100);
    EXPECT_STREQ(buffer.GetData(), "abcdef");

    buffer.Clear();
    EXPECT_EQ(buffer.GetLength(), 0);
    EXPECT_STREQ(buffer.GetData(), "");
    EXPECT_TRUE(buffer.Append("x", 1));
    EXPECT_STREQ(buffer.GetData(), "x");
}

TEST(GrowableBuffer, ReadLineSplitsAtLineFeedsThenCarriageReturns)
{
    struct Case {
        const char* content;
        std::vector<std::string> lines;
    } cases[] = {
        { "one\r\ntwo", { "one\r", "two" } },
        { "one\ntwo\n", { "one", "two" } },
        { "one\rtwo\rthree", { "one", "two", "three" } },
        { "a\rb\nc", { "a\rb", "c" } }, // a later '\n' wins over an earlier '\r'
        { "a\n\nb", { "a", "", "b" } },
    };
    for (const Case& c : cases) {
        Holding buffer(c.content);
        std::vector<std::string> lines;
        char out[16];
        // AtEnd ends the loop because a returned length of 0 may also be an empty line, as between
        // the two line feeds of the last case.
        while (!buffer.AtEnd()) {
            unsigned n = buffer.ReadLine(out, sizeof out);
            EXPECT_EQ(n, std::strlen(out));
            lines.emplace_back(out);
        }
        EXPECT_EQ(lines, c.lines) << c.content;
        EXPECT_EQ(buffer.ReadLine(out, sizeof out), 0u);
    }
}

TEST(GrowableBuffer, ReadLineDropsTheRestOfAnOverLongLine)
{
    Holding buffer("abcdefgh\nnext\n");
    char out[4];
    EXPECT_EQ(buffer.ReadLine(out, sizeof out), 3u);
    EXPECT_STREQ(out, "abc");
    // The unread "defgh" was dropped with its line, so this starts at "next" and not at "d".
    EXPECT_EQ(buffer.ReadLine(out, sizeof out), 3u);
    EXPECT_STREQ(out, "nex");
    EXPECT_TRUE(buffer.AtEnd());
    EXPECT_EQ(buffer.ReadLine(nullptr, 4), 0u);
}

TEST(GrowableBuffer, LastLineKeepsAFinalLineEnd)
{
    struct Case {
        const char* content;
        const char* last;
    } cases[] = {
        { "a,1\nb,2\n", "b,2\n" },
        { "a,1\r\nb,2", "b,2" },
        { "a,1\rb,2\r", "b,2\r" },
        { "single", "single" },
        { "\nabc", "\nabc" }, // the first byte is not looked at
        { "", "" },
    };
    for (const Case& c : cases) {
        CGrowableBuffer buffer(8);
        // The result is not checked because the empty content is refused, which leaves the buffer
        // empty as that case wants.
        buffer.Append(c.content, static_cast<unsigned>(std::strlen(c.content)));
        char out[16] = "junk";
        EXPECT_EQ(buffer.GetLastLine(out, sizeof out), std::strlen(c.last));
        EXPECT_STREQ(out, c.last);
    }
    Holding buffer("x\nlonger line");
    char out[4];
    EXPECT_EQ(buffer.GetLastLine(out, sizeof out), 3u);
    EXPECT_STREQ(out, "lon");
}

TEST(GrowableBuffer, WriteToFileReplacesTheFileWhole)
{
    testsupport::TempDir dir;
    std::string path = dir.Write("history.csv", "old content that is longer");
    // The explicit length keeps the zero byte inside the data; building from the literal alone
    // would stop after "new".
    Holding buffer(std::string("new\0data", 8));
    EXPECT_EQ(buffer.WriteToFile(path.c_str()), 8);
    EXPECT_EQ(dir.Read("history.csv"), std::string("new\0data", 8));
    EXPECT_EQ(buffer.WriteToFile(nullptr), 0);
    EXPECT_EQ(buffer.WriteToFile(dir.File("missing/x.csv").c_str()), 0);
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1); // no temporary file left behind
}
