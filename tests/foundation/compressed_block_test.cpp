/*
 * Checks writing compressed blocks to a file and reading them back, along with the in-memory
 * packing and the scratch buffer. A record is a four-byte length, low byte first, followed by that
 * many bytes of zlib data. The helpers supply repeatable noise, a temporary file and hand-made
 * records, so that the tests can compare round trips and also offer damaged input. Zero is the
 * answer for each refused read or write.
 */
#include "foundation/compressed_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// The fixed seed gives the same noise on every run, and noise is what deflate cannot shrink.
std::vector<std::uint8_t> RandomBytes(std::size_t n)
{
    std::mt19937 generator(7);
    std::vector<std::uint8_t> bytes(n);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(generator());
    return bytes;
}

// An in-memory file holding the given bytes, or the bytes a test writes.
class MemoryFile {
public:
    // Appending leaves the position at the end, so a test must rewind before it reads the bytes
    // back.
    explicit MemoryFile(const std::string& bytes = "")
    {
        m_file = std::tmpfile();
        Append(bytes);
    }
    ~MemoryFile() { std::fclose(m_file); }
    std::FILE* Get() const { return m_file; }
    void Append(const std::string& bytes) { std::fwrite(bytes.data(), 1, bytes.size(), m_file); }
    void Rewind() const { std::rewind(m_file); }
    // Reads from the start and rewinds again, so a block can be read straight afterwards; a write
    // at that point would land on the first bytes.
    std::string Contents() const
    {
        Rewind();
        std::string bytes;
        // An int keeps the byte 0xFF apart from EOF.
        for (int c; (c = std::fgetc(m_file)) != EOF;)
            bytes += static_cast<char>(c);
        Rewind();
        return bytes;
    }

private:
    std::FILE* m_file;
};

// Builds a record with any length in front, true or not: 0x7FFFFFF0 becomes the bytes F0 FF FF 7F.
std::string Record(std::uint32_t n, const std::string& data)
{
    std::string bytes { static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
        static_cast<char>(n >> 24) };
    return bytes + data;
}

} // namespace

TEST(CompressedBlock, RepeatedBytesPackSmallAndReadBack)
{
    std::vector<std::uint8_t> block(100, 0x5A);
    MemoryFile file;
    ASSERT_EQ(WriteCompressedBlock(block.data(), 100, file.Get()), 100);
    std::string stored = file.Contents();
    ASSERT_GT(stored.size(), 4u);
    // The two low bytes are enough here, as the packed length is expected to stay under 30.
    std::uint32_t n = static_cast<std::uint8_t>(stored[0]) | static_cast<std::uint8_t>(stored[1]) << 8;
    // The stored length counts the packed bytes alone, neither itself nor the 100 unpacked ones.
    EXPECT_EQ(n + 4, stored.size());
    EXPECT_LT(n, 30u);
    EXPECT_EQ(static_cast<std::uint8_t>(stored[4]), 0x78); // a zlib stream header

    std::vector<std::uint8_t> read(200, 0);
    EXPECT_EQ(ReadCompressedBlock(read.data(), 200, file.Get()), 100);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), read.begin()));
}

TEST(CompressedBlock, BlocksFollowOneAnotherInAFile)
{
    // One block shrinks well and the other is noise, so the file holds records of both kinds.
    std::vector<std::uint8_t> first(20000, 1), second = RandomBytes(300);
    MemoryFile file;
    ASSERT_EQ(WriteCompressedBlock(first.data(), 20000, file.Get()), 20000);
    ASSERT_EQ(WriteCompressedBlock(second.data(), 300, file.Get()), 300); // small blocks may grow
    file.Rewind();
    std::vector<std::uint8_t> read(40000);
    // The destination is larger than either block, so the results must come from the records. Each
    // read has to stop exactly at the end of its record, or the next one would take its length
    // from the wrong bytes.
    ASSERT_EQ(ReadCompressedBlock(read.data(), 40000, file.Get()), 20000);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), read.begin()));
    ASSERT_EQ(ReadCompressedBlock(read.data(), 40000, file.Get()), 300);
    EXPECT_TRUE(std::equal(second.begin(), second.end(), read.begin()));
}

