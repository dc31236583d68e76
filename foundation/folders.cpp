/*
 * Works out folder paths from the environment, the loaded modules and fixed roots, and makes
 * missing folders. The two getters for writeable folders differ only in their root:
 * GetWriteableDirectory adds the maker's folder and the process-wide subfolder name, so a program
 * has to set that name before it asks for a folder. Paths are built as strings and reach the
 * caller's buffer through CopyTextIfFits.
 */
#include "foundation/folders.h"

#include <link.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/error_message_sink.h"
#include "foundation/system_info.h"
#include "foundation/text_copy.h"
#include "platform/process.h"

namespace {

constexpr std::size_t kSubfolderNameCapacity = 60;
constexpr std::size_t kPathCapacity = 512;
constexpr const char* kMakerFolder = "Marrowgate";
constexpr const char* kProgramFilesFolder = "/usr";
constexpr const char* kAllUsersDataFolder = "/var/lib";

constexpr const char* kNoSpecialFolderMessage
    = "Error, there is a problem obtaining the writeable application folder.\nThis may cause the program to "
      "behave incorrectly.\nContact support to try to resolve the problem.\n%s";
constexpr const char* kTooLongMessage
    = "There is a problem creating a writeable application folder under %s (directory specification is too "
      "long).\nThis may cause the program to behave incorrectly.\nContact support to try to resolve the "
      "problem.";
constexpr const char* kCannotCreateMessage
    = "There is a problem creating a writeable application folder under %s\nThis may cause the program to "
      "behave "
      "incorrectly.\nContact support to try to resolve the problem.\n%s";

// Shared by both setters. GetWriteableSubfolderName hands out this array itself, so a later set
// changes the text behind a pointer obtained earlier.
char subfolderName[kSubfolderNameCapacity] = "";

void StoreSubfolderName(const char* name)
{
    if (name == nullptr)
        name = "";
    // strncpy writes no NUL when the name has 59 or more characters, so the last byte is set
    // separately.
    std::strncpy(subfolderName, name, kSubfolderNameCapacity - 1);
    subfolderName[kSubfolderNameCapacity - 1] = '\0';
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    // stat follows symbolic links, so a link to a folder counts as a folder.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string LastErrorText()
{
    char text[256];
    GetLastErrorText(text, sizeof text);
    return text;
}

// Fills a message whose %s fields are taken in order.
std::string Format(const char* pattern, const std::string& first, const std::string& second = "")
{
    std::string text;
    const std::string* fields[] = { &first, &second };
    int next = 0;
    for (const char* p = pattern; *p != '\0'; ++p) {
        // Only %s is special. A lone '%', or a third %s, is copied as it stands.
        if (p[0] == '%' && p[1] == 's' && next < 2) {
            text += *fields[next++];
            ++p;
        } else {
            text += *p;
        }
    }
    return text;
}

std::string UserDataFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    // Only an absolute path counts, since a relative one would depend on the current folder;
    // otherwise HOME decides.
    if (data != nullptr && data[0] == '/')
        return data;
    const char* home = std::getenv("HOME");
    // The empty result means the folder is unknown; GetWriteableDirectory reports it and
    // KelvaneUserFolder passes it on.
    if (home == nullptr || home[0] != '/')
        return "";
    return std::string(home) + "/.local/share";
}

// {special}/Marrowgate/{subfolder name}, made when asked; see the header.
bool GetWriteableDirectory(const std::string& special, char* buffer, unsigned size, bool create)
{
    if (special.empty()) {
        // No system call has failed at this point, so errno is set by hand before the error text
        // is fetched.
        errno = ENOENT;
        ShowErrorMessage("Error", Format(kNoSpecialFolderMessage, LastErrorText()));
        return false;
    }
    std::string base = special + "/" + kMakerFolder;
    // With the root "/var/lib" and the name "pulldock" this is "/var/lib/Marrowgate/pulldock";
    // without a name it is the maker's folder itself.
    std::string folder = subfolderName[0] != '\0' ? base + "/" + subfolderName : base;
    // size includes the NUL, so a 512-byte buffer takes at most 511 characters. Checking before
    // MakeDirectory avoids making a folder whose path could not be returned.
    if (buffer == nullptr || folder.size() >= size) {
        ShowErrorMessage("Error", Format(kTooLongMessage, base));
        return false;
    }
    if (!IsFolder(folder)) {
        if (!create)
            return false;
        // The result is ignored because MakeDirectory also returns -1 when it had to make parent
        // folders and succeeded. Looking at the disk again gives the real answer.
        MakeDirectory(folder.c_str());
        if (!IsFolder(folder)) {
            ShowErrorMessage("Error", Format(kCannotCreateMessage, base, LastErrorText()));
            return false;
        }
    }
    return CopyTextIfFits(folder, buffer, size);
}

bool StoreMade(bool result, bool* made)
{
    if (made != nullptr)
        *made = result;
    return result;
}

// The path of a loaded shared object whose file name is module, or "".
std::string LoadedModulePath(const char* module)
{
    struct Search {
        const char* name;
        std::string path;
    } search { module, "" };
    // The callback is a plain function pointer, so the lambda captures nothing and gets the search
    // through data. Returning 0 goes on to the next object, 1 ends the walk.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* search = static_cast<Search*>(data);
            const char* path = info->dlpi_name;
            // Entries without a '/' in their name are passed over. The rest are compared by file
            // name alone, so module must not contain a folder.
            const char* slash = path != nullptr ? std::strrchr(path, '/') : nullptr;
            if (slash == nullptr || std::strcmp(slash + 1, search->name) != 0)
                return 0;
            search->path = path;
            return 1;
        },
        &search);
    return search.path;
}

} // namespace

void SetStoredApplicationName(const char* name)
{
    StoreSubfolderName(name);
}

