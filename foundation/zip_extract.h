#pragma once
// Reading zip archives (the programs' ".izf" data archives, zipped price
// files): listing entries and extracting them into a folder. Each call opens
// and closes the archive. An entry whose stored name is absolute or climbs out
// with ".." is refused, and every file is written under a temporary name and
// renamed, so a damaged entry never leaves a half-written file.

#include <string>
#include <vector>

// What extracting a whole archive did with each of its entries.
struct ZipExtraction {
    // False for a null or empty argument or an archive that cannot be opened:
    // nothing was written.
    bool opened = false;
    // Entries written (a stored folder counts as one).
    int extracted = 0;
    // Stored names of the entries left out: a name that would leave the folder,
    // or data that could not be read, checked or written.
    std::vector<std::string> unsafe;
    std::vector<std::string> failed;
    // The archive's directory broke off: entries after the last one listed are unknown.
    bool cutShort = false;
};

// Extracts every entry into folder (made when missing), overwriting existing
// files and dropping stored folders unless keepPaths. An entry left out does
// not stop the others.
ZipExtraction UnzipAll(const char* archive, const char* folder, bool keepPaths);

// Extracts the entry whose name equals entryName, ignoring case, into folder.
// 1 on success, 0 when the entry is missing or could not be extracted.
// writtenPath, when given, receives the path of the file written.
int UnzipFile(const char* archive, const char* entryName, const char* folder, bool keepPaths,
    std::string* writtenPath = nullptr);

// The number of entries, 0 when the archive cannot be opened.
int GetZipEntryCount(const char* archive);

// The stored names of all entries in order; empty when the archive cannot be opened.
std::vector<std::string> GetZipEntryNames(const char* archive);

// The folder that extractions write into, set (and made) by each of them.
bool SetExtractBaseFolder(const char* folder);
// Null while no folder is set.
const char* GetExtractBaseFolder();
