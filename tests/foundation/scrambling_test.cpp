/*
 * Exercises the scrambling routines on memory buffers, key strings, streams, whole files and
 * fixed-size text fields. Most tests write data, read it back and compare, while some pin exact
 * bytes so that stored data stays readable. Stream tests share one pattern: write to a temporary
 * stream, collect its bytes with a helper that leaves it rewound, then hand the same stream to the
 * reader. Since headers and filler change from write to write, those tests compare only the
 * positions that must stay the same.
 */
#include "foundation/file_scrambler.h"
#include "foundation/scrambled_text.h"
#include "foundation/scrambling.h"

#include "tests/support/temp_dir.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Needs no null check, because unique_ptr does not call its deleter on a null pointer. Closing a
// stream from tmpfile also removes its file.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Steps of 7 modulo 256 visit every value once before repeating, so 256 bytes or more hold all of
// them. It starts 3, 10, 17, and index 37 gives 262, stored as 6.
std::vector<unsigned char> AllByteValues(size_t length)
{
    std::vector<unsigned char> bytes(length);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    return bytes;
}

// Reads from the start wherever the stream stands and leaves it rewound, so the caller can pass it
// straight to a read routine.
std::vector<unsigned char> FileBytes(std::FILE* file)
{
    // Also a C rule: a stream just written to must be repositioned or flushed before it is read.
    std::rewind(file);
    std::vector<unsigned char> bytes;
    // The int keeps a stored 0xFF apart from EOF, which a char could not.
    for (int c; (c = std::fgetc(file)) != EOF;)
        bytes.push_back(static_cast<unsigned char>(c));
    std::rewind(file);
    return bytes;
}

TEST(Scrambling, BufferRoundTripsAndKeyRestartsEachCall)
{
    const std::vector<unsigned char> original = AllByteValues(300);
    std::vector<unsigned char> bytes = original;
    ASSERT_TRUE(ScrambleBuffer(bytes.data(), static_cast<long>(bytes.size())));
    EXPECT_NE(bytes, original);
    ASSERT_TRUE(UnscrambleBuffer(bytes.data(), static_cast<long>(bytes.size())));
    EXPECT_EQ(bytes, original);

    // The same byte scrambled alone, anywhere, gives the same result.
    unsigned char a[3] = { 0x41, 0x41, 0x41 };
    // Two separate calls give equal results only if the key starts over each time. The untouched
    // middle byte shows that the length is respected.
    ScrambleBuffer(a, 1);
    ScrambleBuffer(a + 2, 1);
    EXPECT_EQ(a[0], a[2]);
    EXPECT_EQ(a[1], 0x41);

    // ScrambleBuffer amounts to applying the key table and then inverting. The last two calls show
    // that true as third argument undoes what false did.
    std::vector<unsigned char> added = original;
    ApplyKeyTable(added.data(), 300, false);
    InvertBytes(added.data(), 300);
    std::vector<unsigned char> scrambled = original;
    ScrambleBuffer(scrambled.data(), 300);
    EXPECT_EQ(added, scrambled);
    ApplyKeyTable(added.data(), 300, false);
    ApplyKeyTable(added.data(), 300, true);
    EXPECT_EQ(added, scrambled);
}

// Null pointers and lengths of zero or less are reported as false, or ignored by InvertBytes,
// which returns nothing. The byte still being 5 proves it was not touched; a real inversion turns
// 0x05 into 0xFA.
TEST(Scrambling, BufferRoutinesRefuseNothingToDo)
{
    unsigned char byte = 5;
    EXPECT_FALSE(ScrambleBuffer(nullptr, 4));
    EXPECT_FALSE(ScrambleBuffer(&byte, 0));
    EXPECT_FALSE(UnscrambleBuffer(&byte, -1));
    EXPECT_FALSE(ApplyKeyTable(nullptr, 1, true));
    InvertBytes(&byte, 0);
    InvertBytes(nullptr, 4);
    EXPECT_EQ(byte, 5);
    InvertBytes(&byte, 1);
    EXPECT_EQ(byte, 0xFA);
}