void SetWriteableKelvaneSubfolderName(const char* name)
{
    StoreSubfolderName(name);
}

const char* GetWriteableSubfolderName()
{
    return subfolderName;
}

int GetModuleDirectory(const char* module, char* buffer, int size)
{
    if (buffer == nullptr || size <= 1)
        return 0;
    std::string folder;
    if (module == nullptr) {
        folder = platform::OwnProgramFolder();
    } else {
        std::string path = LoadedModulePath(module);
        // "/usr/lib/libx.so" gives "/usr/lib". A module that is not loaded has an empty path,
        // which leaves the folder empty and makes the result 0.
        folder = path.substr(0, path.rfind('/') == std::string::npos ? 0 : path.rfind('/'));
    }
    if (folder.empty() || !CopyTextIfFits(folder, buffer, size))
        return 0;
    return static_cast<int>(folder.size());
}

bool GetApplicationSoftwareDirectory(char* buffer, int size)
{
    return GetModuleDirectory(nullptr, buffer, size) > 0;
}

int StripFilenameFromPath(char* path)
{
    if (path == nullptr)
        return 0;
    // The '/' is cut off too: "/usr/bin/x" becomes "/usr/bin" and gives 8. "/x" becomes empty and
    // gives 0, just like a path without '/'.
    char* slash = std::strrchr(path, '/');
    if (slash == nullptr) {
        path[0] = '\0';
        return 0;
    }
    *slash = '\0';
    return static_cast<int>(slash - path);
}

bool GetProgramFilesDirectory(char* buffer, int size)
{
    return size > 0 && CopyTextIfFits(kProgramFilesFolder, buffer, size);
}

bool ThisModuleIsInProgramFilesDirectoryTree()
{
    char programs[kPathCapacity];
    char own[kPathCapacity];
    if (!GetProgramFilesDirectory(programs, sizeof programs)
        || GetModuleDirectory(nullptr, own, sizeof own) == 0)
        return false;
    // A whole-folder match: "/usr" holds "/usr/bin" but not "/usrlocal" or "/home/usr".
    std::size_t length = std::strlen(programs);
    // own[length] is read only after the first length characters matched, so it lies within the
    // text or on its NUL.
    return std::strncmp(own, programs, length) == 0 && (own[length] == '/' || own[length] == '\0');
}

bool GetAllUsersApplicationWriteableDirectory(char* buffer, unsigned size, bool create, bool* made)
{
    return StoreMade(GetWriteableDirectory(kAllUsersDataFolder, buffer, size, create), made);
}

bool GetCurrentUserApplicationWriteableDirectory(char* buffer, unsigned size, bool create, bool* made)
{
    return StoreMade(GetWriteableDirectory(UserDataFolder(), buffer, size, create), made);
}

std::string KelvaneUserFolder()
{
    const std::string base = UserDataFolder();
    return base.empty() ? base : base + "/" + kMakerFolder + "/Kelvane";
}

bool GetKelvaneDataTempDirectory(char* buffer, int size)
{
    char writable[kPathCapacity];
    // create is false, so a writeable folder that does not exist yet ends the call here without a
    // message.
    if (size <= 0 || !GetCurrentUserApplicationWriteableDirectory(writable, sizeof writable, false, nullptr)
        || writable[0] == '\0')
        return false;
    std::string folder = writable;
    for (const char* downloader : { "pulldock", "Pulldock" }) {
        std::size_t length = std::strlen(downloader);
        // A folder ending in "Marrowgate/pulldock" is cut to "Marrowgate/", which leads to
        // "Marrowgate/data/temp" beside the downloader's folder.
        if (folder.size() >= length && folder.compare(folder.size() - length, length, downloader) == 0) {
            folder.resize(folder.size() - length);
            break;
        }
    }
    // A cut path still ends in '/', an uncut one does not, so the separator is added only where it
    // is missing.
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return CopyTextIfFits(folder + "data/temp", buffer, size);
}

bool GetDirectoryLevel(const char* path, int level, char* buffer, int size)
{
    if (path == nullptr || buffer == nullptr || level < 0 || size <= 0)
        return false;
    const char* end = path;
    for (int found = 0; found <= level; ++found) {
        // Each round moves end to the next '/'. For "/usr/lib", level 0 is the empty part before
        // the first '/' and fails, level 1 is "/usr", level 2 the whole path, and level 3 fails.
        end = std::strchr(found == 0 ? path : end + 1, '/');
        if (end == nullptr) {
            // Past the last '/', only the next level exists: the whole path.
            if (found < level)
                return false;
            end = path + std::strlen(path);
            break;
        }
    }
    std::string part(path, end);
    return !part.empty() && CopyTextIfFits(part, buffer, size);
}

int MakeDirectory(const char* path)
{
    // The limit also guarantees that every level of the path fits the level buffer below.
    if (path == nullptr || std::strlen(path) >= kPathCapacity)
        return -1;
    std::string folder = path;
    // "/" becomes empty here and is answered with -1.
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    if (folder.empty() || IsFolder(folder))
        return -1;
    // The process's umask still takes bits away from 0777.
    if (mkdir(folder.c_str(), 0777) == 0)
        return 0;
    // The single mkdir failed: make each missing level from the top down.
    char level[kPathCapacity];
    // The number of '/' is also the number of the last level. "/a/b" has 2: level 0 is empty and
    // skipped, then "/a" and "/a/b" are made in that order, because mkdir needs the parent to
    // exist.
    auto levels = std::count(folder.begin(), folder.end(), '/');
    for (int depth = 0; depth <= levels; ++depth)
        if (GetDirectoryLevel(folder.c_str(), depth, level, sizeof level) && !IsFolder(level))
            mkdir(level, 0777);
    return -1;
}
