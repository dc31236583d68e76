#include "pricedata/price_cache.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "foundation/atomic_file.h"
#include "platform/mapped_file.h"
#include "pricedata/price_data_list.h"

namespace price_cache {
namespace {

constexpr uint32_t kCacheMagic = 0x4350564B; // "KVPC" in file order
// Version 2 added the LATE block. A database without latest prices is still
// written as version 1, which earlier versions of the program read; files of
// version 1 read with every last price a close.
constexpr uint32_t kCacheVersion = 2;
constexpr uint32_t kOldestCacheVersion = 1;
constexpr uint32_t kSecurityBlock = 0x55434553; // "SECU"
constexpr uint32_t kDaysBlock = 0x53594144; // "DAYS"
constexpr uint32_t kRunsBlock = 0x534E5552; // "RUNS"
constexpr uint32_t kLatestBlock = 0x4554414C; // "LATE"
constexpr char kRunEnd = '\n';
constexpr uint32_t kHasOpen = SecurityPrices::kOpen, kHasHigh = SecurityPrices::kHigh,
                   kHasLow = SecurityPrices::kLow, kHasVolume = SecurityPrices::kVolume;
constexpr size_t kMaxTextLength = 255;

struct FileHeader {
    uint32_t magic;
    uint32_t version;
    uint32_t blockCount;
    uint32_t reserved;
};

struct BlockHeader {
    uint32_t kind;
    uint32_t payloadBytes;
    uint64_t checksum;
};

// A security whose last price is a latest price, not a close: its place among
// the SECU blocks, that day and the quote's time (0 when not known).
struct LatestEntry {
    uint32_t security;
    int32_t day;
    int32_t seconds;
    uint32_t reserved;
};

struct SecurityHeader {
    uint16_t codeLength;
    uint16_t nameLength;
    uint32_t count;
    uint32_t columns;
};

// A Fletcher-style sum over 64-bit words: any single changed bit, and words that
// swapped places, change it. Fast enough to run at memory speed on a load.
class Checksum {
public:
    void Add(const void* data, size_t bytes)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        const size_t words = bytes / 8;
        size_t i = 0;
        // Four words at a time, the second sum taking in the four running first
        // sums at once: the same value, without a chain of additions per word.
        for (; i + 4 <= words; i += 4) {
            const uint64_t w0 = Word(p + 8 * i), w1 = Word(p + 8 * i + 8), w2 = Word(p + 8 * i + 16),
                           w3 = Word(p + 8 * i + 24);
            m_sum2 += 4 * m_sum1 + 4 * w0 + 3 * w1 + 2 * w2 + w3;
            m_sum1 += (w0 + w1) + (w2 + w3);
        }
        for (; i < words; ++i) {
            m_sum1 += Word(p + 8 * i);
            m_sum2 += m_sum1;
        }
        size_t rest = bytes % 8;
        if (rest != 0) {
            uint64_t w = 0;
            std::memcpy(&w, p + 8 * words, rest);
            m_sum1 += w;
            m_sum2 += m_sum1;
        }
    }
    // Each sum through a bijective mixer, so that changes to the two cannot cancel.
    uint64_t Value() const { return Mix(m_sum1) ^ Mix(m_sum2 + 0x9E3779B97F4A7C15ull); }

private:
    static uint64_t Word(const unsigned char* p)
    {
        uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    static uint64_t Mix(uint64_t x)
    {
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        return x ^ (x >> 31);
    }

    uint64_t m_sum1 = 1;
    uint64_t m_sum2 = 0;
};

size_t Padded(size_t bytes)
{
    return (bytes + 3) & ~size_t { 3 };
}

// The parts of one block in file order: a writer writes them, a reader fills them.
struct Part {
    void* data;
    size_t bytes;
};

std::vector<Part> SecurityParts(SecurityPrices& s, SecurityHeader& header, char* texts)
{
    const size_t n = header.count;
    std::vector<Part> parts { { &header, sizeof header },
        { texts, Padded(size_t { header.codeLength } + header.nameLength) }, { s.dates.data(), 4 * n },
        { s.close.data(), 4 * n } };
    for (auto [flag, column] :
        { std::pair { kHasOpen, &s.open }, { kHasHigh, &s.high }, { kHasLow, &s.low } })
        if (header.columns & flag)
            parts.push_back({ column->data(), 4 * n });
    if (header.columns & kHasVolume)
        parts.push_back({ s.volume.data(), 4 * n });
    return parts;
}

size_t TotalBytes(const std::vector<Part>& parts)
{
    size_t total = 0;
    for (const Part& part : parts)
        total += part.bytes;
    return total;
}

// The bytes of a cache image in memory, taken in file order.
class Source {
public:
    Source(const void* data, size_t size)
        : m_data(static_cast<const char*>(data))
        , m_left(size)
    {
    }
    bool Read(void* out, size_t bytes)
    {
        if (bytes > m_left)
            return false;
        if (bytes != 0)
            std::memcpy(out, m_data, bytes);
        m_data += bytes;
        m_left -= bytes;
        return true;
    }
    size_t Remaining() const { return m_left; }
    bool AtEnd() const { return m_left == 0; }

private:
    const char* m_data;
    size_t m_left;
};

bool ReadParts(Source& source, const std::vector<Part>& parts, uint64_t expected, Checksum sum = {})
{
    for (const Part& part : parts) {
        if (!source.Read(part.data, part.bytes))
            return false;
        sum.Add(part.data, part.bytes);
    }
    return sum.Value() == expected;
}

// Counted in one pass without an early way out, which the compiler vectorises.
bool StrictlyIncreasing(const PriceColumn& dates)
{
    int falls = 0;
    for (size_t i = 1; i < dates.size(); ++i)
        falls += dates[i] <= dates[i - 1];
    return falls == 0;
}

bool ReadSecurity(Source& source, const BlockHeader& block, SecurityPrices* s)
{
    SecurityHeader header;
    if (block.payloadBytes < sizeof header || !source.Read(&header, sizeof header))
        return false;
    const size_t n = header.count;
    const size_t columns
        = 2 + __builtin_popcount(header.columns & (kHasOpen | kHasHigh | kHasLow | kHasVolume));
    // Checked against the block size before anything is allocated.
    if (header.codeLength == 0 || header.codeLength > kMaxTextLength || header.nameLength > kMaxTextLength
        || (header.columns & ~15u) != 0
        || block.payloadBytes
            != sizeof header + Padded(size_t { header.codeLength } + header.nameLength) + 4 * n * columns
        || block.payloadBytes - sizeof header > source.Remaining())
        return false;
    char texts[2 * kMaxTextLength + 4] = {};
    s->dates.resize(n);
    s->close.resize(n);
    for (auto [flag, column] :
        { std::pair { kHasOpen, &s->open }, { kHasHigh, &s->high }, { kHasLow, &s->low } })
        column->resize(header.columns & flag ? n : 0);
    s->volume.resize(header.columns & kHasVolume ? n : 0);
    std::vector<Part> parts = SecurityParts(*s, header, texts);
    parts.erase(parts.begin()); // the header was read above; it is summed below
    Checksum sum;
    sum.Add(&header, sizeof header);
    if (!ReadParts(source, parts, block.checksum, sum))
        return false;
    s->code.assign(texts, header.codeLength);
    s->name.assign(texts + header.codeLength, header.nameLength);
    return StrictlyIncreasing(s->dates) && (s->dates.empty() || s->dates.front() > 0);
}

bool ReadDays(Source& source, const BlockHeader& block, std::vector<int32_t>* days)
{
    if (block.payloadBytes % 4 != 0 || block.payloadBytes > source.Remaining())
        return false;
    days->resize(block.payloadBytes / 4);
    return ReadParts(source, { { days->data(), block.payloadBytes } }, block.checksum)
        && std::is_sorted(days->begin(), days->end());
}

// The held runs' names, each ended by a line feed, padded with zeros to a
// multiple of 4 bytes.
std::string RunsText(const HeldRuns& runs)
{
    std::string text;
    for (const std::string& run : runs)
        text += run + kRunEnd;
    text.resize(Padded(text.size()), '\0');
    return text;
}

bool ReadRuns(Source& source, const BlockHeader& block, HeldRuns* runs)
{
    if (block.payloadBytes % 4 != 0 || block.payloadBytes > source.Remaining())
        return false;
    std::string text(block.payloadBytes, '\0');
    if (!ReadParts(source, { { text.data(), text.size() } }, block.checksum))
        return false;
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find(kRunEnd, start);
        if (end == std::string::npos || end == start)
            return false;
        std::string run = text.substr(start, end - start);
        if (run.find('\0') != std::string::npos || !runs->insert(std::move(run)).second)
            return false;
        start = end + 1;
    }
    return true;
}

bool ReadLatest(Source& source, const BlockHeader& block, std::vector<LatestEntry>* entries)
{
    if (block.payloadBytes % sizeof(LatestEntry) != 0 || block.payloadBytes > source.Remaining())
        return false;
    entries->resize(block.payloadBytes / sizeof(LatestEntry));
    return ReadParts(source, { { entries->data(), block.payloadBytes } }, block.checksum);
}

// Each entry names a security read and its last day; a day is marked once.
bool ApplyLatest(const std::vector<LatestEntry>& entries, std::vector<SecurityPrices>& securities)
{
    for (const LatestEntry& entry : entries) {
        if (entry.security >= securities.size() || entry.seconds < 0 || entry.seconds >= 24 * 3600
            || entry.reserved != 0)
            return false;
        SecurityPrices& s = securities[entry.security];
        if (s.Empty() || s.dates.back() != entry.day || s.latest.day != 0)
            return false;
        s.latest = { entry.day, entry.seconds };
    }
    return true;
}

ReadResult ReadAll(Source& source, CPriceDataList* list, std::optional<HeldRuns>* heldRuns)
{
    FileHeader header;
    if (!source.Read(&header, sizeof header) || header.magic != kCacheMagic
        || header.version < kOldestCacheVersion || header.version > kCacheVersion || header.reserved != 0)
        return ReadResult::Damaged;
    std::vector<SecurityPrices> securities;
    std::vector<int32_t> days;
    std::optional<HeldRuns> runs;
    std::optional<std::vector<LatestEntry>> latest;
    bool haveDays = false;
    for (uint32_t b = 0; b < header.blockCount; ++b) {
        BlockHeader block;
        if (!source.Read(&block, sizeof block))
            return ReadResult::Damaged;
        bool ok = false;
        if (block.kind == kSecurityBlock)
            ok = ReadSecurity(source, block, &securities.emplace_back());
        else if (block.kind == kDaysBlock && !haveDays)
            ok = haveDays = ReadDays(source, block, &days);
        else if (block.kind == kRunsBlock && !runs)
            ok = ReadRuns(source, block, &runs.emplace());
        else if (block.kind == kLatestBlock && !latest && header.version >= 2)
            ok = ReadLatest(source, block, &latest.emplace());
        if (!ok)
            return ReadResult::Damaged;
    }
    if (!haveDays || !source.AtEnd() || (latest && !ApplyLatest(*latest, securities)))
        return ReadResult::Damaged;
    list->Adopt(std::move(securities), std::move(days));
    if (heldRuns != nullptr)
        *heldRuns = std::move(runs);
    return ReadResult::Ok;
}

bool WriteBlock(FILE* f, uint32_t kind, const std::vector<Part>& parts)
{
    Checksum sum;
    for (const Part& part : parts)
        sum.Add(part.data, part.bytes);
    BlockHeader block { kind, static_cast<uint32_t>(TotalBytes(parts)), sum.Value() };
    if (std::fwrite(&block, sizeof block, 1, f) != 1)
        return false;
    for (const Part& part : parts)
        if (part.bytes != 0 && std::fwrite(part.data, 1, part.bytes, f) != part.bytes)
            return false;
    return true;
}

bool WriteAll(FILE* f, const CPriceDataList& list, const HeldRuns* runs)
{
    const auto& securities = list.Securities();
    std::vector<LatestEntry> latest;
    for (size_t i = 0; i < securities.size(); ++i) {
        const SecurityPrices& s = securities[i];
        if (!s.Empty() && s.latest.day == s.dates.back())
            latest.push_back(
                { static_cast<uint32_t>(i), s.latest.day, static_cast<int32_t>(s.latest.seconds), 0 });
    }
    FileHeader header { kCacheMagic, latest.empty() ? kOldestCacheVersion : kCacheVersion,
        static_cast<uint32_t>(securities.size() + (runs != nullptr ? 2 : 1) + (latest.empty() ? 0 : 1)), 0 };
    if (std::fwrite(&header, sizeof header, 1, f) != 1)
        return false;
    for (const SecurityPrices& s : securities) {
        std::string code = s.code.substr(0, kMaxTextLength);
        std::string name = s.name.substr(0, kMaxTextLength);
        char texts[2 * kMaxTextLength + 4] = {};
        std::memcpy(texts, code.data(), code.size());
        std::memcpy(texts + code.size(), name.data(), name.size());
        SecurityHeader sh { static_cast<uint16_t>(code.size()), static_cast<uint16_t>(name.size()),
            static_cast<uint32_t>(s.Size()), s.Columns() };
        // The parts only read from the security when writing.
        if (!WriteBlock(f, kSecurityBlock, SecurityParts(const_cast<SecurityPrices&>(s), sh, texts)))
            return false;
    }
    if (runs != nullptr) {
        std::string text = RunsText(*runs);
        if (!WriteBlock(f, kRunsBlock, { { text.data(), text.size() } }))
            return false;
    }
    if (!latest.empty()
        && !WriteBlock(f, kLatestBlock, { { latest.data(), latest.size() * sizeof(LatestEntry) } }))
        return false;
    const auto& days = list.Days();
    return WriteBlock(f, kDaysBlock, { { const_cast<int32_t*>(days.data()), 4 * days.size() } });
}

} // namespace

