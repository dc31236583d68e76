#include "platform/page_records.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace platform {
namespace {

// The layout of SQLite's file format (its "Database File Format" page).
constexpr std::string_view kMagic { "SQLite format 3\0", 16 };
constexpr std::uint64_t kFileHeaderSize = 100;
constexpr unsigned char kIndexInterior = 0x02;
constexpr unsigned char kIndexLeaf = 0x0A;
constexpr std::uint64_t kLeafHeaderSize = 8;
constexpr std::uint64_t kInteriorHeaderSize = 12;

// The file's bytes as numbered pages. Every read is checked against the bytes
// there are, and fails rather than read past them.
class Pages {
public:
    explicit Pages(std::string_view file)
        : m_file(file)
    {
        if (file.size() < kFileHeaderSize || file.substr(0, kMagic.size()) != kMagic)
            return;
        std::uint64_t size = Number(16, 2).value_or(0);
        if (size == 1)
            size = 65536;
        const std::uint64_t reserved = Number(20, 1).value_or(0);
        // SQLite's own bounds: a power of two from 512, at least 480 bytes of it used.
        if (size < 512 || size > 65536 || (size & (size - 1)) != 0 || size - reserved < 480)
            return;
        m_pageSize = size;
        m_usable = size - reserved;
    }

    std::uint64_t Count() const
    {
        return m_pageSize == 0 ? 0 : (m_file.size() + m_pageSize - 1) / m_pageSize;
    }
    std::uint64_t Usable() const { return m_usable; }

    // Where page (from 1) starts in the file; none for a page the file cannot have.
    std::optional<std::uint64_t> Start(std::uint64_t page) const
    {
        if (page == 0 || page > Count())
            return std::nullopt;
        return (page - 1) * m_pageSize;
    }

    bool Has(std::uint64_t offset, std::uint64_t length) const
    {
        return offset <= m_file.size() && length <= m_file.size() - offset;
    }

    // A big-endian unsigned number of up to eight bytes.
    std::optional<std::uint64_t> Number(std::uint64_t offset, int bytes) const
    {
        if (!Has(offset, static_cast<std::uint64_t>(bytes)))
            return std::nullopt;
        std::uint64_t number = 0;
        for (int i = 0; i < bytes; ++i)
            number = number << 8 | static_cast<unsigned char>(m_file[offset + static_cast<std::uint64_t>(i)]);
        return number;
    }

    std::string_view Bytes(std::uint64_t offset, std::uint64_t length) const
    {
        return m_file.substr(offset, length);
    }

private:
    std::string_view m_file;
    std::uint64_t m_pageSize = 0;
    std::uint64_t m_usable = 0;
};

// SQLite's variable-length integer at offset: one to nine bytes, and the
// number of bytes it took.
struct Varint {
    std::uint64_t value = 0;
    std::uint64_t length = 0;
};

std::optional<Varint> ReadVarint(std::string_view bytes, std::uint64_t offset)
{
    Varint varint;
    while (offset + varint.length < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[offset + varint.length]);
        ++varint.length;
        if (varint.length == 9) {
            varint.value = varint.value << 8 | byte;
            return varint;
        }
        varint.value = varint.value << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0)
            return varint;
    }
    return std::nullopt;
}

// The pages on the free list: its trunk pages and the pages each names.
std::vector<bool> FreePages(const Pages& pages)
{
    std::vector<bool> free(pages.Count() + 1, false);
    std::uint64_t trunk = pages.Number(32, 4).value_or(0);
    // A trunk page holds its successor, a count, and then as many page numbers as fit.
    const std::uint64_t mostListed = pages.Usable() / 4 - 2;
    while (std::optional<std::uint64_t> start = pages.Start(trunk)) {
        if (free[trunk])
            break; // a damaged list that runs in a circle
        free[trunk] = true;
        const std::uint64_t listed = pages.Number(*start + 4, 4).value_or(0);
        for (std::uint64_t i = 0; i < listed && i < mostListed; ++i)
            if (std::optional<std::uint64_t> page = pages.Number(*start + 8 + 4 * i, 4);
                page && pages.Start(*page))
                free[*page] = true;
        trunk = pages.Number(*start, 4).value_or(0);
    }
    return free;
}

// The bytes of a cell's payload kept on its page, as SQLite splits a long one
// for an index b-tree page.
std::uint64_t LocalPayloadSize(std::uint64_t payload, std::uint64_t usable)
{
    const std::uint64_t most = (usable - 12) * 64 / 255 - 23;
    if (payload <= most)
        return payload;
    const std::uint64_t least = (usable - 12) * 32 / 255 - 23;
    const std::uint64_t kept = least + (payload - least) % (usable - 4);
    return kept <= most ? kept : least;
}

