#pragma once
// Where the settings store lies, and which files are its own: folder scans,
// counts and copies pass these by, so that no other code opens them.

#include <string>

namespace platform {

// The store file: "KELVANE_REGISTRY" when set, else registry.sqlite under the
// user's configuration folder.
std::string RegistryStorePath();

// Whether path names the store file or a file SQLite keeps beside it.
bool IsRegistryStoreFile(const std::string& path);

} // namespace platform
