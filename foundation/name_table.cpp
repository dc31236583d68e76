/*
 * Keeps securities in one vector of fixed-size records and finds them through indexes by code,
 * name, id and free slot, which hold positions in that vector. Text loaders pass each line through
 * a parser, then through ReadLines, AddGrowing and AddOrUpdate, which updates the indexes in
 * place. Binary readers empty the table first, collect records in a separate vector and hand them
 * to TakeRecords, which rebuilds the indexes. Whatever changes a code, name or position must bring
 * the indexes into line before the next look-up.
 */
#include "foundation/name_table.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "foundation/atomic_file.h"
#include "foundation/comma_separated_line.h"
#include "foundation/compressed_block.h"
#include "foundation/text_helpers.h"
#include "foundation/text_line_reader.h"

// The binary files hold these bytes as they are, so a moved or resized field would make existing
// files unreadable: 30 + 61 + 1 bytes put id at 92, and flag with its 3 reserved bytes puts flags
// at 100.
static_assert(sizeof(NameTableRecord) == 108);
static_assert(offsetof(NameTableRecord, name) == 30 && offsetof(NameTableRecord, id) == 92
    && offsetof(NameTableRecord, flag) == 96 && offsetof(NameTableRecord, flags) == 100
    && offsetof(NameTableRecord, group) == 104);
static_assert(std::endian::native == std::endian::little, "records are stored as they lie in memory");

namespace {

constexpr uint32_t kFreeSlot = 1;
constexpr int kLoaderMaxCode = 27;
constexpr int kGrowBy = 40;
// Growth has to start before the table is full, because AddOrUpdate already refuses a new id of
// m_allocsize - 1.
constexpr int kGrowWhenFree = 4;
constexpr int kLineLength = 254;
constexpr int kMergeLineLength = 131;
// No record array is read beyond this, whatever a file claims.
constexpr long long kMaxRecordBytes = 1000000000;
// zlib never packs more than this many bytes into one.
constexpr long kMaxZlibRatio = 1032;

// Copies at most max characters and always ends the text, so out needs max + 1 bytes. The source
// may lack an end within its first max bytes, as the fixed fields of ReadBinaryFields can.
void CopyCut(char* out, const char* text, size_t max)
{
    size_t length = strnlen(text, max);
    std::memcpy(out, text, length);
    out[length] = 0;
}

// Damaged files must not leave texts without an end inside their fields.
void Terminate(NameTableRecord& record)
{
    record.code[CNameTable::kMaxCode] = 0;
    record.name[CNameTable::kMaxName] = 0;
}

// A field that may be in double quotes: the text after a leading quote, with
// quotes as blanks and the trailing blanks cut.
char* Unquote(char* field)
{
    // The result points into the field itself, possibly one past its start, so it lives only as
    // long as the caller's buffer.
    char* text = *field == '"' ? field + 1 : field;
    QuotesToBlanksAndTrim(text);
    return text;
}

// A line of a code, a comma and a name.
bool ParseCodeNameLine(char* line, bool comments, char* code, char* name)
{
    // Splits at the first comma only, so a name may hold commas: ABC,"Foo, Inc" gives ABC and Foo,
    // Inc. The line is changed in place.
    if (std::strlen(line) < 5 || (comments && line[0] == ';'))
        return false;
    char* comma = std::strchr(line, ',');
    if (!comma)
        return false;
    // A quote with no comma after it belongs to the name: drop all quotes now.
    const char* quote = std::strchr(line, '"');
    // With ABC,"Name" the quotes become blanks and the line reads ABC, Name with one blank after
    // the comma; the skip of a single blank further down removes it.
    if (quote && !std::strchr(quote, ','))
        QuotesToBlanksAndTrim(line);
    const char* start = line[0] == '"' ? line + 1 : line;
    // A closing quote still counts here, so a code in quotes may have 26 characters and a bare one
    // 27.
    if (comma - start > kLoaderMaxCode)
        return false;
    CopyCut(code, start, comma - start);
    QuotesToBlanksAndTrim(code);
    if (!code[0])
        return false;
    const char* text = comma + 1;
    // Only a line that ends at the comma gets the made-up name. With a code of 27 characters it is
    // 41 long, well within kMaxName.
    if (!*text) {
        std::snprintf(name, CNameTable::kMaxName + 1, "nameUnknown (%s)", code);
        return true;
    }
    if (*text == '"')
        ++text;
    if (*text == ' ')
        ++text;
    CopyCut(name, text, CNameTable::kMaxName);
    QuotesToBlanksAndTrim(name);
    return true;
}

bool ParseListLine(char* line, char* code, char* name)
{
    return ParseCodeNameLine(line, true, code, name);
}

bool ParseMergedLine(char* line, char* code, char* name)
{
    return ParseCodeNameLine(line, false, code, name);
}

// A line of a name, a comma, a code and a comma.
bool ParseNameCodeLine(char* line, char* code, char* name)
{
    CCommaSeparatedLine fields(line);
    char nameField[60];
    char codeField[kLoaderMaxCode + 1];
    if (std::strlen(line) < 5 || fields.CountFields() < 3 || !fields.GetField(0, nameField, sizeof nameField)
        || !fields.GetField(1, codeField, sizeof codeField))
        return false;
    CopyCut(code, Unquote(codeField), CNameTable::kMaxCode);
    CopyCut(name, Unquote(nameField), CNameTable::kMaxName);
    // A code field that held nothing but quotes or blanks is empty by now, and the line is
    // skipped.
    return code[0] != 0;
}

// A line whose field 0 is a code (fewer than 28 characters) and field 1 a name.
bool ParseCsvLine(char* line, char* code, char* name)
{
    CCommaSeparatedLine fields(line);
    char codeField[CNameTable::kMaxCode];
    char nameField[kLineLength + 1];
    if (!fields.GetField(0, codeField, sizeof codeField) || !fields.GetField(1, nameField, sizeof nameField))
        return false;
    CopyCut(code, Unquote(codeField), CNameTable::kMaxCode);
    CopyCut(name, Unquote(nameField), CNameTable::kMaxName);
    return code[0] != 0;
}

} // namespace