TEST(Scrambling, KeyStringsWorkOverTheGivenLength)
{
    char text[] = "aaaa";
    // The key repeats over the text: 'a' + 1, 'a' + 2, 'a' + 1, 'a' + 2 gives "bcbc". The length
    // leaves out the terminator, which therefore stays zero.
    ASSERT_TRUE(AddKeyString(text, 4, "\x01\x02"));
    EXPECT_STREQ(text, "bcbc");
    ASSERT_TRUE(SubtractKeyString(text, 4, "\x01\x02"));
    EXPECT_STREQ(text, "aaaa");

    // 0x01 + 0xFF wraps to 0: the bytes after it must still be scrambled and restored.
    char value[] = "\x01Name";
    ASSERT_TRUE(AddKeyString(value, 5, "\xFF\x10"));
    EXPECT_EQ(value[0], '\0');
    EXPECT_EQ(value[1], 'N' + 0x10);
    ASSERT_TRUE(SubtractKeyString(value, 5, "\xFF\x10"));
    EXPECT_STREQ(value, "\x01Name");

    // Null text, zero length, an empty key and a null key are each refused, and the text stays as
    // it was.
    EXPECT_FALSE(AddKeyString(nullptr, 3, "k"));
    EXPECT_FALSE(AddKeyString(text, 0, "k"));
    EXPECT_FALSE(AddKeyString(text, 4, ""));
    EXPECT_FALSE(SubtractKeyString(text, 4, nullptr));
    EXPECT_STREQ(text, "aaaa");
}

TEST(Scrambling, StreamHasHeaderAndFillerAroundEachByte)
{
    const unsigned char data[3] = { 'a', 0, 0xFF };
    // Four header bytes plus two for each data byte: 4 + 2 * 3 = 10.
    EXPECT_EQ(ScrambledSize(3), 10);
    FilePtr first(std::tmpfile()), second(std::tmpfile());
    ASSERT_EQ(WriteScrambledData(data, 3, first.get()), 3);
    ASSERT_EQ(WriteScrambledData(data, 3, second.get()), 3);
    std::vector<unsigned char> a = FileBytes(first.get()), b = FileBytes(second.get());
    ASSERT_EQ(a.size(), 10u);
    // Puts the header together with the lowest byte first. The cast keeps the shift by 24 from
    // overflowing a signed int.
    uint32_t header = a[0] | a[1] << 8 | a[2] << 16 | static_cast<uint32_t>(a[3]) << 24;
    // The header must be 0x00808080 times a number below 256; twice that, for example, is
    // 0x01010100.
    EXPECT_EQ(header % 0x00808080u, 0u);
    EXPECT_LT(header / 0x00808080u, 256u);
    // Data sits at offsets 4, 6 and 8 with filler after each byte. The data bytes must agree
    // between the two files even when the headers differ.
    for (size_t i : { 4u, 6u, 8u })
        EXPECT_EQ(a[i], b[i]) << i;

    // One byte longer than the data, because the reader puts a zero after what it read.
    unsigned char buffer[4] = { 9, 9, 9, 9 };
    EXPECT_EQ(ReadScrambledData(buffer, 3, first.get(), true), 3);
    EXPECT_EQ(std::memcmp(buffer, data, 3), 0);
    EXPECT_EQ(buffer[3], 0);

    EXPECT_EQ(WriteScrambledData(nullptr, 3, first.get()), 0);
    EXPECT_EQ(WriteScrambledData(data, 0, first.get()), 0);
    EXPECT_EQ(WriteScrambledData(data, 3, nullptr), 0);
    EXPECT_EQ(ReadScrambledData(buffer, 3, nullptr, true), 0);
}

TEST(Scrambling, HeadersAndFillersVaryFromWriteToWrite)
{
    const unsigned char data[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    std::vector<unsigned char> first;
    bool varied = false;
    // Two writes may come out equal by chance, so up to ten are made and the loop stops at the
    // first difference. The first run only fills the sample and cannot count as varied.
    for (int run = 0; run < 10 && !varied; ++run) {
        FilePtr file(std::tmpfile());
        WriteScrambledData(data, 8, file.get());
        std::vector<unsigned char> bytes = FileBytes(file.get());
        if (first.empty())
            first = bytes;
        varied = bytes != first;
    }
    EXPECT_TRUE(varied);
}

TEST(Scrambling, ShortStreamReadsWhatIsThereAndTerminatesIt)
{
    const unsigned char data[2] = { 'x', 'y' };
    FilePtr file(std::tmpfile());
    ASSERT_EQ(WriteScrambledData(data, 2, file.get()), 2);
    std::rewind(file.get());
    // Five bytes are asked for, so the sixth is room for the terminator. The 0x55 fill shows that
    // the zeros checked below were put there by the reader.
    unsigned char buffer[6];
    std::memset(buffer, 0x55, sizeof buffer);
    EXPECT_EQ(ReadScrambledData(buffer, 5, file.get(), true), 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), "xy");
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(buffer[i], 0) << i;

    FilePtr empty(std::tmpfile());
    EXPECT_EQ(ReadScrambledData(buffer, 5, empty.get(), true), 0);
}

