/*
 * Picks the per-user folder by trying the session's runtime folder first and falling back to /tmp,
 * with both candidates passing the same check.
 */
#include "platform/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

bool IsPrivateFolder(const std::string& path)
{
    struct stat info { };
    if (lstat(path.c_str(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

std::string MakePrivateFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    // mkdir leaves an existing folder's owner and mode alone, so EEXIST proves nothing yet: a
    // folder found with mode 0750 is refused here.
    return IsPrivateFolder(path) ? path : std::string();
}

std::string RuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        std::string folder = MakePrivateFolder(std::string(runtime) + "/kelvane");
        if (!folder.empty())
            return folder;
    }
    return MakePrivateFolder("/tmp/kelvane-" + std::to_string(geteuid()));
}

} // namespace platform