TEST(CompressedBlock, WriteRefusesBadArgumentsAndLargeBlocksThatDoNotShrink)
{
    std::vector<std::uint8_t> noise = RandomBytes(16000);
    MemoryFile file;
    EXPECT_EQ(WriteCompressedBlock(noise.data(), 16000, file.Get()), 0);
    EXPECT_EQ(WriteCompressedBlock(nullptr, 10, file.Get()), 0);
    EXPECT_EQ(WriteCompressedBlock(noise.data(), 0, file.Get()), 0);
    EXPECT_EQ(WriteCompressedBlock(noise.data(), 10, nullptr), 0);
    // A refused write must leave nothing behind, not even the length, or a later reader would trip
    // over half a record.
    EXPECT_EQ(file.Contents(), "");
}

TEST(CompressedBlock, ReadRefusesDamagedOrOversizedRecords)
{
    std::vector<std::uint8_t> block(1000, 3);
    MemoryFile good;
    ASSERT_EQ(WriteCompressedBlock(block.data(), 1000, good.Get()), 1000);
    std::string record = good.Contents();
    std::uint32_t n = static_cast<std::uint32_t>(record.size() - 4);
    std::string damaged = record;
    // This index lies past the four length bytes for any record longer than that, so the length
    // stays right and only the packed data is harmed.
    damaged[damaged.size() / 2 + 2] ^= 0x55;

    struct Case {
        const char* what;
        std::string bytes;
        // The size told to the reader, not that of the real buffer, which is 2000 bytes. The
        // INT_MAX row therefore relies on the refusal coming before anything is unpacked.
        int size;
    } cases[] = {
        { "empty file", "", 2000 },
        { "cut length", record.substr(0, 3), 2000 },
        { "cut data", record.substr(0, record.size() - 1), 2000 },
        { "zero length", Record(0, ""), 2000 },
        { "damaged stream", damaged, 2000 },
        { "destination equal to the packed length", record, static_cast<int>(n) },
        { "destination too small for the unpacked block", record, static_cast<int>(n) + 1 },
        // A length no file could hold: refused on the short read, without a huge allocation.
        { "absurd length", Record(0x7FFFFFF0u, "x"), INT_MAX },
        { "length beyond the destination", Record(0xFFFFFFFFu, record.substr(4)), 2000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFile file(c.bytes);
        // Without this each read would start at the end of the file and return 0 for the wrong
        // reason.
        file.Rewind();
        std::vector<std::uint8_t> read(2000, 0xEE);
        EXPECT_EQ(ReadCompressedBlock(read.data(), c.size, file.Get()), 0);
    }
    std::uint8_t byte;
    // Contents left this file at its start with a whole record waiting, so only the arguments can
    // cause these refusals.
    EXPECT_EQ(ReadCompressedBlock(&byte, 0, good.Get()), 0);
    EXPECT_EQ(ReadCompressedBlock(nullptr, 10, good.Get()), 0);
    EXPECT_EQ(ReadCompressedBlock(&byte, 1, nullptr), 0);
}

TEST(CompressedBlock, CompressAndUncompressReportProducedLength)
{
    std::string text(500, 'k');
    std::vector<std::uint8_t> packed(600);
    // Holds the room available on entry and the length produced on return.
    unsigned long packedLength = packed.size();
    ASSERT_TRUE(CompressBlock(text.data(), text.size(), packed.data(), &packedLength));
    EXPECT_LT(packedLength, 50u);
    std::string unpacked(500, '\0');
    unsigned long unpackedLength = unpacked.size();
    ASSERT_TRUE(UncompressBlock(packed.data(), packedLength, unpacked.data(), &unpackedLength));
    EXPECT_EQ(unpackedLength, 500u);
    EXPECT_EQ(unpacked, text);
    // One byte short of the 500 needed.
    unsigned long tooSmall = 499;
    EXPECT_FALSE(UncompressBlock(packed.data(), packedLength, unpacked.data(), &tooSmall));
}

TEST(CompressedBlock, ScratchGrowsOnDemandAndRefusesAbsurdSizes)
{
    void* first = GetCompressionScratch(100);
    ASSERT_NE(first, nullptr);
    // A smaller request is served from the memory already held.
    EXPECT_EQ(GetCompressionScratch(50), first);
    EXPECT_NE(GetCompressionScratch(100000), nullptr);
    EXPECT_EQ(GetCompressionScratch(1'000'000'000), nullptr);
    // The refused request must not spoil the scratch for later, ordinary ones.
    EXPECT_NE(GetCompressionScratch(10), nullptr);
    FreeCompressionScratch();
}
