/*
 * Converts a file to and from a scrambled form: a four-byte magic number, a version byte, then the
 * contents changed byte by byte with a repeating key. Both directions run through Transform, which
 * streams block by block into an AtomicFile and commits only at the very end. The key is not
 * stored in the file, so unscrambling needs the same SetKey call as scrambling did.
 */
#include "foundation/file_scrambler.h"

#include "foundation/atomic_file.h"

#include <cstdio>
#include <memory>

namespace {

constexpr unsigned char kFileKey[16]
    = { 0xA3, 0x1F, 0x6E, 0xD4, 0x58, 0x07, 0xBB, 0x92, 0x3C, 0xE5, 0x71, 0x2A, 0xC9, 0x84, 0x16, 0xFD };
constexpr unsigned char kVersion = 1;
constexpr size_t kBlockSize = 512;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool ReadMagic(std::FILE* file, uint32_t* magic)
{
    unsigned char bytes[4];
    if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes)
        return false;
    *magic = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

} // namespace

CFileScrambler::CFileScrambler(const char* sourcePath)
    : m_sourcePath(sourcePath != nullptr ? sourcePath : "")
    , m_key(std::begin(kFileKey), std::end(kFileKey))
{
}

void CFileScrambler::SetKey(const unsigned char* bytes, long length)
{
    // A null or empty key is ignored and the one in use stays.
    if (bytes != nullptr && length > 0)
        m_key.assign(bytes, bytes + length);
}

bool CFileScrambler::IsScrambled() const
{
    FilePtr file(std::fopen(m_sourcePath.c_str(), "rb"));
    uint32_t magic = 0;
    return file && ReadMagic(file.get(), &magic) && magic == GetMagic();
}

bool CFileScrambler::IsUniformRun(const unsigned char* bytes, long n)
{
    if (bytes == nullptr || n < 1)
        return false;
    for (long i = 1; i < n; ++i) {
        if (bytes[i] != bytes[0])
            return false;
    }
    return true;
}

bool CFileScrambler::ScrambleTo(const char* destinationPath) const
{
    // A file that already carries the magic number is refused, so it is not scrambled twice. An
    // unreadable source passes this test but fails in Transform.
    return !IsScrambled() && Transform(destinationPath, true);
}

bool CFileScrambler::UnscrambleTo(const char* destinationPath) const
{
    return Transform(destinationPath, false);
}

bool CFileScrambler::Transform(const char* destinationPath, bool scramble) const
{
    if (m_key.empty() || m_sourcePath.empty() || destinationPath == nullptr || *destinationPath == '\0')
        return false;
    FilePtr source(std::fopen(m_sourcePath.c_str(), "rb"));
    if (!source)
        return false;
    if (!scramble) {
        uint32_t magic = 0;
        // These reads also move the source past the five header bytes, so the loop below starts at
        // the contents.
        if (!ReadMagic(source.get(), &magic) || magic != GetMagic() || std::fgetc(source.get()) != kVersion)
            return false;
    }
    // Opened only after the source has passed its checks, so a wrong source does not get as far as
    // the destination.
    AtomicFile destination(destinationPath);
    std::FILE* out = destination.Open("wb");
    if (out == nullptr)
        return false;
    if (scramble) {
        const uint32_t magic = GetMagic();
        const unsigned char header[5] = { static_cast<unsigned char>(magic),
            static_cast<unsigned char>(magic >> 8), static_cast<unsigned char>(magic >> 16),
            static_cast<unsigned char>(magic >> 24), kVersion };
        if (std::fwrite(header, 1, sizeof header, out) != sizeof header)
            return false;
    }
    unsigned char block[kBlockSize];
    // Kept outside the block loop, since the key runs on across blocks: with a 5-byte key the
    // second block starts at key byte 2 (512 % 5).
    size_t keyAt = 0;
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, source.get())) > 0) {
        // When unscrambling, a block that opens with one value repeated over a full key length is
        // refused, and the function returns before Commit.
        if (!scramble && got >= m_key.size() && IsUniformRun(block, static_cast<long>(m_key.size())))
            return false;
        for (size_t i = 0; i < got; ++i, keyAt = (keyAt + 1) % m_key.size()) {
            // Byte 0x41 with key byte 0x10 gives 0x51, inverted 0xAE; back again, 0xAE inverts to
            // 0x51 and less 0x10 is 0x41. The casts keep each step within 8 bits, so sums above
            // 255 wrap and still reverse.
            block[i] = scramble
                ? static_cast<unsigned char>(~(block[i] + m_key[keyAt]))
                : static_cast<unsigned char>(static_cast<unsigned char>(~block[i]) - m_key[keyAt]);
        }
        if (std::fwrite(block, 1, got, out) != got)
            return false;
    }
    // fread returns 0 at the end and on an error alike; ferror tells them apart, so a source read
    // only in part is not committed.
    return !std::ferror(source.get()) && destination.Commit();
}
