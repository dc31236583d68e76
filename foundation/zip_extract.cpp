/*
 * Lists and extracts zip entries with minizip. An extraction opens the archive, sets the shared
 * base folder, positions minizip on an entry, reads its name and information, checks the name, and
 * then writes the data through an atomic file. UnzipAll walks all entries and sorts the outcomes
 * into its result, while UnzipFile locates a single entry and reduces the outcome to 1 or 0. The
 * order matters, because minizip's calls act on whichever entry is current in the handle.
 */
#include "foundation/zip_extract.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>

#include "foundation/atomic_file.h"

namespace fs = std::filesystem;

namespace {

// One value for the whole process: each extraction replaces it, and ExtractEntry builds its target
// paths from it, so it must not change while an extraction is running.
std::string g_baseFolder;

// Closes the archive on every return path; unique_ptr does not call it for a null handle.
struct ZipCloser {
    void operator()(void* zip) const { unzClose(zip); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

ZipHandle OpenZip(const char* archive)
{
    return ZipHandle(archive ? unzOpen64(archive) : nullptr);
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Stored names come from Windows tools too, with '\' between folders.
std::string WithSlashes(std::string name)
{
    for (char& c : name)
        if (c == '\\')
            c = '/';
    return name;
}

// An absolute name, a drive letter, a ".." step or a NUL that cuts the name
// short could put the file outside the destination folder.
bool IsSafeEntryName(const std::string& name)
{
    if (name.empty() || IsSeparator(name[0]) || (name.size() > 1 && name[1] == ':')
        || name.find('\0') != std::string::npos)
        return false;
    const std::string slashed = WithSlashes(name);
    // Whole steps are compared, not substrings: "a/../b" splits into "a", ".." and "b" and is
    // refused, while "a..b/c" passes.
    size_t start = 0;
    while (start <= slashed.size()) {
        size_t end = slashed.find('/', start);
        if (end == std::string::npos)
            end = slashed.size();
        if (slashed.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

bool CurrentEntryInfo(unzFile zip, std::string& name, unz_file_info64& info)
{
    // The first call only learns the name's length, the second fetches the name. Sizing the string
    // by the stored length keeps a NUL inside the name visible to IsSafeEntryName; the extra byte
    // passed is the string's own terminator.
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    name.assign(info.size_filename, '\0');
    return unzGetCurrentFileInfo64(zip, &info, name.data(), name.size() + 1, nullptr, 0, nullptr, 0)
        == UNZ_OK;
}

// The entry's stored time, taken as local time, becomes the file's modification time.
void SetTimeFromEntry(const std::string& path, const tm_unz& stored)
{
    std::tm local {};
    local.tm_sec = static_cast<int>(stored.tm_sec);
    local.tm_min = static_cast<int>(stored.tm_min);
    local.tm_hour = static_cast<int>(stored.tm_hour);
    local.tm_mday = static_cast<int>(stored.tm_mday);
    local.tm_mon = static_cast<int>(stored.tm_mon);
    // minizip gives the full year and std::tm counts from 1900, so 2021 becomes 121. Months run
    // from 0 to 11 in both and need no shift.
    local.tm_year = static_cast<int>(stored.tm_year) - 1900;
    // A negative value lets mktime work out whether daylight saving time applied on that date.
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    // A time that mktime cannot represent is skipped, and the file keeps the time it was written.
    if (when == -1)
        return;
    // The access time stays as it is.
    const timespec times[2] = { { 0, UTIME_OMIT }, { when, 0 } };
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Copies the open entry's data into the file; false on any read or write error
// or when the data does not match its stored checksum.
bool CopyEntryData(unzFile zip, std::FILE* out)
{
    char buffer[8192];
    int read;
    while ((read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
        if (std::fwrite(buffer, 1, static_cast<size_t>(read), out) != static_cast<size_t>(read))
            return false;
    // The loop ends on 0 at the end of the data and on a negative number for an error, so only 0
    // counts as success.
    return read == 0;
}

bool WriteEntryFile(unzFile zip, const std::string& path)
{
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return false;
    AtomicFile file(path);
    const bool copied = file.Open("wb") && CopyEntryData(zip, file.File());
    // minizip reports a checksum mismatch when the entry is closed after being read to its end.
    // The close therefore runs even after a failed copy, and its result is needed before Commit
    // may put the file under its final name.
    const bool checked = unzCloseCurrentFile(zip) == UNZ_OK;
    return copied && checked && file.Commit();
}

// Unsafe means that the name was refused before anything was written; Failed covers folders that
// could not be made and data that could not be read or written.
enum class EntryResult { Extracted, Unsafe, Failed };

// Extracts the entry whose stored name and information were read.
EntryResult ExtractEntry(unzFile zip, const std::string& name, const unz_file_info64& info, bool keepPaths,
    std::string* writtenPath = nullptr)
{
    // The check has to come before the paths are joined, because fs::path's / operator discards
    // the base when the right side is absolute.
    if (!IsSafeEntryName(name))
        return EntryResult::Unsafe;
    const std::string relative = WithSlashes(name);
    const fs::path base(g_baseFolder);
    std::error_code error;
    // A name ending in a slash is a stored folder. Without keepPaths nothing is made for it, yet
    // it counts as extracted; writtenPath is left alone in both cases.
    if (relative.back() == '/') {
        if (keepPaths)
            fs::create_directories(base / relative, error);
        return error ? EntryResult::Failed : EntryResult::Extracted;
    }
    // Without keepPaths "a/b.txt" becomes "b.txt"; a name with no slash stays whole, since npos +
    // 1 wraps to 0. Entries "a/x.txt" and "b/x.txt" thus share one target, and the later one
    // replaces the earlier.
    const fs::path target = keepPaths ? base / relative : base / relative.substr(relative.rfind('/') + 1);
    if (keepPaths)
        fs::create_directories(target.parent_path(), error);
    if (error || !WriteEntryFile(zip, target.string()))
        return EntryResult::Failed;
    // The time is set after the commit, when the path names the new file and not one it replaces.
    SetTimeFromEntry(target.string(), info.tmu_date);
    if (writtenPath)
        *writtenPath = target.string();
    return EntryResult::Extracted;
}

bool ExtractCurrentEntry(unzFile zip, bool keepPaths, std::string* writtenPath)
{
    std::string name;
    unz_file_info64 info;
    return CurrentEntryInfo(zip, name, info)
        && ExtractEntry(zip, name, info, keepPaths, writtenPath) == EntryResult::Extracted;
}

bool HasText(const char* text)
{
    return text && *text;
}

} // namespace

// The folder is remembered even when it cannot be made; null or empty text clears it and returns
// false.
bool SetExtractBaseFolder(const char* folder)
{
    g_baseFolder = folder ? folder : "";
    if (g_baseFolder.empty())
        return false;
    std::error_code error;
    fs::create_directories(g_baseFolder, error);
    return !error;
}

// The pointer belongs to the shared string and holds only until the base folder is next set.
const char* GetExtractBaseFolder()
{
    return g_baseFolder.empty() ? nullptr : g_baseFolder.c_str();
}

ZipExtraction UnzipAll(const char* archive, const char* folder, bool keepPaths)
{
    ZipExtraction result;
    if (!HasText(archive) || !HasText(folder))
        return result;
    ZipHandle zip = OpenZip(archive);
    // A folder that cannot be made also leaves opened false.
    if (!zip || !SetExtractBaseFolder(folder))
        return result;
    result.opened = true;
    int status = unzGoToFirstFile(zip.get());
    for (; status == UNZ_OK; status = unzGoToNextFile(zip.get())) {
        std::string name;
        unz_file_info64 info;
        // Leaving the loop here keeps status at UNZ_OK, which the test after the loop turns into
        // cutShort. A full walk ends with UNZ_END_OF_LIST_OF_FILE instead.
        if (!CurrentEntryInfo(zip.get(), name, info))
            break;
        switch (ExtractEntry(zip.get(), name, info, keepPaths)) {
        case EntryResult::Extracted:
            ++result.extracted;
            break;
        case EntryResult::Unsafe:
            result.unsafe.push_back(name);
            break;
        case EntryResult::Failed:
            result.failed.push_back(name);
            break;
        }
    }
    result.cutShort = status != UNZ_END_OF_LIST_OF_FILE;
    return result;
}

int UnzipFile(
    const char* archive, const char* entryName, const char* folder, bool keepPaths, std::string* writtenPath)
{
    if (!HasText(archive) || !HasText(folder) || !entryName)
        return 0;
    ZipHandle zip = OpenZip(archive);
    if (!zip || !SetExtractBaseFolder(folder))
        return 0;
    // minizip's own code for a comparison that ignores case; 1 would make it exact and 0 would
    // follow the platform's habit. The first matching entry is taken.
    const int ignoreCase = 2;
    if (unzLocateFile(zip.get(), entryName, ignoreCase) != UNZ_OK)
        return 0;
    return ExtractCurrentEntry(zip.get(), keepPaths, writtenPath) ? 1 : 0;
}

int GetZipEntryCount(const char* archive)
{
    ZipHandle zip = OpenZip(archive);
    unz_global_info64 info;
    if (!zip || unzGetGlobalInfo64(zip.get(), &info) != UNZ_OK)
        return 0;
    // The number comes from the archive's closing record, not from a walk through the entries, so
    // for a damaged archive it can differ from the number of names listed.
    return static_cast<int>(info.number_entry);
}

std::vector<std::string> GetZipEntryNames(const char* archive)
{
    std::vector<std::string> names;
    ZipHandle zip = OpenZip(archive);
    if (!zip)
        return names;
    std::string name;
    unz_file_info64 info;
    for (int status = unzGoToFirstFile(zip.get()); status == UNZ_OK; status = unzGoToNextFile(zip.get())) {
        // An unreadable entry ends the list, and the names gathered so far are returned with no
        // sign that others may follow. The names are as stored, including those that extraction
        // would refuse.
        if (!CurrentEntryInfo(zip.get(), name, info))
            break;
        names.push_back(name);
    }
    return names;
}