CNameTable::CNameTable() = default;

// The members start from their defaults, so a copy has room for kDefaultRoom records, or for as
// many as the source holds if that is more.
CNameTable::CNameTable(const CNameTable& other)
{
    *this = other;
}

CNameTable& CNameTable::operator=(const CNameTable& other)
{
    if (this == &other)
        return *this;
    m_records = other.m_records;
    // Room never shrinks on assignment: taking 8500 records into a table with room for 8000 makes
    // it 8500, taking 100 leaves it at 8000. The indexes can be copied as they are because they
    // hold positions, not pointers.
    m_allocsize = std::max(m_allocsize, other.GetNumRecs());
    m_byCode = other.m_byCode;
    m_byName = other.m_byName;
    m_byId = other.m_byId;
    m_freeSlots = other.m_freeSlots;
    m_codesUnique = other.m_codesUnique;
    return *this;
}

// The pointer leads into the record array, so adding, removing or loading records can leave it
// dangling. Because IsIndex rejects -1, the result of a failed FindCode can be passed straight in,
// as LookupName does.
const char* CNameTable::GetCode(int i) const
{
    return IsIndex(i) ? m_records[i].code : nullptr;
}

const char* CNameTable::GetName(int i) const
{
    return IsIndex(i) ? m_records[i].name : nullptr;
}

int CNameTable::GetId(int i) const
{
    return IsIndex(i) ? m_records[i].id : -1;
}

unsigned char CNameTable::GetFlag(int i) const
{
    return IsIndex(i) ? m_records[i].flag : 0;
}

int CNameTable::GetGroup(int i) const
{
    return IsIndex(i) ? m_records[i].group : -1;
}

bool CNameTable::SetGroup(int i, int value)
{
    if (!IsIndex(i))
        return false;
    m_records[i].group = value;
    return true;
}

bool CNameTable::IsFreeSlot(int i) const
{
    return IsIndex(i) && (m_records[i].flags & kFreeSlot);
}

int CNameTable::GetRecord(int i, const NameTableRecord** record, const char** name, int16_t* id) const
{
    if (!IsIndex(i))
        return -1;
    if (record)
        *record = &m_records[i];
    if (name)
        *name = m_records[i].name;
    // Ids beyond 16 bits wrap here: 40000 comes out as -25536.
    if (id)
        *id = static_cast<int16_t>(m_records[i].id);
    return 0;
}

int CNameTable::GetLastId() const
{
    return m_records.empty() ? -1 : m_records.back().id;
}

