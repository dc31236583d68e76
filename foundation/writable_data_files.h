#pragma once
// Puts a program's changing data files (securities lists, notes, example
// charts) in its per-user writable folder: unpacked from the ".izf" archive
// that lies beside the program, or copied from where an older version kept
// them in the program folder.

#include <memory>
#include <string>

#include "foundation/zip_archive_reader.h"

struct WritableDataPlaces {
    std::string programFolder; // holds the archive and the old copies of the files
    std::string writableFolder; // where the files are used from
    std::string versionTag; // the entry that marks the archive's version, as "1_0_5_2"
};

// The main program's places: its own folder and the per-user writable folder (made when missing).
WritableDataPlaces MainProgramDataPlaces(const std::string& versionTag);
// The downloader's: the per-user writable folder's "Pulldock" subfolder (made when missing).
WritableDataPlaces DownloaderDataPlaces(const std::string& versionTag);

class CWritableDataFiles {
public:
    CWritableDataFiles(const std::string& archiveFileName, WritableDataPlaces places);

    // The archive holds an entry named exactly as the version tag: only then
    // does a program unpack its files from it.
    bool ArchiveHasVersionEntry() const;

    std::string GetWritablePath(const char* subfolder = nullptr) const;
    std::string GetWritableFilePath(const std::string& fileName, const char* subfolder = nullptr) const;

    // Extracts the archive entry fileName into the writable folder (and
    // subfolder), unless keepExisting and the file is already there. True when
    // it was extracted. existed receives whether the file was there before;
    // pathOut the file's path whenever an extraction was tried.
    bool ExtractToWritableFolder(const std::string& fileName, bool keepExisting,
        const char* subfolder = nullptr, bool* existed = nullptr, std::string* pathOut = nullptr) const;
    // The same into the program folder.
    void ExtractToProgramFolder(
        const std::string& fileName, bool keepExisting, const char* subfolder = nullptr) const;

    // Whether the file lies in the program folder (and subfolder); pathOut receives its path.
    bool LocateProgramFolderFile(
        const std::string& fileName, const char* subfolder = nullptr, std::string* pathOut = nullptr) const;
    // Copies an older version's file from the program folder to the writable
    // place, never overwriting; true when copied (and the user told, if asked).
    bool MigrateFromProgramFolder(
        const std::string& fileName, bool keepExisting, bool tellUser, const char* subfolder = nullptr) const;
    // Migrates the file, or else extracts it; true only when it came from the archive.
    bool ProvideWritableFile(
        const std::string& fileName, bool keepExisting, bool tellUser, const char* subfolder = nullptr) const;
    // Copies a program-folder file into the main program's data folder, never
    // overwriting; true when copied.
    bool CopyProgramFolderFile(
        const std::string& fileName, const char* subfolder, const std::string& dataFolder) const;

    const std::string& ArchivePath() const { return m_archivePath; }

private:
    bool ExtractInto(const std::string& folder, const std::string& fileName, bool keepExisting, bool* existed,
        std::string* pathOut) const;

    WritableDataPlaces m_places;
    std::string m_archivePath;
    std::unique_ptr<CZipArchiveReader> m_reader;
};
