#include "platform/store_repair.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/clock.h"
#include "platform/registry_store_file.h"

namespace platform {
namespace {

// Enough names for the damaged stores of many starts within one second.
constexpr int kKeptNameTries = 100;

constexpr const char* kRepairSuffix = "-repair";

constexpr const char* kInsertValue
    = "INSERT OR IGNORE INTO registry_values VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";

std::string SystemFailure(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// Copies the file's bytes to a new file `to`; false with errno set when it
// cannot (EEXIST: `to` is taken).
bool CopyToNewFile(const std::string& from, const std::string& to)
{
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool copied = out >= 0;
    char buffer[16384];
    for (ssize_t got; copied && (got = read(in, buffer, sizeof buffer)) != 0;)
        copied = got > 0 && write(out, buffer, static_cast<std::size_t>(got)) == got;
    copied = copied && fsync(out) == 0;
    const int failure = errno;
    if (out >= 0)
        close(out);
    close(in);
    if (!copied && out >= 0)
        unlink(to.c_str());
    errno = failure;
    return copied;
}

// Gives the damaged file a name of its own beside it (a second link to it,
// or a copy where the file system has no links); the name, or empty.
std::string KeepDamagedFile(const std::string& store, std::string* failure)
{
    const std::tm now = LocalNow();
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &now);
    for (int attempt = 0; attempt < kKeptNameTries; ++attempt) {
        const std::string kept = KeptDamagedStorePath(store, stamp, attempt);
        if (link(store.c_str(), kept.c_str()) == 0 || (errno != EEXIST && CopyToNewFile(store, kept)))
            return kept;
        if (errno != EEXIST) {
            *failure = SystemFailure("it could not be kept");
            return {};
        }
    }
    *failure = "it could not be kept: every name for it is taken";
    return {};
}

// A URI that opens the file as it lies, without its locks or journal: no
// program uses the kept file, and its journal must not be played into it.
std::string ImmutableUri(const std::string& path)
{
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c) != nullptr) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?immutable=1";
}

// Copies the values of one scan, in key order or against it, until the scan
// meets damage; the number copied.
std::size_t CopyScan(sqlite3* from, sqlite3* to, const char* order)
{
    const std::string select = std::string("SELECT hive, key_fold, name_fold, key, name, type, data"
                                           " FROM registry_values ORDER BY hive")
        + order + ", key_fold" + order + ", name_fold" + order;
    sqlite3_stmt* reader = nullptr;
    sqlite3_stmt* writer = nullptr;
    std::size_t copied = 0;
    if (sqlite3_prepare_v2(from, select.c_str(), -1, &reader, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(to, kInsertValue, -1, &writer, nullptr) == SQLITE_OK) {
        while (sqlite3_step(reader) == SQLITE_ROW) {
            for (int column = 0; column < 7; ++column)
                sqlite3_bind_value(writer, column + 1, sqlite3_column_value(reader, column));
            if (sqlite3_step(writer) == SQLITE_DONE)
                copied += static_cast<std::size_t>(sqlite3_changes(to));
            sqlite3_reset(writer);
        }
    }
    sqlite3_finalize(writer);
    sqlite3_finalize(reader);
    return copied;
}

// Reads what SQLite can of the kept file into the new store: a scan stops at
// the first damaged page, so a second one from the other end takes the values
// beyond it.
std::size_t CarryOverValues(const std::string& kept, sqlite3* to)
{
    sqlite3* from = nullptr;
    std::size_t copied = 0;
    if (sqlite3_open_v2(ImmutableUri(kept).c_str(), &from, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
            == SQLITE_OK
        && sqlite3_exec(to, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) {
        copied = CopyScan(from, to, "") + CopyScan(from, to, " DESC");
        if (sqlite3_exec(to, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            copied = 0;
    }
    sqlite3_close_v2(from);
    return copied;
}

// Makes the new store, with what can be carried over from the kept file.
bool MakeNewStore(const std::string& path, const std::string& kept, StoreRepair& repair)
{
    unlink(path.c_str());
    unlink((path + "-journal").c_str());
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        repair.failure = SystemFailure("a new store could not be made");
        return false;
    }
    close(fd);
    sqlite3* db = nullptr;
    bool made = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_exec(db, kRegistryTableSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (made)
        repair.carriedOver = CarryOverValues(kept, db);
    else
        repair.failure = std::string("a new store could not be made: ") + sqlite3_errmsg(db);
    sqlite3_close_v2(db);
    if (!made)
        unlink(path.c_str());
    return made;
}

void SyncFolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace

bool IsStoreDamage(int sqliteResult)
{
    const int primary = sqliteResult & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

StoreRepair RepairDamagedStore(const std::string& storePath)
{
    StoreRepair repair;
    const std::string kept = KeepDamagedFile(storePath, &repair.failure);
    if (kept.empty())
        return repair;
    const std::string fresh = storePath + kRepairSuffix;
    if (!MakeNewStore(fresh, kept, repair)) {
        // The damaged file still lies at the store's path: the next try keeps it again.
        unlink(kept.c_str());
        return repair;
    }
    // A journal beside the damaged file is its own; the new store must not take it up.
    for (const char* suffix : { "-journal", "-wal", "-shm" })
        rename((storePath + suffix).c_str(), (kept + suffix).c_str());
    if (rename(fresh.c_str(), storePath.c_str()) != 0) {
        repair.failure = SystemFailure("the new store could not take its place");
        unlink(fresh.c_str());
        return repair;
    }
    SyncFolderOf(storePath);
    repair.done = true;
    repair.keptPath = kept;
    return repair;
}

} // namespace platform
