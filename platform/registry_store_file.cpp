/*
 * Works out the store's path afresh from the environment on each call, and both builds and
 * recognises the names of the files beside it, so the mark put into a kept store's name is the one
 * looked for later.
 */
#include "platform/registry_store_file.h"

#include <sys/stat.h>

#include <cstdlib>
#include <utility>

#include "platform/config_folder.h"

namespace platform {
namespace {

constexpr const char* kDamagedMark = ".damaged-";

// The folder part of path ("." when it has none) and its last name.
std::pair<std::string, std::string> SplitPath(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return { ".", path };
    // A slash at 0 is the root itself: "/a" gives "/" and "a", where substr(0, 0) would give an
    // empty folder.
    return { slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1) };
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat first, second;
    // Device and inode decide, so two spellings of one folder match; a path that stat fails on
    // matches nothing.
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

} // namespace

std::string RegistryStorePath()
{
    const char* named = std::getenv("KELVANE_REGISTRY");
    if (named != nullptr && *named != '\0')
        return named;
    return UserConfigFolder() + "/marrowgate/registry.sqlite";
}

std::string StoreFolder(const std::string& storePath)
{
    return SplitPath(storePath).first;
}

bool IsRegistryStoreFile(const std::string& path)
{
    auto [folder, name] = SplitPath(path);
    auto [storeFolder, storeName] = SplitPath(RegistryStorePath());
    // Only the start is compared, since a stamp, a try number or a journal suffix may follow the
    // mark.
    bool named = name.rfind(storeName + kDamagedMark, 0) == 0;
    for (const char* suffix : { "", "-journal", "-wal", "-shm", "-repair", "-repair-journal" })
        named = named || name == storeName + suffix;
    return named && SameFile(folder, storeFolder);
}

std::string KeptDamagedStorePath(const std::string& storePath, const std::string& stamp, int attempt)
{
    std::string path = storePath + kDamagedMark + stamp;
    return attempt == 0 ? path : path + "-" + std::to_string(attempt);
}

} // namespace platform
