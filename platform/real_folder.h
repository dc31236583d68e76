#pragma once
// One name for a folder however it is spelt.

#include <string>

namespace platform {

// The folder's real path: links resolved, "." and ".." gone, no trailing '/'
// (the part that does not exist yet kept as written). Empty when it cannot be had.
std::string RealFolder(const std::string& folder);

} // namespace platform
