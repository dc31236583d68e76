/*
 * Supplies a program's data files in a writable folder from two sources: old copies in the program
 * folder and entries of an archive beside the program. The places are worked out first and handed
 * to the constructor, which opens the way to the archive through a reader. Copies out of the
 * program folder go through a link step that cannot replace a file, while extraction can replace
 * one when keepExisting is false. An empty folder string means that the place is not available,
 * and the copying and extracting methods then give up.
 */
#include "foundation/writable_data_files.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "foundation/error_message_sink.h"
#include "foundation/file_checks.h"
#include "foundation/folders.h"

namespace fs = std::filesystem;

namespace {

std::string JoinPath(const std::string& folder, const char* subfolder)
{
    return subfolder && *subfolder ? folder + "/" + subfolder : folder;
}

std::string UserWritableFolder()
{
    // Starting empty means that a call which fills in nothing yields an empty string, taken later
    // as no folder.
    char folder[512] = "";
    GetCurrentUserApplicationWriteableDirectory(folder, sizeof folder, true, nullptr);
    return folder;
}

std::string OwnFolder()
{
    char folder[512] = "";
    GetModuleDirectory(nullptr, folder, sizeof folder);
    return folder;
}

// Writes the copy under a temporary name and links it to the target, which
// fails when the target exists: an existing file is never replaced, and no
// reader ever sees half a copy.
bool CopyFileNoOverwrite(const std::string& from, const std::string& to)
{
    std::error_code error;
    // The temporary file lies beside the target because a hard link cannot cross file systems.
    std::string temp = to + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    close(fd);
    // mkstemp has already created the file, so the copy must be allowed to overwrite it.
    const bool copied = fs::copy_file(from, temp, fs::copy_options::overwrite_existing, error)
        && link(temp.c_str(), to.c_str()) == 0;
    // After a successful link the data lives on under the target name; after a failure this
    // removes the leftover copy.
    unlink(temp.c_str());
    return copied;
}

} // namespace

WritableDataPlaces MainProgramDataPlaces(const std::string& versionTag)
{
    return { OwnFolder(), UserWritableFolder(), versionTag };
}

WritableDataPlaces DownloaderDataPlaces(const std::string& versionTag)
{
    std::string folder = UserWritableFolder();
    // An empty folder must stay empty: with the subfolder added it would become a path at the root
    // and pass the later checks for emptiness.
    if (!folder.empty()) {
        folder += "/Pulldock";
        MakeDirectory(folder.c_str());
    }
    return { OwnFolder(), folder, versionTag };
}

// The archive path is built from m_places because the parameter has been moved from by then, so
// m_places must stay declared before m_archivePath. Without an archive name or a program folder no
// reader is made, and both the version test and extraction return false.
CWritableDataFiles::CWritableDataFiles(const std::string& archiveFileName, WritableDataPlaces places)
    : m_places(std::move(places))
    , m_archivePath(m_places.programFolder + "/" + archiveFileName)
{
    if (!archiveFileName.empty() && !m_places.programFolder.empty())
        m_reader = std::make_unique<CZipArchiveReader>(m_archivePath);
}

bool CWritableDataFiles::ArchiveHasVersionEntry() const
{
    return !m_places.versionTag.empty() && m_reader && m_reader->HasEntry(m_places.versionTag);
}

std::string CWritableDataFiles::GetWritablePath(const char* subfolder) const
{
    return JoinPath(m_places.writableFolder, subfolder);
}

std::string CWritableDataFiles::GetWritableFilePath(const std::string& fileName, const char* subfolder) const
{
    return GetWritablePath(subfolder) + "/" + fileName;
}

bool CWritableDataFiles::ExtractInto(const std::string& folder, const std::string& fileName,
    bool keepExisting, bool* existed, std::string* pathOut) const
{
    const std::string path = folder + "/" + fileName;
    const bool there = FileExists(path.c_str());
    if (existed)
        *existed = there;
    if ((keepExisting && there) || !m_reader || m_places.writableFolder.empty())
        return false;
    MakeDirectory(folder.c_str());
    if (pathOut)
        *pathOut = path;
    // Stored folders are dropped, so the file lands directly in the folder; a file already there
    // is replaced, since keepExisting was dealt with above.
    return m_reader->ExtractEntry(folder, fileName, false) == 1;
}

bool CWritableDataFiles::ExtractToWritableFolder(const std::string& fileName, bool keepExisting,
    const char* subfolder, bool* existed, std::string* pathOut) const
{
    return ExtractInto(GetWritablePath(subfolder), fileName, keepExisting, existed, pathOut);
}

// The outcome is discarded, so a caller that needs to know whether the file is there must ask
// LocateProgramFolderFile.
void CWritableDataFiles::ExtractToProgramFolder(
    const std::string& fileName, bool keepExisting, const char* subfolder) const
{
    ExtractInto(JoinPath(m_places.programFolder, subfolder), fileName, keepExisting, nullptr, nullptr);
}

bool CWritableDataFiles::LocateProgramFolderFile(
    const std::string& fileName, const char* subfolder, std::string* pathOut) const
{
    if (m_places.programFolder.empty())
        return false;
    // The path is handed out even when no file lies there; the return value alone tells whether it
    // exists.
    const std::string path = JoinPath(m_places.programFolder, subfolder) + "/" + fileName;
    if (pathOut)
        *pathOut = path;
    return FileExists(path.c_str());
}

bool CWritableDataFiles::MigrateFromProgramFolder(
    const std::string& fileName, bool keepExisting, bool tellUser, const char* subfolder) const
{
    std::string oldPath;
    if (!LocateProgramFolderFile(fileName, subfolder, &oldPath) || m_places.writableFolder.empty())
        return false;
    const std::string newPath = GetWritableFilePath(fileName, subfolder);
    // This check only saves the attempt. With keepExisting false an existing file still stops the
    // migration, because the link step refuses a name that is taken.
    if (keepExisting && FileExists(newPath.c_str()))
        return false;
    MakeDirectory(GetWritablePath(subfolder).c_str());
    if (!CopyFileNoOverwrite(oldPath, newPath))
        return false;
    if (tellUser) {
        // A message with very long paths is cut at 2047 characters by snprintf.
        char text[2048];
        std::snprintf(text, sizeof text,
            "Existing writable data file %s has been copied to %s and this software will use the one "
            "at %s from now on (since writable data files should not exist under the 'program files' "
            "directory in Windows Vista and above).",
            oldPath.c_str(), newPath.c_str(), newPath.c_str());
        ShowErrorMessage("Information", text);
    }
    return true;
}

// An old copy in the program folder wins over the archive's entry. If the writable file already
// exists, migration fails either way: extraction then replaces the file when keepExisting is false
// and leaves it alone when it is true.
bool CWritableDataFiles::ProvideWritableFile(
    const std::string& fileName, bool keepExisting, bool tellUser, const char* subfolder) const
{
    if (MigrateFromProgramFolder(fileName, keepExisting, tellUser, subfolder))
        return false;
    return ExtractToWritableFolder(fileName, keepExisting, subfolder);
}

bool CWritableDataFiles::CopyProgramFolderFile(
    const std::string& fileName, const char* subfolder, const std::string& dataFolder) const
{
    std::string oldPath;
    if (dataFolder.empty() || !LocateProgramFolderFile(fileName, subfolder, &oldPath))
        return false;
    // The folder has to exist before the copy, whose temporary file is created in it.
    MakeDirectory(dataFolder.c_str());
    return CopyFileNoOverwrite(oldPath, dataFolder + "/" + fileName);
}