class FileScramblerTest : public testing::Test {
protected:
    // Returns the path of the new file, ready for the CFileScrambler constructor.
    std::string WriteSource(const std::vector<unsigned char>& bytes)
    {
        return dir.Write("source.csv", std::string(bytes.begin(), bytes.end()));
    }
    std::vector<unsigned char> Read(const std::string& name)
    {
        std::string text = dir.Read(name);
        return { text.begin(), text.end() };
    }
    testsupport::TempDir dir;
};

TEST_F(FileScramblerTest, RoundTripAcrossBlocks)
{
    const std::vector<unsigned char> original = AllByteValues(1300);
    CFileScrambler plain(WriteSource(original).c_str());
    EXPECT_FALSE(plain.IsScrambled());
    ASSERT_TRUE(plain.ScrambleTo(dir.File("scrambled.bin").c_str()));
    std::vector<unsigned char> scrambled = Read("scrambled.bin");
    // A scrambled file is five signature bytes plus one byte for each byte of the source, with no
    // filler as in the stream format.
    ASSERT_EQ(scrambled.size(), original.size() + 5);
    EXPECT_EQ(std::vector<unsigned char>(scrambled.begin(), scrambled.begin() + 5),
        (std::vector<unsigned char> { 0xEF, 0xB4, 0x17, 0x9A, 0x01 }));

    CFileScrambler back(dir.File("scrambled.bin").c_str());
    EXPECT_TRUE(back.IsScrambled());
    ASSERT_TRUE(back.UnscrambleTo(dir.File("plain.csv").c_str()));
    EXPECT_EQ(Read("plain.csv"), original);

    // Already scrambled: refused, nothing written.
    EXPECT_FALSE(back.ScrambleTo(dir.File("twice.bin").c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir.File("twice.bin")));
}

// ScrambleBuffer starts its key again on each call, but within a file the key runs on and repeats
// after sixteen bytes. That is why bytes 5 to 20 equal bytes 21 to 36.
TEST_F(FileScramblerTest, KeyPositionRunsOnAcrossTheFile)
{
    // Sixteen equal bytes scramble to a repeating key pattern, not sixteen equal bytes.
    CFileScrambler scrambler(WriteSource(std::vector<unsigned char>(40, 'A')).c_str());
    ASSERT_TRUE(scrambler.ScrambleTo(dir.File("s.bin").c_str()));
    std::vector<unsigned char> bytes = Read("s.bin");
    EXPECT_FALSE(CFileScrambler::IsUniformRun(bytes.data() + 5, 16));
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 5, bytes.begin() + 21),
        std::vector<unsigned char>(bytes.begin() + 21, bytes.begin() + 37));

    // With a key of three, data byte 0 gets key byte 1, data byte 3 wraps round to the same one,
    // and data byte 4 gets 2. 'A' is 0x41, so the results are ~0x42 = 0xBD twice and ~0x43 = 0xBC.
    const unsigned char key[3] = { 1, 2, 3 };
    scrambler.SetKey(key, 3);
    ASSERT_TRUE(scrambler.ScrambleTo(dir.File("k.bin").c_str()));
    std::vector<unsigned char> keyed = Read("k.bin");
    EXPECT_EQ(keyed[5], static_cast<unsigned char>(~('A' + 1)));
    EXPECT_EQ(keyed[8], static_cast<unsigned char>(~('A' + 1)));
    EXPECT_EQ(keyed[9], static_cast<unsigned char>(~('A' + 2)));
}

