/*
 * Keeps the download state of the securities in a vector, in file order, with a map from code to
 * position beside it. Loading and FindOrAdd extend both together, and lookups go through the map,
 * so a record must not be removed or moved without rebuilding it. The setters check their input
 * before anything is added, which keeps every text they store within what the file layouts can
 * hold.
 */
#include "downloader/files/requires_update_list.h"

#include <algorithm>
#include <cstring>

#include "downloader/files/record_date.h"
#include "foundation/atomic_file.h"

namespace {

constexpr uint8_t kNarrowVersion = 1;
constexpr uint8_t kWideVersion = 2;
constexpr size_t kNarrowFieldSize = 8;
constexpr int kWeekdaysPerYear = 260;
constexpr size_t kMaxWideText = 255;

bool Storable(const char* text)
{
    // The wide layout gives a text's length in one byte, so a text of 256 characters could not be
    // written back whole.
    return text && *text && std::strlen(text) <= kMaxWideText;
}

bool ReadNarrowText(BinaryReader& in, std::string& text)
{
    char field[kNarrowFieldSize];
    if (!in.ReadBytes(field, sizeof field))
        return false;
    // At most 7 of the 8 bytes count as text, even when the field holds no NUL.
    text.assign(field, strnlen(field, CRequiresUpdateList::kNarrowField));
    return true;
}

bool ReadWideText(BinaryReader& in, std::string& text)
{
    uint8_t length = 0;
    if (!in.Read(length))
        return false;
    text.assign(length, '\0');
    if (!in.ReadBytes(text.data(), length))
        return false;
    // A text ends at a NUL in either layout.
    text.resize(strnlen(text.c_str(), length));
    return true;
}

void WriteWideText(BinaryWriter& out, const std::string& text)
{
    out.Write(static_cast<uint8_t>(text.size()));
    out.WriteBytes(text.data(), text.size());
}

} // namespace

bool CRequiresUpdateList::LoadFromBytes(const std::string& bytes)
{
    m_records.clear();
    m_index.clear();
    BinaryReader in(bytes.data(), bytes.size());
    uint8_t version = 0;
    if (!in.Read(version) || (version != kNarrowVersion && version != kWideVersion))
        return false;
    // The version byte chooses the text layout for the whole file; the date field is the same in
    // both. A narrow record thus takes 8+12+8 = 28 bytes, and two of them make a file of 57.
    auto readText = version == kNarrowVersion ? ReadNarrowText : ReadWideText;
    while (!in.AtEnd()) {
        UpdateInfoRecord record;
        if (!readText(in, record.code) || !ReadRecordDate(in, record.lastDate)
            || !readText(in, record.readerSymbol))
            break;
        // When a code appears twice the first record wins, and the later one is also missing from
        // the next save.
        if (record.code.empty() || m_index.count(record.code))
            continue;
        m_index[record.code] = m_records.size();
        m_records.push_back(std::move(record));
    }
    return true;
}

bool CRequiresUpdateList::Load(const char* path)
{
    std::string bytes;
    return BinaryReader::LoadFile(path, bytes) && LoadFromBytes(bytes);
}

std::string CRequiresUpdateList::Serialize() const
{
    bool wide = std::any_of(m_records.begin(), m_records.end(), [](const UpdateInfoRecord& r) {
        return r.code.size() > kNarrowField || r.readerSymbol.size() > kNarrowField;
    });
    BinaryWriter out;
    out.Write(wide ? kWideVersion : kNarrowVersion);
    for (const UpdateInfoRecord& r : m_records) {
        if (wide)
            WriteWideText(out, r.code);
        else
            out.WriteFixedText(r.code.c_str(), kNarrowFieldSize);
        WriteRecordDate(out, r.lastDate);
        if (wide)
            WriteWideText(out, r.readerSymbol);
        else
            out.WriteFixedText(r.readerSymbol.c_str(), kNarrowFieldSize);
    }
    return out.Bytes();
}

bool CRequiresUpdateList::Save(const char* path) const
{
    return WriteFileAtomically(path, Serialize());
}

const UpdateInfoRecord* CRequiresUpdateList::Find(const char* code) const
{
    auto found = m_index.find(code);
    return found == m_index.end() ? nullptr : &m_records[found->second];
}

UpdateInfoRecord& CRequiresUpdateList::FindOrAdd(const char* code, const CDate& dateIfNew)
{
    // The size before the push is the position the new record will get. Positions are stored
    // rather than pointers because the vector may move its records as it grows; for the same
    // reason the returned reference lasts only until the next addition.
    auto [at, added] = m_index.try_emplace(code, m_records.size());
    if (added)
        m_records.push_back(UpdateInfoRecord { code, dateIfNew, {} });
    return m_records[at->second];
}

bool CRequiresUpdateList::GetLastDownloadDate(const char* code, CDate* from, CDate* to, int years) const
{
    if (!code || !from || !to)
        return false;
    to->SetToday();
    // Taken before the weekend step back, so on a Sunday a record dated Saturday still counts, and
    // from may then lie after to.
    const long today = to->ToIntValueNWA();
    to->SetToBeforeWeekend();
    // A day after today, recorded by an earlier version from a source's wrong row, is no download.
    const UpdateInfoRecord* record = Find(code);
    if (record && record->lastDate.ToIntValueNWA() <= today) {
        *from = record->lastDate;
        return true;
    }
    *from = *to;
    from->AddDays(-years * kWeekdaysPerYear);
    return false;
}

bool CRequiresUpdateList::SetLastDownloadDate(const char* code, const CDate& date)
{
    CDate today;
    today.SetToday();
    if (!Storable(code) || !date.Valid() || date.ToIntValueNWA() > today.ToIntValueNWA())
        return false;
    FindOrAdd(code, date).lastDate = date;
    return true;
}

bool CRequiresUpdateList::SetReaderCode(const char* code, const char* symbol)
{
    if (!Storable(code) || !symbol || std::strlen(symbol) > kMaxWideText)
        return false;
    // A code first seen here gets a date long past, so GetLastDownloadDate returns true with 1990
    // as the start and ignores its years argument.
    FindOrAdd(code, CDate("01/01/1990")).readerSymbol = symbol;
    return true;
}

const char* CRequiresUpdateList::GetReaderCode(const char* code) const
{
    const UpdateInfoRecord* record = code ? Find(code) : nullptr;
    // A symbol starting with a blank or control character counts as none. The cast keeps bytes
    // above 127 from comparing as negative.
    if (!record || record->readerSymbol.empty() || static_cast<unsigned char>(record->readerSymbol[0]) <= ' ')
        return nullptr;
    return record->readerSymbol.c_str();
}
