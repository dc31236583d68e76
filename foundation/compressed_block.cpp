/*
 * Packs memory into length-prefixed zlib records in an open file and unpacks them again.
 * WriteCompressedBlock compresses into a stack array or the thread's scratch buffer, then writes
 * the length and the bytes; ReadCompressedBlock checks the length, gathers the bytes in a vector
 * and unpacks them straight into the caller's memory. Both go through CompressBlock and
 * UncompressBlock, which turn zlib's status into a bool.
 */
#include "foundation/compressed_block.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace {

// Blocks below this size are packed and read through a buffer on the stack.
constexpr std::size_t kSmallBlock = 16000;
constexpr std::size_t kScratchLimit = 1'000'000'000;
// A long record is read a step at a time, so that a length read from a damaged
// file costs memory only as far as the file really holds bytes.
constexpr std::size_t kReadStep = 1 << 20;

struct Scratch {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
};

// One buffer per thread, so no lock is needed. A pointer to it holds until the same thread asks
// for more than its size, frees it or ends.
thread_local Scratch scratch;

bool WriteLength(std::uint32_t n, std::FILE* file)
{
    // Shifting the bytes out fixes the order whatever the machine's own: 300 is written as 2C 01
    // 00 00 in hexadecimal.
    const std::uint8_t bytes[4] = { static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
        static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24) };
    return std::fwrite(bytes, 1, 4, file) == 4;
}

bool ReadLength(std::FILE* file, std::uint32_t& n)
{
    std::uint8_t bytes[4];
    if (std::fread(bytes, 1, 4, file) != 4)
        return false;
    // The top byte is widened to unsigned first, because as a plain int a value of 128 or more
    // shifted by 24 would not fit.
    n = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return true;
}

bool ReadAll(std::FILE* file, std::size_t n, std::vector<std::uint8_t>& data)
{
    data.clear();
    // For n = 2,500,000 the steps are 1,048,576, 1,048,576 and 402,848 bytes. A short read stops
    // the loop before the vector grows again.
    while (data.size() < n) {
        std::size_t step = std::min(kReadStep, n - data.size());
        std::size_t start = data.size();
        data.resize(start + step);
        if (std::fread(data.data() + start, 1, step, file) != step)
            return false;
    }
    return true;
}

} // namespace

bool CompressBlock(
    const void* source, unsigned long sourceLength, void* destination, unsigned long* destinationLength)
{
    if (source == nullptr || destination == nullptr || destinationLength == nullptr)
        return false;
    // zlib changes the length it is given, so it works on a copy and the caller's value stays as
    // it was on failure.
    uLongf produced = *destinationLength;
    if (compress(static_cast<Bytef*>(destination), &produced, static_cast<const Bytef*>(source), sourceLength)
        != Z_OK)
        return false;
    *destinationLength = produced;
    return true;
}

bool UncompressBlock(
    const void* source, unsigned long sourceLength, void* destination, unsigned long* destinationLength)
{
    if (source == nullptr || destination == nullptr || destinationLength == nullptr)
        return false;
    uLongf produced = *destinationLength;
    if (uncompress(
            static_cast<Bytef*>(destination), &produced, static_cast<const Bytef*>(source), sourceLength)
        != Z_OK)
        return false;
    *destinationLength = produced;
    return true;
}

void* GetCompressionScratch(std::size_t n)
{
    if (scratch.size >= n && scratch.bytes != nullptr)
        return scratch.bytes.get();
    // The old buffer goes before the new one is made, so the two never take up memory together and
    // the old contents are not carried over. A refused or failed request therefore leaves the
    // thread with no buffer.
    FreeCompressionScratch();
    if (n >= kScratchLimit)
        return nullptr;
    scratch.bytes.reset(new (std::nothrow) std::uint8_t[n]);
    // Size stays 0 when the allocation fails, so that it always matches what bytes holds.
    scratch.size = scratch.bytes != nullptr ? n : 0;
    return scratch.bytes.get();
}

void FreeCompressionScratch()
{
    scratch.bytes.reset();
    scratch.size = 0;
}

int WriteCompressedBlock(const void* data, int size, std::FILE* file)
{
    if (data == nullptr || size <= 0 || file == nullptr)
        return 0;
    std::array<std::uint8_t, kSmallBlock> small;
    // A large block must shrink: its packed form goes into room of its own size.
    bool isSmall = static_cast<std::size_t>(size) < kSmallBlock;
    void* packed = isSmall ? small.data() : GetCompressionScratch(size);
    // On entry n is the room in packed; after CompressBlock it is the packed length, known only
    // then, so a block that fails to pack writes nothing to the file.
    unsigned long n = isSmall ? kSmallBlock : size;
    if (packed == nullptr || !CompressBlock(data, size, packed, &n))
        return 0;
    if (!WriteLength(static_cast<std::uint32_t>(n), file) || std::fwrite(packed, 1, n, file) != n)
        return 0;
    return size;
}

int ReadCompressedBlock(void* destination, int size, std::FILE* file)
{
    std::uint32_t n = 0;
    if (destination == nullptr || size <= 0 || file == nullptr || !ReadLength(file, n))
        return 0;
    // The length is checked before anything is allocated for it.
    if (n == 0 || n >= static_cast<std::uint32_t>(size))
        return 0;
    std::vector<std::uint8_t> packed;
    if (!ReadAll(file, n, packed))
        return 0;
    // Starts as the room in destination, so data that unpacks to more than size bytes fails, and
    // the result fits an int.
    unsigned long unpacked = size;
    if (!UncompressBlock(packed.data(), n, destination, &unpacked))
        return 0;
    return static_cast<int>(unpacked);
}