TEST_F(FileScramblerTest, BadInputLeavesTheDestinationAlone)
{
    // The first three cases fail on the signature. The last has a good one and is refused for its
    // twenty equal bytes.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        { "version 2", std::string("\xEF\xB4\x17\x9A\x02xyz", 8) },
        { "wrong magic", std::string("\xEE\xB4\x17\x9A\x01xyz", 8) },
        { "too short", std::string("\xEF\xB4", 2) },
        { "uniform block", std::string("\xEF\xB4\x17\x9A\x01", 5) + std::string(20, '\x33') },
    };
    for (const auto& c : cases) {
        dir.Write("in.bin", c.bytes);
        dir.Write("out.csv", "old contents");
        // Each bad input is tried twice: an existing destination must keep its contents, and a
        // missing one must not be created.
        EXPECT_FALSE(CFileScrambler(dir.File("in.bin").c_str()).UnscrambleTo(dir.File("out.csv").c_str()))
            << c.name;
        EXPECT_EQ(dir.Read("out.csv"), "old contents") << c.name;
        EXPECT_FALSE(CFileScrambler(dir.File("in.bin").c_str()).UnscrambleTo(dir.File("new.csv").c_str()));
        EXPECT_FALSE(std::filesystem::exists(dir.File("new.csv"))) << c.name;
    }
    EXPECT_FALSE(CFileScrambler(dir.File("missing").c_str()).ScrambleTo(dir.File("x").c_str()));
    EXPECT_FALSE(CFileScrambler("").ScrambleTo(dir.File("x").c_str()));
    // The source exists by now, so these two calls fail on the destination name alone.
    EXPECT_FALSE(CFileScrambler(dir.File("out.csv").c_str()).ScrambleTo(""));
    EXPECT_FALSE(CFileScrambler(dir.File("out.csv").c_str()).ScrambleTo(nullptr));
}

TEST(FileScrambler, IsUniformRun)
{
    const unsigned char same[4] = { 7, 7, 7, 7 }, mixed[4] = { 7, 7, 8, 7 };
    EXPECT_TRUE(CFileScrambler::IsUniformRun(same, 4));
    // Only the given length counts, and a single byte is uniform by itself, whereas an empty range
    // is not.
    EXPECT_TRUE(CFileScrambler::IsUniformRun(mixed, 1));
    EXPECT_FALSE(CFileScrambler::IsUniformRun(mixed, 4));
    EXPECT_FALSE(CFileScrambler::IsUniformRun(same, 0));
    EXPECT_FALSE(CFileScrambler::IsUniformRun(nullptr, 4));
}

