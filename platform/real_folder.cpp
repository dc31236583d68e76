/*
 * Resolves the symbolic links in the part of a folder's path that exists, and drops trailing
 * slashes.
 */
#include "platform/real_folder.h"

#include <filesystem>
#include <system_error>

namespace platform {

std::string RealFolder(const std::string& folder)
{
    if (folder.empty())
        return folder;
    std::error_code error;
    std::string real = std::filesystem::weakly_canonical(folder, error).string();
    // The root, a lone "/", stays.
    while (real.size() > 1 && real.back() == '/')
        real.pop_back();
    return error ? std::string() : real;
}

} // namespace platform
