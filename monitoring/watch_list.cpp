/*
 * Keeps the entries of a watch list in memory and reads and writes them as a binary file with a
 * header, a count and the entries. Add hands out the ids, and loading goes through Add, so entries
 * are numbered afresh from 1 in file order. Load and Save tie the list to a path; SaveCopy and
 * TakeFromCopy leave that path alone. The list owns its entries, and the pointers it gives out
 * last only until the entry is deleted or the list is cleared or replaced.
 */
#include "monitoring/watch_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "charts/record_io.h"
#include "foundation/atomic_file.h"
#include "pricedata/price_data_library.h"

using namespace chartio;

CWatchList::CWatchList() = default;

CWatchList::~CWatchList() = default;

CWatchRecord* CWatchList::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_entries[static_cast<size_t>(index)].get() : nullptr;
}

int CWatchList::Add(const CWatchRecord& entry)
{
    // A longer list could be saved but never loaded again.
    if (GetCount() >= kMaxEntries)
        return 0;
    auto copy = std::make_unique<CWatchRecord>(entry);
    const int id = GetNextId();
    copy->SetId(id);
    m_entries.push_back(std::move(copy));
    return id;
}

// Ids 1, 2 and 5 give 6, and an empty list gives 1. Once the entry with the largest id is deleted,
// its number is given out again.
int CWatchList::GetNextId() const
{
    int largest = 0;
    for (const auto& entry : m_entries)
        largest = std::max(largest, entry->GetId());
    return largest + 1;
}

int CWatchList::Replace(int id, const CWatchRecord& entry)
{
    const int index = IndexOfId(id);
    if (index < 0)
        return -1;
    *m_entries[static_cast<size_t>(index)] = entry;
    // The assignment copies from an entry that may have another id, so the id looked up is set
    // again.
    m_entries[static_cast<size_t>(index)]->SetId(id);
    return index;
}

bool CWatchList::DeleteById(int id)
{
    const int index = IndexOfId(id);
    if (index < 0)
        return false;
    m_entries.erase(m_entries.begin() + index);
    return true;
}

CWatchRecord* CWatchList::FindById(int id) const
{
    // An unknown id becomes index -1, for which GetAt gives null.
    return GetAt(IndexOfId(id));
}

int CWatchList::IndexOfId(int id) const
{
    // Ids start at 1, so the 0 that Add returns for a full list never finds an entry.
    if (id <= 0)
        return -1;
    for (int i = 0; i < GetCount(); ++i)
        if (m_entries[static_cast<size_t>(i)]->GetId() == id)
            return i;
    return -1;
}

void CWatchList::Clear()
{
    m_entries.clear();
}

int CWatchList::GetMaxAlertNameLength() const
{
    size_t longest = 0;
    for (const auto& entry : m_entries)
        longest = std::max(longest, std::strlen(entry->GetAlertName()));
    return static_cast<int>(longest);
}

int CWatchList::GetShortName(char* text, size_t size) const
{
    if (!text || size == 0)
        return 0;
    *text = '\0';
    if (m_fileName.empty())
        return 0;
    const std::string stem = std::filesystem::path(m_fileName).stem().string();
    // A name too long for the buffer is cut, and the length returned is that of the cut text.
    std::snprintf(text, size, "%s", stem.c_str());
    return static_cast<int>(std::strlen(text));
}

long CWatchList::Save(const char* path)
{
    const long bytes = SaveCopy(path);
    // After a failed save the list stays tied to its former file.
    if (bytes != 0)
        m_fileName = path;
    return bytes;
}

long CWatchList::SaveCopy(const char* path) const
{
    if (!path || !*path)
        return 0;
    AtomicFile out(path);
    std::FILE* file = out.Open("wb");
    if (!file)
        return 0;
    // The header is three numbers of 4 bytes each.
    long bytes = 12;
    if (!WriteInt32(file, static_cast<int32_t>(kMagic)) || !WriteInt32(file, kVersion)
        || !WriteInt32(file, GetCount()))
        return 0;
    for (const auto& entry : m_entries) {
        const long written = entry->Write(file);
        if (written == 0)
            return 0;
        bytes += written;
    }
    // Reached only when each write succeeded; the returns above leave without Commit, so a
    // half-written file does not take the old one's place.
    return out.Commit() ? bytes : 0;
}

long CWatchList::SaveToCurrentFile()
{
    return m_fileName.empty() ? 0 : Save(m_fileName.c_str());
}

WatchListLoad CWatchList::Load(const char* path)
{
    if (!path)
        return WatchListLoad::CannotOpen;
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return WatchListLoad::CannotOpen;
    int32_t magic = 0;
    int32_t version = 0;
    // A version 1 file has no version field: its count follows the magic number directly.
    if (ReadInt32(file, &magic) == 1 && static_cast<uint32_t>(magic) == kVersion1Magic)
        version = 1;
    else if (static_cast<uint32_t>(magic) == kMagic && ReadInt32(file, &version) != 1)
        version = 0;
    // A foreign file, or one of a later layout, never becomes the list's file:
    // a later save would write over it.
    if (version != 1 && version != kVersion) {
        std::fclose(file);
        return WatchListLoad::NotAWatchList;
    }
    const WatchListLoad result = ReadEntries(file, version);
    std::fclose(file);
    // A damaged file is taken as the list's own too, so a later save writes the entries that could
    // be read over it.
    m_fileName = path;
    return result;
}

bool CWatchList::TakeFromCopy(const char* path)
{
    // Loading into a separate list keeps damage in the copy away from the entries here. After the
    // swap the old entries are destroyed with that list, and pointers to them with it.
    CWatchList copy;
    if (copy.Load(path) != WatchListLoad::Loaded)
        return false;
    m_entries.swap(copy.m_entries);
    return true;
}

WatchListLoad CWatchList::ReadEntries(std::FILE* file, int version)
{
    Clear();
    int32_t count = 0;
    if (ReadInt32(file, &count) != 1 || count < 0 || count > kMaxEntries)
        return WatchListLoad::Damaged;
    for (int32_t i = 0; i < count; ++i) {
        // An entry cut short or out of step is dropped with everything after it.
        CWatchRecord entry;
        if (entry.Read(file, version) == 0)
            return WatchListLoad::Damaged;
        Add(entry);
    }
    return WatchListLoad::Loaded;
}

bool GetDefaultWatchListPath(char* text, size_t size)
{
    if (!text || size == 0)
        return false;
    *text = '\0';
    const char* folder = GetWatchListDirectory();
    if (!folder || !*folder)
        return false;
    const int needed = std::snprintf(text, size, "%s/WatchList.wl", folder);
    // The length leaves out the terminating zero, so a path of 20 characters needs a size of 21
    // and a length equal to the size is already too long.
    if (needed < 0 || static_cast<size_t>(needed) >= size) {
        *text = '\0';
        return false;
    }
    return true;
}
