#pragma once
// Where the settings store lies, and which files are its own: folder scans,
// counts and copies pass these by, so that no other code opens them.

#include <string>

namespace platform {

// The store file: "KELVANE_REGISTRY" when set, else registry.sqlite under the
// user's configuration folder.
std::string RegistryStorePath();

// The folder the store file lies in ("." for a bare file name).
std::string StoreFolder(const std::string& storePath);

// Whether path names the store file, a file kept beside it while it is written
// or repaired, or a damaged store kept beside it.
bool IsRegistryStoreFile(const std::string& path);

// Where a damaged store is kept beside the store: "<store>.damaged-<stamp>",
// with "-<n>" added for the n-th try after that name was taken.
std::string KeptDamagedStorePath(const std::string& storePath, const std::string& stamp, int attempt);

} // namespace platform
