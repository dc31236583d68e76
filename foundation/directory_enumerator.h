#pragma once
// Walks the entries of a folder whose names match a pattern, in name order,
// handing back their full paths one at a time.

#include <string>
#include <vector>

// Whether a file name matches a pattern of '*' and '?', without regard to case;
// a pattern ending in ".*" also takes names without a dot ("*.*" takes every name).
bool MatchesFilePattern(const char* name, const char* pattern);

class CDirectoryEnumerator {
public:
    // Lists folder's entries that match pattern; nothing when either is null or
    // the folder cannot be read. "." and ".." are listed when the pattern takes them.
    CDirectoryEnumerator(const char* folder, const char* pattern);

    // Moves to the next entry and copies its full path into buffer; an entry whose
    // path does not fit is skipped. False when no entry (that fits) is left.
    bool GetNextFilePath(char* buffer, int size);
    // Whether the current entry is a folder (false before the first entry).
    bool IsDirectory() const;
    // The current entry's name without its folder; false when none or it does not fit.
    bool GetFileName(char* buffer, int size) const;

private:
    struct Entry {
        std::string name;
        bool directory;
    };

    std::string m_folder;
    std::vector<Entry> m_entries;
    std::size_t m_next = 0; // the entry after the current one
};
