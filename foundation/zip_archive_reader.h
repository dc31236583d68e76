#pragma once
// One zip archive by path: its entry names (read once, on first use) and
// extraction of all entries or of one into a folder.

#include <optional>
#include <string>
#include <vector>

#include "foundation/zip_extract.h"

class CZipArchiveReader {
public:
    explicit CZipArchiveReader(std::string archivePath);

    // Counts the entries again; 0 when the archive cannot be opened.
    int GetEntryCount();
    // The i-th stored name, null outside the entries (or when they cannot be read).
    const char* GetEntryName(int i);
    // Some entry's name equals the text exactly (case included).
    bool HasEntry(const std::string& name);

    ZipExtraction ExtractAll(const std::string& folder, bool keepPaths) const;
    // 1 on success, 0 on failure; pathOut, when given, receives the path written.
    int ExtractEntry(const std::string& folder, const std::string& entryName, bool keepPaths,
        std::string* pathOut = nullptr) const;
    bool ExtractFirstEntry(const std::string& folder, bool keepPaths, std::string* pathOut = nullptr);

    const std::string& ArchivePath() const { return m_path; }

private:
    const std::vector<std::string>& Names();

    std::string m_path;
    std::optional<std::vector<std::string>> m_names;
};
