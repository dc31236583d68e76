#include "tests/support/sqlite_shell_read.h"

#include <sqlite3.h>

namespace testsupport {

std::string ReadStoreAsSqliteShell(const std::string& store, const std::string& name)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    std::string found = "<missing>";
    if (sqlite3_open(store.c_str(), &db) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT data FROM registry_values WHERE name = ?1", -1, &stmt, nullptr)
            == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            found.assign(
                static_cast<const char*>(sqlite3_column_blob(stmt, 0)), sqlite3_column_bytes(stmt, 0));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return found;
}

} // namespace testsupport