int CNameTable::FindCode(const char* code) const
{
    // The null test must come first, since the look-up builds a std::string from the pointer.
    if (!code || !*code)
        return -1;
    auto found = m_byCode.find(code);
    return found == m_byCode.end() ? -1 : found->second;
}

int CNameTable::FindIdByCode(const char* code, int* index) const
{
    int i = FindCode(code);
    // Index 0 is also a real position, so a miss has to be told from the returned id, not from the
    // index.
    if (index)
        *index = std::max(i, 0);
    return i < 0 ? -1 : m_records[i].id;
}

int CNameTable::GetIdByCode(const char* code) const
{
    return FindIdByCode(code, nullptr);
}

const char* CNameTable::LookupName(const char* code) const
{
    return GetName(FindCode(code));
}

const NameTableRecord* CNameTable::FindByName(const char* name) const
{
    if (!name)
        return nullptr;
    auto found = m_byName.find(name);
    // back() is the highest position with this name; it always exists because UnindexName drops a
    // list once it is empty.
    return found == m_byName.end() ? nullptr : &m_records[found->second.back()];
}

const NameTableRecord* CNameTable::FindById(int id) const
{
    if (id < 0)
        return nullptr;
    auto found = m_byId.find(id);
    return found == m_byId.end() ? nullptr : &m_records[found->second];
}

int CNameTable::FindIndexById(int id) const
{
    // Id 0 is turned away here although FindById accepts it. The position comes from the distance
    // to the start of the array.
    const NameTableRecord* record = id > 0 ? FindById(id) : nullptr;
    return record ? static_cast<int>(record - m_records.data()) : -1;
}

int CNameTable::FindDuplicateName(int start, int* other) const
{
    if (other)
        *other = -1;
    if (start < 0)
        return -1;
    for (int a = start; IsIndex(a); ++a) {
        // at() relies on every record being indexed by name, cleared ones included under the empty
        // name; two cleared records therefore count as sharing a name.
        const std::vector<int>& same = m_byName.at(m_records[a].name);
        // The list ascends, so this is the nearest later namesake: with positions 2, 5 and 9 and a
        // = 2 it finds 5.
        auto later = std::upper_bound(same.begin(), same.end(), a);
        if (later != same.end()) {
            if (other)
                *other = *later;
            return a;
        }
    }
    return -1;
}

bool CNameTable::FindOtherCodeWithSameName(
    const char* code, char* codeOut, int codeOutSize, int* index, int* other) const
{
    const int i = FindCode(code);
    if (index)
        *index = i;
    if (other)
        *other = -1;
    if (i < 0)
        return false;
    const std::vector<int>& same = m_byName.at(m_records[i].name);
    // The namesake may stand before or after the record: with positions 2, 5 and 9 and i = 5 the
    // result is 2.
    auto namesake = std::find_if(same.begin(), same.end(), [i](int k) { return k != i; });
    if (namesake == same.end())
        return false;
    if (other)
        *other = *namesake;
    if (codeOut && codeOutSize > 0)
        CopyCut(codeOut, m_records[*namesake].code, static_cast<size_t>(codeOutSize) - 1);
    return true;
}

// The walk is over other, the look-up in this table. A code that other holds twice is listed
// twice, and list keeps what it had.
int CNameTable::CollectCodesMissingFrom(const CNameTable& other, std::vector<int>& list) const
{
    int count = 0;
    for (int i = 0; i < other.GetNumRecs(); ++i) {
        const char* code = other.m_records[i].code;
        if (code[0] && FindCode(code) < 0) {
            list.push_back(i);
            ++count;
        }
    }
    return count;
}

