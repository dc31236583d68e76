/*
 * Looks into a settings store through plain SQLite connections, and finds damaged copies lying
 * beside it. Each database call opens its own connection and closes it before returning, and
 * reports failure as a marker text in place of an exception.
 */
#include "tests/support/sqlite_shell_read.h"

#include <sqlite3.h>

#include <filesystem>

namespace testsupport {

std::string ReadStoreAsSqliteShell(const std::string& store, const std::string& name)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    std::string found = "<missing>";
    if (sqlite3_open(store.c_str(), &db) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT data FROM registry_values WHERE name = ?1", -1, &stmt, nullptr)
            == SQLITE_OK) {
        // The name is bound, not pasted into the SQL, so quotes in it need no escaping.
        sqlite3_bind_text(stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            found.assign(
                static_cast<const char*>(sqlite3_column_blob(stmt, 0)), sqlite3_column_bytes(stmt, 0));
    }
    // Statements go before the connection, since sqlite3_close refuses while one is open;
    // finalizing a null statement does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return found;
}

std::string StoreIntegrity(const std::string& store)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    std::string verdict = "<unreadable>";
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return verdict;
}

std::vector<std::string> KeptDamagedStores(const std::string& store)
{
    namespace fs = std::filesystem;
    std::vector<std::string> kept;
    const std::string prefix = fs::path(store).filename().string() + ".damaged-";
    // Throws when the store's folder can't be opened; the order of entries is unspecified.
    for (const auto& entry : fs::directory_iterator(fs::path(store).parent_path())) {
        const std::string name = entry.path().filename().string();
        // For registry.sqlite, the name registry.sqlite.damaged-1 is kept, while
        // registry.sqlite.damaged-1-journal is left out as a side file.
        if (name.rfind(prefix, 0) == 0 && !name.ends_with("-journal"))
            kept.push_back(entry.path().string());
    }
    return kept;
}

} // namespace testsupport
