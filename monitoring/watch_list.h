#pragma once
// A user's watch list: entries in order, each with a unique id, and the ".wl"
// file that holds them. The watch-list window edits one; the alert check reads
// the default list.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "monitoring/watch_record.h"

// What Load found.
enum class WatchListLoad {
    Loaded,
    CannotOpen, // the list is as it was
    NotAWatchList, // another kind of file, or a later layout: the list is as it was and the file not taken as its own
    Damaged, // the entries before the damage are loaded
};

class CWatchList {
public:
    static constexpr uint32_t kMagic = 0x12AF33BD;
    static constexpr uint32_t kVersion1Magic = 0x12AF33BC;
    static constexpr int32_t kVersion = 2;
    // The most entries a file may hold and still be read.
    static constexpr int kMaxEntries = 9999;

    CWatchList();
    ~CWatchList();
    CWatchList(const CWatchList&) = delete;
    CWatchList& operator=(const CWatchList&) = delete;

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // Null outside 0 to count - 1.
    CWatchRecord* GetAt(int index) const;
    // Appends a copy under a new id and returns the id; 0 when the list is full.
    int Add(const CWatchRecord& entry);
    int GetNextId() const;
    // Copies the entry over the one with the id, keeping the id; its index or -1.
    int Replace(int id, const CWatchRecord& entry);
    bool DeleteById(int id);
    CWatchRecord* FindById(int id) const;
    int IndexOfId(int id) const;
    void Clear();
    // Length of the longest alert name (it sizes the alert column).
    int GetMaxAlertNameLength() const;

    const std::string& GetFileName() const { return m_fileName; }
    // The file name without folder and extension; returns its length, 0 without a file.
    int GetShortName(char* text, size_t size) const;

    // Each returns the bytes written, 0 on failure; the old file is then left whole.
    long Save(const char* path);
    long SaveToCurrentFile();
    // Writes the entries without making the path the list's file.
    long SaveCopy(const char* path) const;
    WatchListLoad Load(const char* path);
    // The entries of a copy that loads whole; the list keeps its file. False,
    // and the list as it was, otherwise.
    bool TakeFromCopy(const char* path);

private:
    // The count and entries after the header.
    WatchListLoad ReadEntries(std::FILE* file, int version);

    std::vector<std::unique_ptr<CWatchRecord>> m_entries;
    std::string m_fileName;
};

// "WatchList.wl" in the watch-list folder; false, and the text empty, when
// there is no folder or the path does not fit the size.
bool GetDefaultWatchListPath(char* text, size_t size);