ReadResult Read(const std::string& path, CPriceDataList* list, std::optional<HeldRuns>* runs)
{
    // Mapped whole and parsed from memory: reading in pieces costs a call per piece.
    platform::MappedFile file;
    switch (file.Open(path)) {
    case platform::MappedFile::Result::Missing:
        return ReadResult::Missing;
    case platform::MappedFile::Result::Unreadable:
        return ReadResult::Damaged;
    case platform::MappedFile::Result::Ok:
        break;
    }
    return ReadFromMemory(file.Data(), file.Size(), list, runs);
}

ReadResult ReadFromMemory(const void* data, size_t size, CPriceDataList* list, std::optional<HeldRuns>* runs)
{
    Source source(data, size);
    return ReadAll(source, list, runs);
}

bool Write(
    const CPriceDataList& list, const std::string& path, const std::string& backup, const HeldRuns* runs)
{
    AtomicFile file(path);
    FILE* f = file.Open("wb");
    if (f == nullptr)
        return false;
    std::setvbuf(f, nullptr, _IOFBF, 1 << 20);
    if (!WriteAll(f, list, runs))
        return false;
    // The old cache keeps its name as well until the new one is renamed over
    // it; when it cannot become the backup, the backup before it stays.
    std::error_code ec;
    if (!backup.empty() && std::filesystem::exists(path, ec))
        ReplaceWithSecondName(path, backup);
    return file.Commit();
}

} // namespace price_cache
