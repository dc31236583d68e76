#pragma once
// Reading the settings store as any SQLite program does (the sqlite3 shell):
// a connection of its own, closed when done, so that the last one out tidies
// up the store's side files as SQLite does.

#include <string>
#include <vector>

namespace testsupport {

// The bytes stored under the value name (any key), or "<missing>".
std::string ReadStoreAsSqliteShell(const std::string& store, const std::string& name);

// SQLite's own verdict on a store file ("ok" for a sound one).
std::string StoreIntegrity(const std::string& store);

// The damaged stores the programs have kept beside the store.
std::vector<std::string> KeptDamagedStores(const std::string& store);

} // namespace testsupport
