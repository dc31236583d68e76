/*
 * Checks how chart text is split into lines and how text annotations and date markers survive
 * being written to a file and read back. Record tests write to a temporary file, move back to its
 * start and read into a second object, then compare fields, byte sizes and the counts that Read
 * returns. Damaged records are built by hand or by overwriting a length field, to pin down what a
 * reader keeps when the text is unusable or the file ends early.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "charts/chart_text_annotation.h"
#include "charts/date_value_marker.h"
#include "charts/multi_line_text.h"
#include "charts/record_io.h"

namespace {

// A memory file for record round trips.
struct MemFile {
    // Owned by this struct and closed once in the destructor, which also removes the temporary
    // file, so a MemFile must not be copied.
    FILE* fp = std::tmpfile();
    ~MemFile() { std::fclose(fp); }
    void Rewind() { std::rewind(fp); }
    // Measures by seeking to the end, then rewinds, so a Read straight after it starts at the
    // first byte.
    long Size()
    {
        std::fseek(fp, 0, SEEK_END);
        const long n = std::ftell(fp);
        Rewind();
        return n;
    }
};

std::vector<std::string> Lines(const char* text)
{
    CMultiLineText m(text);
    std::vector<std::string> lines;
    for (int i = 0; i < m.GetLineCount(); ++i) {
        // GetLine must overwrite this: a -1 left in place would become a huge size_t and the
        // string's constructor would throw.
        int length = -1;
        const char* p = m.GetLine(i, &length);
        lines.emplace_back(p, static_cast<size_t>(length));
    }
    return lines;
}

TEST(MultiLineText, SplitsLinesByTheirPrintableCharacters)
{
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // A tab inside a line ends its text, leading tabs are skipped, and a trailing newline yields
    // one more, empty line. The byte 0xA3 counts as printable; its literal is split so that the
    // following 5 is not read as part of the hex escape.
    const Case cases[] = {
        { "one", { "one" } },
        { "one\ntwo", { "one", "two" } },
        { "ends\n", { "ends", "" } },
        { "a\r\nb", { "a", "b" } },
        { "\xA3"
          "5 at\tnoon",
            { "\xA3"
              "5 at" } },
        { "\t\tindented", { "indented" } },
        { "a\n\nb", { "a", "", "b" } },
        { "", { "" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(c.text), c.lines) << c.text;

    // Null text has no lines at all, unlike the empty string, which has one empty line.
    CMultiLineText none(nullptr);
    EXPECT_EQ(none.GetLineCount(), 0);
    CMultiLineText two("x\ny");
    int length = 0;
    EXPECT_EQ(two.GetLine(2, &length), nullptr);
    EXPECT_EQ(two.GetLine(-1, &length), nullptr);
}

TEST(ChartTextAnnotation, RecordRoundTripKeepsEveryField)
{
    CChartTextAnnotation a;
    a.SetText("Breakout\nvolume up");
    a.SetPosition({ 120, -4 });
    a.SetColour(0x123456);
    a.CreateFont(20, "Liberation Sans", true, 700);
    a.SetRect({ 1, 2, 300, 400 });
    MemFile f;
    ASSERT_TRUE(a.Write(f.fp));
    // The 18 is the text's length without a terminator, making 107 bytes in all.
    EXPECT_EQ(f.Size(), 4 + 12 + 4 + 18 + 8 + 4 + 4 + 32 + 4 + 1 + 16);

    CChartTextAnnotation b;
    const long count = b.Read(f.fp);
    // Read counts items, not bytes: a four-byte integer adds 1 and a character array adds its
    // length, so these 107 bytes give 74.
    EXPECT_EQ(count, 1 + 12 + 1 + 18 + 3 + 1 + 32 + 1 + 1 + 4);
    EXPECT_STREQ(b.GetText(), "Breakout\nvolume up");
    EXPECT_EQ(b.GetPosition(), (ChartPoint { 120, -4 }));
    EXPECT_EQ(b.GetColour(), 0x123456u);
    ASSERT_NE(b.GetFont(), nullptr);
    EXPECT_EQ(*b.GetFont(), (ChartFont { 20, "Liberation Sans", 700, true }));
    EXPECT_EQ(b.GetRect(), (ChartRect { 1, 2, 300, 400 }));

    CChartTextAnnotation copy(b);
    // A copy has a font object of its own, equal in value; self-assignment must not lose the text.
    ASSERT_NE(copy.GetFont(), b.GetFont());
    EXPECT_EQ(*copy.GetFont(), *b.GetFont());
    copy = copy;
    EXPECT_STREQ(copy.GetText(), b.GetText());
}

TEST(ChartTextAnnotation, WithoutOwnFontReadsBackWithoutFont)
{
    CChartTextAnnotation a;
    a.SetText("x");
    MemFile f;
    ASSERT_TRUE(a.Write(f.fp));
    f.Rewind();
    CChartTextAnnotation b;
    // Set beforehand so that the null check below proves Read drops an existing font.
    b.CreateFont(10, "Arial", false, 400);
    b.Read(f.fp);
    EXPECT_EQ(b.GetFont(), nullptr);
}

// A record whose stored text length is out of bounds: the text stays empty and
// the fields after it are read from where the length field ended.
TEST(ChartRecords, TextLengthsOutOfBoundsGiveNoText)
{
    for (int32_t length : { 0, -1, 100000 }) {
        MemFile f;
        chartio::WriteInt32(f.fp, 1);
        chartio::WriteZeros(f.fp, 12);
        chartio::WriteInt32(f.fp, length);
        chartio::WriteInt32(f.fp, 7);
        chartio::WriteInt32(f.fp, 9);
        // Besides returning to the start, this is the repositioning C requires between writing to
        // a stream and reading from it.
        f.Rewind();
        CChartTextAnnotation a;
        a.SetText("old");
        a.Read(f.fp);
        EXPECT_STREQ(a.GetText(), "") << length;
        EXPECT_EQ(a.GetPosition(), (ChartPoint { 7, 9 })) << length;
    }
    for (int32_t length : { 0, -5, 10001 }) {
        MemFile f;
        CDateValueMarker m;
        m.SetDateAndValue(CDate("05/01/2010"), 1.5);
        m.SetText("t");
        ASSERT_TRUE(m.Write(f.fp));
        // Overwrite the length field, the last four bytes before the one-byte text.
        std::fseek(f.fp, -5, SEEK_END);
        chartio::WriteInt32(f.fp, length);
        f.Rewind();
        CDateValueMarker back;
        back.Read(f.fp);
        EXPECT_EQ(back.GetText(), nullptr) << length;
        // The value is stored ahead of the text, so a bad length does not affect it.
        EXPECT_DOUBLE_EQ(back.GetValue(), 1.5);
    }
}

TEST(DateValueMarker, RecordRoundTripAndTextRules)
{
    CDateValueMarker m;
    EXPECT_TRUE(m.GetShowText());
    EXPECT_EQ(m.GetColour(), 0x0000FFu);
    // Null and empty text both leave the marker without text, so GetText gives null, not "".
    m.SetText(nullptr);
    m.SetText("");
    EXPECT_EQ(m.GetText(), nullptr);
    m.SetDateAndValue(CDate("28/05/2006"), 123.25);
    m.SetText("Bought 100");
    m.SetShowText(false);
    m.SetColour(0x00AA00);
    m.SetTextOffset(-17);
    MemFile f;
    ASSERT_TRUE(m.Write(f.fp));
    EXPECT_EQ(f.Size(), 4 + 12 + 8 + 1 + 4 + 4 + 12 + 4 + 10);
    CDateValueMarker b;
    EXPECT_EQ(b.Read(f.fp), 1 + 12 + 1 + 1 + 1 + 1 + 12 + 1 + 10);
    EXPECT_STREQ(b.GetDate().CharDateInStandardFormat(), "28/05/2006");
    EXPECT_DOUBLE_EQ(b.GetValue(), 123.25);
    EXPECT_STREQ(b.GetText(), "Bought 100");
    EXPECT_FALSE(b.GetShowText());
    EXPECT_EQ(b.GetColour(), 0x00AA00u);
    EXPECT_EQ(b.GetTextOffset(), -17);

    // Overlong text is cut to the limit, not refused.
    std::string longText(20000, 'x');
    CDateValueMarker big;
    big.SetText(longText.c_str());
    EXPECT_EQ(std::strlen(big.GetText()), static_cast<size_t>(CDateValueMarker::kMaxTextLength));
}

TEST(ChartRecords, ShortFileReadsLessAndLeavesTextEmpty)
{
    MemFile f;
    chartio::WriteInt32(f.fp, 1);
    f.Rewind();
    CDateValueMarker m;
    // Only the first integer could be read, so the count is 1; a full record with a ten-character
    // text gives 40.
    EXPECT_EQ(m.Read(f.fp), 1);
    EXPECT_EQ(m.GetText(), nullptr);
}

} // namespace
