#pragma once
// A settings store that SQLite finds damaged is never deleted: it is kept
// beside the store under a name of its own, and a sound store with every value
// whose bytes it still holds takes its place.

#include <cstddef>
#include <string>

namespace platform {

// The store's one table, as every version of the programs has made it.
inline constexpr const char* kRegistryTableSchema
    = "CREATE TABLE IF NOT EXISTS registry_values("
      " hive INTEGER NOT NULL, key_fold TEXT NOT NULL, name_fold TEXT NOT NULL,"
      " key TEXT NOT NULL, name TEXT NOT NULL, type INTEGER NOT NULL,"
      " data BLOB NOT NULL, PRIMARY KEY (hive, key_fold, name_fold)) WITHOUT ROWID";

// Whether an SQLite result says the file itself is damaged. A store that is
// busy or locked by another program, or that cannot be opened, is not.
bool IsStoreDamage(int sqliteResult);

struct StoreRepair {
    bool done = false;
    std::string keptPath; // where the damaged store now lies
    std::size_t carriedOver = 0; // values read from it into the new store
    std::string failure; // why it could not be done
};

// Run holding the store's lock, with no connection of this process open on it.
// The damaged file keeps its bytes under its new name (with its journal files),
// and the new store replaces it at the store's path in one step, so that a
// program opening the store meanwhile finds either the old file or the whole
// new one, never none or half of one.
StoreRepair RepairDamagedStore(const std::string& storePath);

} // namespace platform