// The payload of the cell at offset, on a page that ends at pageEnd; none
// when a byte of it is missing.
std::optional<std::string> CellPayload(const Pages& pages, std::uint64_t offset, std::uint64_t pageEnd)
{
    if (offset >= pageEnd || !pages.Has(offset, 1))
        return std::nullopt;
    const std::optional<Varint> size = ReadVarint(pages.Bytes(offset, pageEnd - offset), 0);
    if (!size)
        return std::nullopt;
    const std::uint64_t local = LocalPayloadSize(size->value, pages.Usable());
    const std::uint64_t start = offset + size->length;
    const bool overflows = local < size->value;
    if (start + local + (overflows ? 4 : 0) > pageEnd || !pages.Has(start, local + (overflows ? 4 : 0)))
        return std::nullopt;
    std::string payload(pages.Bytes(start, local));
    std::uint64_t next = overflows ? *pages.Number(start + local, 4) : 0;
    // An overflow page holds its successor and then its part of the payload.
    for (std::uint64_t followed = 0; payload.size() < size->value; ++followed) {
        const std::optional<std::uint64_t> page = pages.Start(next);
        const std::uint64_t part = std::min(size->value - payload.size(), pages.Usable() - 4);
        if (!page || followed == pages.Count() || !pages.Has(*page, 4 + part))
            return std::nullopt;
        payload += pages.Bytes(*page + 4, part);
        next = *pages.Number(*page, 4);
    }
    return payload;
}

// A big-endian two's complement integer.
std::int64_t SignedNumber(std::string_view bytes)
{
    std::uint64_t number = static_cast<unsigned char>(bytes[0]) & 0x80 ? ~std::uint64_t(0) : 0;
    for (char byte : bytes)
        number = number << 8 | static_cast<unsigned char>(byte);
    return static_cast<std::int64_t>(number);
}

// One value of a record body, by its serial type; none for a type SQLite never writes.
std::optional<PageRecordValue> RecordValue(std::uint64_t type, std::string_view bytes)
{
    PageRecordValue value;
    if (type == 0)
        return value;
    if (type >= 1 && type <= 6) {
        value.kind = PageRecordValue::Kind::Integer;
        value.integer = SignedNumber(bytes);
    } else if (type == 7) {
        value.kind = PageRecordValue::Kind::Real;
        const auto bits = static_cast<std::uint64_t>(SignedNumber(bytes));
        std::memcpy(&value.real, &bits, sizeof value.real);
    } else if (type == 8 || type == 9) {
        value.kind = PageRecordValue::Kind::Integer;
        value.integer = static_cast<std::int64_t>(type - 8);
    } else if (type >= 12) {
        value.kind = type % 2 == 0 ? PageRecordValue::Kind::Blob : PageRecordValue::Kind::Text;
        value.bytes = bytes;
    } else {
        return std::nullopt;
    }
    return value;
}

std::uint64_t RecordValueSize(std::uint64_t type)
{
    constexpr std::uint64_t kIntegerSizes[] = { 0, 1, 2, 3, 4, 6, 8, 8 };
    if (type < 8)
        return kIntegerSizes[type];
    return type < 12 ? 0 : (type - 12) / 2;
}

// A payload read as a record: a header of serial types, then a body that ends with the payload.
std::optional<PageRecord> ReadRecord(std::string_view payload)
{
    const std::optional<Varint> headerSize = ReadVarint(payload, 0);
    if (!headerSize || headerSize->value < headerSize->length || headerSize->value > payload.size())
        return std::nullopt;
    PageRecord record;
    std::uint64_t body = headerSize->value;
    for (std::uint64_t at = headerSize->length; at < headerSize->value;) {
        const std::optional<Varint> type = ReadVarint(payload.substr(0, headerSize->value), at);
        if (!type)
            return std::nullopt;
        at += type->length;
        const std::uint64_t size = RecordValueSize(type->value);
        if (size > payload.size() - body)
            return std::nullopt;
        std::optional<PageRecordValue> value = RecordValue(type->value, payload.substr(body, size));
        if (!value)
            return std::nullopt;
        record.push_back(std::move(*value));
        body += size;
    }
    if (body != payload.size())
        return std::nullopt;
    return record;
}

// The records of the cells of one page, when it is a page of an index b-tree.
void TakePageRecords(
    const Pages& pages, std::uint64_t page, const std::function<void(const PageRecord&)>& take)
{
    const std::uint64_t start = *pages.Start(page);
    const std::uint64_t header = start + (page == 1 ? kFileHeaderSize : 0);
    const std::optional<std::uint64_t> type = pages.Number(header, 1);
    if (type != kIndexLeaf && type != kIndexInterior)
        return;
    const bool interior = type == kIndexInterior;
    const std::uint64_t headerSize = interior ? kInteriorHeaderSize : kLeafHeaderSize;
    const std::uint64_t cells = pages.Number(header + 3, 2).value_or(0);
    const std::uint64_t pageEnd = start + pages.Usable();
    for (std::uint64_t i = 0; i < cells; ++i) {
        // An interior cell starts with its left child's page number.
        const std::optional<std::uint64_t> cell = pages.Number(header + headerSize + 2 * i, 2);
        if (!cell || *cell < headerSize || *cell >= pages.Usable())
            continue;
        const std::uint64_t offset = start + *cell + (interior ? 4 : 0);
        if (std::optional<std::string> payload = CellPayload(pages, offset, pageEnd))
            if (std::optional<PageRecord> record = ReadRecord(*payload))
                take(*record);
    }
}

} // namespace

void ForEachPageRecord(std::string_view file, const std::function<void(const PageRecord&)>& take)
{
    const Pages pages(file);
    const std::vector<bool> free = FreePages(pages);
    for (std::uint64_t page = 1; page <= pages.Count(); ++page)
        if (!free[page])
            TakePageRecords(pages, page, take);
}

} // namespace platform