// Renames a known code, otherwise fills a cleared slot or appends a record. A null name leaves a
// known record as it is, but is refused for a new code.
int CNameTable::AddOrUpdate(const char* code, const char* name, int* index)
{
    if (index)
        *index = -1;
    if (!code || !*code)
        return 0;
    const int existing = FindCode(code);
    if (existing >= 0) {
        if (name)
            ReplaceName(existing, name);
        if (index)
            *index = existing;
        return m_records[existing].id;
    }
    // A longer code would be cut and then never found again.
    if (!name || std::strlen(code) > kMaxCode || GetNumRecs() >= m_allocsize)
        return -1;
    int slot = FindReusableSlot();
    // Position 0 is treated like no slot, so a record is appended in that case. A reused slot
    // keeps its old id, and m_byId needs no change.
    if (slot < 1) {
        // The next id follows the last record's, in 64 bits so that the largest int32_t cannot
        // overflow. With room for 8000, id 7998 is still given and 7999 is refused.
        const long long id = m_records.empty() ? 1 : m_records.back().id + 1LL;
        if (id >= m_allocsize - 1)
            return -1;
        NameTableRecord record;
        record.id = static_cast<int32_t>(id);
        m_records.push_back(record);
        slot = GetNumRecs() - 1;
        m_byId.emplace(record.id, slot);
    }
    // Taken only after push_back, which may move the array and would invalidate an earlier
    // reference.
    NameTableRecord& record = m_records[slot];
    CopyCut(record.code, code, kMaxCode);
    record.flags &= ~kFreeSlot;
    m_freeSlots.erase(slot);
    m_byCode.emplace(record.code, slot);
    // Also enters the slot in the name index: a reused slot is first taken off the empty name's
    // list, while for a new one there is nothing to take off.
    ReplaceName(slot, name);
    if (index)
        *index = slot;
    return record.id;
}

bool CNameTable::ClearAt(int i)
{
    if (!IsIndex(i))
        return false;
    NameTableRecord& record = m_records[i];
    // Both index entries must go before the texts are wiped, because the texts are their keys.
    m_byCode.erase(record.code);
    UnindexName(i);
    std::memset(record.code, 0, sizeof record.code);
    std::memset(record.name, 0, sizeof record.name);
    record.flags |= kFreeSlot;
    // FindReusableSlot accepts only records of group 0, so without this the slot would not be used
    // again.
    record.group = 0;
    IndexName(i);
    m_freeSlots.insert(i);
    if (!m_codesUnique)
        RebuildIndexes(); // another record may hold the code just cleared
    return true;
}

bool CNameTable::ClearCode(const char* code)
{
    return ClearAt(FindCode(code));
}

bool CNameTable::RemoveAt(int i)
{
    if (!IsIndex(i))
        return false;
    m_records.erase(m_records.begin() + i);
    // Every later record moved down by one, so all stored positions after i are stale. Ids stay
    // with their records.
    RebuildIndexes();
    return true;
}

bool CNameTable::Resize(int n)
{
    if (n <= 0)
        return false;
    // Only shrinking touches the records; growing merely raises the limit that AddOrUpdate checks.
    if (n < GetNumRecs()) {
        m_records.resize(n);
        RebuildIndexes();
    }
    m_allocsize = n;
    return true;
}

void CNameTable::Reset()
{
    m_records.clear();
    m_allocsize = kDefaultRoom;
    RebuildIndexes();
}

int CNameTable::LoadCodeNameText(const char* path)
{
    CTextLineReader reader(path);
    if (!reader.IsOpen())
        return -1;
    // Emptied only once the file is open, so a path that cannot be opened leaves the old table in
    // place.
    Reset();
    ReadLines(reader, kLineLength, ParseListLine);
    return m_records.empty() ? -1 : 0;
}

int CNameTable::MergeCodeNameText(const char* path)
{
    CTextLineReader reader(path);
    // No Reset here: codes already in the table take the file's name but are not counted. Lines
    // starting with a semicolon are parsed like others.
    return reader.IsOpen() ? ReadLines(reader, kMergeLineLength, ParseMergedLine) : 0;
}

int CNameTable::LoadNameCodeText(const char* path)
{
    Reset();
    CTextLineReader reader(path);
    ReadLines(reader, kLineLength, ParseNameCodeLine);
    return m_records.empty() ? -1 : 0;
}

int CNameTable::LoadCsvWithHeader(const char* path)
{
    CTextLineReader reader(path);
    if (!reader.IsOpen())
        return -1;
    Reset();
    char header[kLineLength + 1];
    if (reader.ReadLine(header, sizeof header))
        ReadLines(reader, kLineLength, ParseCsvLine);
    return m_records.empty() ? -1 : 0;
}

