/*
 * Ties one archive path to the zip functions and caches the entry names, which the lookups by
 * index and by exact name share. Counting and extracting open the archive anew instead.
 */
#include "foundation/zip_archive_reader.h"

#include <algorithm>

#include "foundation/zip_extract.h"

CZipArchiveReader::CZipArchiveReader(std::string archivePath)
    : m_path(std::move(archivePath))
{
}

int CZipArchiveReader::GetEntryCount()
{
    return GetZipEntryCount(m_path.c_str());
}

const std::vector<std::string>& CZipArchiveReader::Names()
{
    // An empty result is asked for again on the next call, so an archive that appears later is
    // noticed; once names are found they are kept, even if the archive changes.
    if (!m_names || m_names->empty())
        m_names = GetZipEntryNames(m_path.c_str());
    return *m_names;
}

const char* CZipArchiveReader::GetEntryName(int i)
{
    const auto& names = Names();
    if (i < 0 || static_cast<size_t>(i) >= names.size())
        return nullptr;
    // The pointer leads into the cached list, so it must not outlive the reader.
    return names[static_cast<size_t>(i)].c_str();
}

bool CZipArchiveReader::HasEntry(const std::string& name)
{
    const auto& names = Names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

ZipExtraction CZipArchiveReader::ExtractAll(const std::string& folder, bool keepPaths) const
{
    return UnzipAll(m_path.c_str(), folder.c_str(), keepPaths);
}

// The entry is matched without regard to case, unlike in HasEntry.
int CZipArchiveReader::ExtractEntry(
    const std::string& folder, const std::string& entryName, bool keepPaths, std::string* pathOut) const
{
    return UnzipFile(m_path.c_str(), entryName.c_str(), folder.c_str(), keepPaths, pathOut);
}

bool CZipArchiveReader::ExtractFirstEntry(const std::string& folder, bool keepPaths, std::string* pathOut)
{
    const char* first = GetEntryName(0);
    return first && ExtractEntry(folder, first, keepPaths, pathOut) == 1;
}
