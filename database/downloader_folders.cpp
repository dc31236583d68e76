#include "database/downloader_folders.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "foundation/file_checks.h"
#include "foundation/folders.h"
#include "foundation/install_region.h"
#include "pricedata/price_data_library.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kWorkingListName = "CodeNameList.txt";
constexpr const char* kDefaultNameTable = "kvdefaultnt.csv";

// "{folder}/{name}" into the buffer when it fits with its terminator.
bool JoinInto(const std::string& folder, const char* name, char* buffer, int length)
{
    if (folder.empty() || buffer == nullptr
        || static_cast<int>(folder.size() + std::strlen(name)) + 2 > length)
        return false;
    std::snprintf(buffer, static_cast<size_t>(length), "%s/%s", folder.c_str(), name);
    return true;
}

bool CopyFile(const std::string& from, const std::string& to, bool overwrite)
{
    std::error_code ec;
    auto option = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::skip_existing;
    return fs::copy_file(from, to, option, ec) && !ec;
}

} // namespace

std::string GetDownloaderWorkingFolder(bool create)
{
    char base[512] = {};
    if (!GetCurrentUserApplicationWriteableDirectory(base, sizeof base, create, nullptr) || base[0] == '\0')
        return {};
    std::string folder = std::string(base) + "/Pulldock";
    if (create) {
        std::error_code ec;
        fs::create_directories(folder, ec);
    }
    return folder;
}

bool GetWorkingCodeListPath(char* buffer, int length)
{
    const char* dir = GetWorkingListDirectory();
    if (dir == nullptr || !JoinInto(dir, kWorkingListName, buffer, length))
        return false;
    if (!FileExists(buffer)) {
        std::string downloader = GetDownloaderWorkingFolder(false);
        if (!downloader.empty())
            CopyFile(downloader + "/" + kWorkingListName, buffer, false);
    }
    return true;
}

bool GetDownloaderMasterListPath(char* buffer, int length)
{
    return JoinInto(GetDownloaderWorkingFolder(false), GetMasterSecuritiesListFileName(), buffer, length);
}

bool RefreshDefaultNameTable()
{
    char source[512];
    if (!GetDownloaderMasterListPath(source, sizeof source))
        return false;
    const char* folder = GetDefaultNameTableUpdateDirectory();
    if (folder == nullptr)
        return false;
    std::string target = std::string(folder) + "/" + kDefaultNameTable;
    if (FileExistsAndModifiedToday(target.c_str()))
        return false;
    return CopyFile(source, target, true);
}