int CNameTable::ReadLines(CTextLineReader& reader, int maxLength, LineParser parse)
{
    char line[kLineLength + 1];
    char code[kMaxCode + 1];
    char name[kMaxName + 1];
    int added = 0;
    // The size passed includes the terminating zero, hence the + 1: 132 for merging, 255 for the
    // other loaders.
    while (reader.ReadLine(line, std::min<int>(maxLength + 1, sizeof line))) {
        if (!parse(line, code, name))
            continue;
        // Must be asked before adding, since afterwards the code is found in either case.
        const bool known = FindCode(code) >= 0;
        if (AddGrowing(code, name) > 0 && !known)
            ++added;
    }
    return added;
}

int CNameTable::AddGrowing(const char* code, const char* name)
{
    // With room for 8000 and 7997 records, 3 places are left and the room becomes 8040.
    if (m_allocsize - GetNumRecs() < kGrowWhenFree)
        Resize(m_allocsize + kGrowBy);
    return AddOrUpdate(code, name);
}

int CNameTable::SaveCodeNameText(const char* path) const
{
    if (!path)
        return 0;
    AtomicFile out(path);
    std::FILE* file = out.Open("w");
    if (!file)
        return 0;
    int lines = 0;
    // Cleared records are left out and ids are not written, so loading the file again numbers the
    // records afresh from 1.
    for (const NameTableRecord& record : m_records) {
        if (record.code[0]) {
            std::fprintf(file, "%s,%s\n", record.code, record.name);
            ++lines;
        }
    }
    return out.Commit() ? lines : 0;
}

bool CNameTable::DumpToFile(const char* path) const
{
    if (!path)
        return false;
    AtomicFile out(path);
    std::FILE* file = out.Open("w");
    if (!file)
        return false;
    std::fprintf(file, "m_allocsize = %d, m_numrecs = %d\n", m_allocsize, GetNumRecs());
    for (const NameTableRecord& record : m_records)
        std::fprintf(file, "%-6s %-60s %d\n", record.code, record.name, record.id);
    return out.Commit();
}

// The old name must leave the index before it is overwritten, and the new one enters after its
// characters were replaced. FindByName therefore matches the stored spelling, not the one passed
// in.
void CNameTable::ReplaceName(int i, const char* name)
{
    UnindexName(i);
    CopyCut(m_records[i].name, name, kMaxName);
    ReplaceInvalidFileNameChars(m_records[i].name);
    IndexName(i);
}

// Gives the lowest suitable position, as the set is ordered. The free bit alone is not enough,
// since a record read from a file may carry it along with content, and ClearAt keeps a non-zero
// flag.
int CNameTable::FindReusableSlot() const
{
    for (int i : m_freeSlots) {
        const NameTableRecord& r = m_records[i];
        if (!r.code[0] && !r.name[0] && r.flag == 0 && r.group == 0 && r.id != 0)
            return i;
    }
    return -1;
}

void CNameTable::RebuildIndexes()
{
    m_byCode.clear();
    m_byName.clear();
    m_byId.clear();
    m_freeSlots.clear();
    m_codesUnique = true;
    // Going upwards makes emplace keep the first position of a repeated code or id, and keeps each
    // name's list sorted, which the binary searches depend on.
    for (int i = 0; i < GetNumRecs(); ++i) {
        const NameTableRecord& record = m_records[i];
        if (record.code[0] && !m_byCode.emplace(record.code, i).second)
            m_codesUnique = false;
        m_byName[record.name].push_back(i);
        m_byId.emplace(record.id, i);
        if (record.flags & kFreeSlot)
            m_freeSlots.insert(i);
    }
}

void CNameTable::IndexName(int i)
{
    std::vector<int>& same = m_byName[m_records[i].name];
    same.insert(std::lower_bound(same.begin(), same.end(), i), i);
}

void CNameTable::UnindexName(int i)
{
    auto found = m_byName.find(m_records[i].name);
    if (found == m_byName.end())
        return;
    std::vector<int>& same = found->second;
    auto at = std::lower_bound(same.begin(), same.end(), i);
    if (at != same.end() && *at == i)
        same.erase(at);
    if (same.empty())
        m_byName.erase(found);
}

// Checks a count before memory is taken for it. The overall limit allows 9259259 records of 108
// bytes, which also keeps the byte count within an int. With 1000 bytes left in the file and a
// ratio of 1032, at most 9555 such records are believed.
bool CNameTable::CountFitsFile(std::FILE* file, int32_t count, long recordBytes, long ratio)
{
    const long long bytes = static_cast<long long>(count) * recordBytes;
    if (count < 0 || bytes > kMaxRecordBytes)
        return false;
    struct stat info;
    const long at = std::ftell(file);
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) || at < 0)
        return true; // a pipe: only the overall limit holds
    return bytes <= (static_cast<long long>(info.st_size) - at) * ratio;
}

