#pragma once
// The day files one run writes, one per date, found by date and written out together.

#include <map>
#include <string>

#include "downloader/files/day_update_file.h"

class CDayUpdateFileSet {
public:
    // Day files of one kind (latest prices or closes) in one folder.
    CDayUpdateFileSet(std::string folder, bool latest);
    ~CDayUpdateFileSet();
    CDayUpdateFileSet(const CDayUpdateFileSet&) = delete;
    CDayUpdateFileSet& operator=(const CDayUpdateFileSet&) = delete;

    // The open file of the date, opened with the mode on first use; null when it
    // cannot be opened (the next call tries again).
    CDayUpdateFile* Get(const CDate& date, const char* mode);
    bool Contains(const CDate& date) const;
    size_t Size() const { return m_files.size(); }
    // Writes every file; false when any could not be written.
    bool CloseAll();

private:
    std::string m_folder;
    bool m_latest;
    std::map<int, CDayUpdateFile> m_files;
};

// Copies the lines of a securities list that carry data (not starting with ';' or a
// line end, and holding a comma) to the name table, unchanged; nothing happens when
// the source cannot be read.
bool CopyCodeListToNameTable(const char* source, const char* destination);