TEST(ScrambledText, KnownVectors)
{
    // Bits are turned round within each byte and the bytes keep their places: 0x01 becomes 0x80
    // and 0x02 becomes 0x40.
    EXPECT_EQ(ReverseBitsInBytes(0x0102), 0x8040);
    EXPECT_EQ(ReverseBitsInBytes(0x8001), 0x0180);
    EXPECT_EQ(ReverseBitsInBytes(0xF00F), 0x0FF0);
    // The high byte can vary between runs, so it is checked many times while the low byte must
    // stay fixed. For 'a', 0x61 reversed is 0x86, and inverted that is 0x79.
    for (int run = 0; run < 50; ++run) {
        // Starting from 1 shows that the closing zero word is really written.
        uint16_t words[4] = { 1, 1, 1, 1 };
        ScrambleText16("abc", words, 4);
        EXPECT_EQ(words[0] & 0xFF, 0x79);
        EXPECT_EQ(words[1] & 0xFF, 0xB9);
        EXPECT_EQ(words[2] & 0xFF, 0x39);
        EXPECT_EQ(words[3], 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_NE(words[i] >> 8, 0xFF);
    }
    // Files from earlier versions: any high byte decodes the same.
    const uint16_t stored[4] = { 0x0079, 0xFEB9, 0x4239, 0 };
    char text[4];
    UnscrambleText16(stored, text, 4);
    EXPECT_STREQ(text, "abc");
}

TEST(ScrambledText, EveryCharacterRoundTrips)
{
    // Zero is left out because it ends the string. The other 255 characters and the terminator
    // fill the 256 words exactly.
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    // Character 0xFF ends up with a low byte of 0, so only a nonzero high byte keeps its word from
    // reading as the end of the text. Repeating the run gives a wrong high byte more chances to
    // show.
    for (int run = 0; run < 40; ++run) {
        std::vector<uint16_t> words(256);
        ScrambleText16(all.c_str(), words.data(), 256);
        std::vector<char> back(256);
        UnscrambleText16(words.data(), back.data(), 256);
        ASSERT_EQ(std::string(back.data()), all);
    }
}

// A field written and read back through a stream, with the bytes in the file.
struct FieldRoundTrip {
    // Both counts are in bytes, two for each character of width, so a field of 12 gives 24.
    long written;
    std::vector<unsigned char> bytes;
    long read;
    // Holds the full width, including what follows the text, since a full field has no terminator.
    std::string field;
};

FieldRoundTrip ThroughFile(const char* text, int width, bool fixed)
{
    FilePtr file(std::tmpfile());
    FieldRoundTrip result;
    result.written = fixed ? WriteScrambledFixedText(text, width, file.get())
                           : WriteScrambledText(text, width, file.get());
    result.bytes = FileBytes(file.get());
    // The 'x' fill exposes places the reader leaves alone, and max keeps a negative width from
    // becoming a huge size.
    std::string field(static_cast<size_t>(std::max(width, 0)), 'x');
    result.read = fixed ? ReadScrambledFixedText(field.data(), width, file.get())
                        : ReadScrambledText(field.data(), width, file.get());
    result.field = field;
    return result;
}

TEST(ScrambledText, FieldsInFiles)
{
    // Up to a width of 512 both pairs of routines must behave alike, so they share these checks.
    for (bool fixed : { true, false }) {
        SCOPED_TRACE(fixed ? "fixed width" : "any width");
        // Unused places are stored as plain zero words with no varying high byte, so an empty
        // field is 24 zero bytes.
        FieldRoundTrip empty = ThroughFile("", 12, fixed);
        EXPECT_EQ(empty.written, 24);
        EXPECT_EQ(empty.bytes, std::vector<unsigned char>(24, 0));
        EXPECT_EQ(empty.read, 24);
        EXPECT_EQ(empty.field, std::string(12, '\0'));

        FieldRoundTrip name = ThroughFile("Acme plc", 12, fixed);
        EXPECT_EQ(name.read, 24);
        EXPECT_EQ(name.field, std::string("Acme plc") + std::string(4, '\0'));

        // Text that fills the field is stored without a closing zero word, so the width alone
        // marks its end.
        FieldRoundTrip full = ThroughFile("ABCD", 4, fixed);
        EXPECT_EQ(full.field, "ABCD");
        for (int i = 0; i < 4; ++i)
            EXPECT_NE(full.bytes[2 * i] | full.bytes[2 * i + 1] << 8, 0);

        // Longer text is cut to the width without an error, and the count still reports the whole
        // field.
        FieldRoundTrip longer = ThroughFile("ABCDEFGH", 4, fixed);
        EXPECT_EQ(longer.written, 8);
        EXPECT_EQ(longer.field, "ABCD");

        EXPECT_EQ(ThroughFile("abc", 512, fixed).written, 1024);
        EXPECT_EQ(ThroughFile("abc", 0, fixed).written, 0);
        EXPECT_EQ(ThroughFile(nullptr, 12, fixed).written, 0);
    }
    // The fixed-width writer stops at 512, while the other one takes 2000 and refuses 70000.
    // Refusal shows as a count of 0.
    EXPECT_EQ(ThroughFile("abc", 513, true).written, 0);
    FieldRoundTrip notes = ThroughFile("long notes", 2000, false);
    EXPECT_EQ(notes.written, 4000);
    EXPECT_EQ(notes.field.substr(0, 11), std::string("long notes") + '\0');
    EXPECT_EQ(ThroughFile("abc", 70000, false).written, 0);
}

TEST(ScrambledText, ShortReadEndsTheTextAtTheFirstMissingWord)
{
    FilePtr file(std::tmpfile());
    ASSERT_EQ(WriteScrambledFixedText("abcdef", 6, file.get()), 12);
    std::vector<unsigned char> bytes = FileBytes(file.get());
    FilePtr cut(std::tmpfile());
    // Five bytes are two whole words and half of the third. The half word is counted in the result
    // but not decoded, so the text is "ab" and the rest is zeroed.
    std::fwrite(bytes.data(), 1, 5, cut.get());
    std::rewind(cut.get());
    char field[6];
    std::memset(field, 'x', sizeof field);
    EXPECT_EQ(ReadScrambledFixedText(field, 6, cut.get()), 5);
    EXPECT_EQ(std::string(field, 6), std::string("ab") + std::string(4, '\0'));

    FilePtr empty(std::tmpfile());
    std::memset(field, 'x', sizeof field);
    EXPECT_EQ(ReadScrambledFixedText(field, 6, empty.get()), 0);
    // When nothing at all could be read the field is left as it was, so a caller must look at the
    // count before using the text.
    EXPECT_EQ(field[0], 'x');
    EXPECT_EQ(ReadScrambledFixedText(field, 6, nullptr), 0);
}

} // namespace