int CNameTable::WriteBinary(std::FILE* file) const
{
    if (!file)
        return -1;
    const int32_t count = GetNumRecs();
    if (std::fwrite(&count, sizeof count, 1, file) != 1)
        return -1;
    // An empty table has no block: zlib blocks of nothing cannot be written.
    const int bytes = count * static_cast<int>(sizeof(NameTableRecord));
    // The condition before the question mark is the whole "or": an empty table, or a block written
    // in full, gives 0.
    return count == 0 || WriteCompressedBlock(m_records.data(), bytes, file) == bytes ? 0 : -1;
}

int CNameTable::ReadBinary(std::FILE* file)
{
    int32_t count;
    // The table is already empty after this call, so each later failure leaves it empty rather
    // than half filled.
    if (!StartBinaryRead(file, &count) || !CountFitsFile(file, count, sizeof(NameTableRecord), kMaxZlibRatio))
        return -1;
    if (count == 0)
        return 0;
    std::vector<NameTableRecord> records(count);
    const int bytes = count * static_cast<int>(sizeof(NameTableRecord));
    if (ReadCompressedBlock(records.data(), bytes, file) != bytes)
        return -1;
    TakeRecords(std::move(records));
    return 0;
}

int CNameTable::LoadBinaryFile(const char* path)
{
    std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file)
        return -1;
    // The old records survive a file that cannot be opened; once ReadBinary starts they are gone,
    // whatever its result.
    const int result = std::fseek(file, 4, SEEK_SET) == 0 ? ReadBinary(file) : -1;
    std::fclose(file);
    return result;
}

int CNameTable::ReadBinaryPadded(std::FILE* file)
{
    int32_t count;
    if (!StartBinaryRead(file, &count))
        return -1;
    std::vector<NameTableRecord> records;
    NameTableRecord record;
    char padding[8];
    while (static_cast<int32_t>(records.size()) < count && std::fread(&record, sizeof record, 1, file) == 1) {
        // Stored before its padding is read, so a last record whose 8 bytes of padding are missing
        // still counts. A short file returns -1 but keeps the records read so far.
        records.push_back(record);
        if (std::fread(padding, sizeof padding, 1, file) != 1)
            break;
    }
    const bool whole = static_cast<int32_t>(records.size()) == count;
    TakeRecords(std::move(records));
    return whole ? 0 : -1;
}

int CNameTable::ReadBinaryFields(std::FILE* file)
{
    int32_t count;
    if (!StartBinaryRead(file, &count))
        return -1;
    std::vector<NameTableRecord> records;
    // The layout is 6 bytes of code, 60 of name, 2 of id, low byte first, then one each for flag
    // and flags. Id bytes 0x34 0x12 give 0x1234, which is 4660.
    unsigned char raw[70];
    bool shortRead = false;
    while (static_cast<int32_t>(records.size()) < count) {
        if (std::fread(raw, sizeof raw, 1, file) != 1) {
            shortRead = true;
            break;
        }
        NameTableRecord record;
        record.group = -2;
        CopyCut(record.code, reinterpret_cast<const char*>(raw), 6);
        CopyCut(record.name, reinterpret_cast<const char*>(raw + 6), kMaxName);
        record.id = raw[66] | raw[67] << 8;
        record.flag = raw[68];
        record.flags = raw[69];
        records.push_back(record);
    }
    const bool any = !records.empty();
    TakeRecords(std::move(records));
    // A count of 0 is a failure here, unlike in the other two readers. Records read before a short
    // end stay in the table.
    return shortRead || !any ? -1 : 0;
}

bool CNameTable::StartBinaryRead(std::FILE* file, int32_t* count)
{
    Reset();
    return file && std::fread(count, sizeof *count, 1, file) == 1 && *count >= 0;
}

void CNameTable::TakeRecords(std::vector<NameTableRecord> records)
{
    // Has to precede RebuildIndexes, which reads code and name up to their terminating zero.
    for (NameTableRecord& record : records)
        Terminate(record);
    m_records = std::move(records);
    m_allocsize = std::max(kDefaultRoom, GetNumRecs());
    RebuildIndexes();
}
