/*
 * Keeps one open day file per date in a map and writes them all in CloseAll, which the destructor
 * also calls. Only a direct call to CloseAll tells whether the writing worked. The code list copy
 * at the end works on its own.
 */
#include "downloader/files/day_update_file_set.h"

#include "downloader/files/binary_reader.h"
#include "foundation/atomic_file.h"

CDayUpdateFileSet::CDayUpdateFileSet(std::string folder, bool latest)
    : m_folder(std::move(folder))
    , m_latest(latest)
{
}

CDayUpdateFileSet::~CDayUpdateFileSet()
{
    CloseAll();
}

namespace {

// Calendar order, and a weekend date keeps a file of its own.
int DateKey(const CDate& date)
{
    return date.Year() * 10000 + date.Month() * 100 + date.Day();
}

} // namespace

// The mode matters only on the first call for a date. The pointer stays good while other dates are
// added, as map entries do not move, but ends with CloseAll.
CDayUpdateFile* CDayUpdateFileSet::Get(const CDate& date, const char* mode)
{
    if (!date.Valid())
        return nullptr;
    auto found = m_files.find(DateKey(date));
    if (found != m_files.end())
        return &found->second;
    CDayUpdateFile file(date, m_folder.c_str(), m_latest);
    if (!file.Open(mode))
        return nullptr;
    // The map stores a copy, which shares the open state of the local file and so stays open.
    return &m_files.emplace(DateKey(date), file).first->second;
}

bool CDayUpdateFileSet::Contains(const CDate& date) const
{
    return m_files.count(DateKey(date)) > 0;
}

bool CDayUpdateFileSet::CloseAll()
{
    bool all = true;
    for (auto& [day, file] : m_files)
        all = file.Close() && all;
    m_files.clear();
    return all;
}

bool CopyCodeListToNameTable(const char* source, const char* destination)
{
    std::string text;
    if (!BinaryReader::LoadFile(source, text) || !destination)
        return false;
    std::string kept;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The line keeps its own line end; a last line without one runs to the end of the text.
        // From ";x", "ABC,Abc" and "XYZ" only the second is kept.
        end = end == std::string::npos ? text.size() : end + 1;
        std::string_view line(text.data() + start, end - start);
        char first = line.front();
        if (first != ';' && first != '\n' && first != '\r' && line.find(',') != std::string_view::npos)
            kept += line;
        start = end;
    }
    return WriteFileAtomically(destination, kept);
}
