/*
 * Detects the first start of a program version and does its one-time set-up. RunFirstRunOfVersion
 * asks IsNewPulldockVersion, unpacks the data files and then writes the stamps that make later
 * starts skip the work. Both stamps are named by the version tag, so a different version counts as
 * new again.
 */
#include "downloader/pulldock_first_run.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>

#include "downloader/downloader_folders.h"
#include "downloader/program_version.h"
#include "downloader/pulldock_settings.h"
#include "foundation/atomic_file.h"
#include "foundation/cdate.h"
#include "foundation/file_checks.h"
#include "foundation/registry_helpers.h"
#include "foundation/writable_data_files.h"

namespace {

std::string VersionWith(char separator)
{
    char version[64] = {};
    GetProgramVersion(version, sizeof version, nullptr, 0);
    std::string text = version;
    std::replace(text.begin(), text.end(), ',', separator);
    return text;
}

// The marker file's path; empty when the writable folder is not known.
std::string MarkerPath(const std::string& tag)
{
    const std::string folder = GetPulldockWriteableDirectory(false);
    return folder.empty() ? std::string() : folder + "/" + tag + ".iif";
}

void WriteStamps(const std::string& tag)
{
    CDate today;
    today.SetToday();
    const std::string stamp = std::string(today.CharDate()) + ":" + GetCurrentTimeText();
    SetRegValue(HKEY_CURRENT_USER, kPulldockKey, tag.c_str(), stamp.c_str());
    const std::string marker = MarkerPath(tag);
    // The marker is made read-only for everyone after it is written, and is left out when its
    // folder is unknown.
    if (!marker.empty() && WriteFileAtomically(marker, stamp)) {
        SetFileHidden(marker.c_str(), true);
        chmod(marker.c_str(), S_IRUSR | S_IRGRP | S_IROTH);
    }
}

void UnpackDataFiles(const std::string& tag)
{
    const CWritableDataFiles files("Pulldock.izf", DownloaderDataPlaces(tag));
    // An archive without the version's entry is left alone, and nothing is unpacked or copied.
    if (!files.ArchiveHasVersionEntry())
        return;
    files.ExtractToWritableFolder("mslus.snt", true);
    files.ExtractToWritableFolder("msl.snt", true);
    // The data folder is looked for (and the user perhaps asked) only when there is a list to copy.
    if (!files.LocateProgramFolderFile(kUpdatesInfoFileName))
        return;
    const std::string dataFolder = GetKelvaneDataDirectory();
    if (!dataFolder.empty())
        files.CopyProgramFolderFile(kUpdatesInfoFileName, nullptr, dataFolder);
}

} // namespace

std::string PulldockVersionTag()
{
    return VersionWith('_');
}

bool IsNewPulldockVersion()
{
    const std::string tag = PulldockVersionTag();
    char stamp[20] = {};
    unsigned long size = sizeof stamp;
    // The stamp's presence is what counts; its date and time are not looked at. An unknown
    // writable folder also gives false, so no set-up is tried.
    if (GetRegValue(HKEY_CURRENT_USER, kPulldockKey, tag.c_str(), stamp, &size) == ERROR_SUCCESS)
        return false;
    const std::string marker = MarkerPath(tag);
    return !marker.empty() && !FileExists(marker.c_str());
}

void RunFirstRunOfVersion()
{
    if (!IsNewPulldockVersion())
        return;
    const std::string tag = PulldockVersionTag();
    // Unpacking comes before the stamps, so a start cut short here is treated as new next time.
    UnpackDataFiles(tag);
    WriteStamps(tag);
    SetRegValue(HKEY_CURRENT_USER, kPulldockKey, "SoftwareVersion", VersionWith('.').c_str());
    int numbers[4] = {};
    if (GetProgramVersionNumbers(&numbers[0], &numbers[1], &numbers[2], &numbers[3])) {
        uint32_t packed = 0;
        // Goes from the last number to the first, so the first ends in the lowest byte: 2, 7, 0, 3
        // packs to 0x03000702. The cast keeps the low eight bits of each number, so one above 255
        // cannot spill into its neighbour.
        for (int i = 3; i >= 0; --i)
            packed = (packed << 8) | static_cast<uint8_t>(numbers[i]);
        SetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, "KVBL", static_cast<int>(packed));
    }
}
