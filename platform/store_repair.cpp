#include "platform/store_repair.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

#include "platform/clock.h"
#include "platform/page_records.h"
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

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether a record found on the damaged file's pages is a row of the values'
// table: its columns of the kinds the store writes (the value's bytes may
// also have been written as text by an outside tool).
bool IsValueRow(const PageRecord& record)
{
    using Kind = PageRecordValue::Kind;
    constexpr Kind kColumns[]
        = { Kind::Integer, Kind::Text, Kind::Text, Kind::Text, Kind::Text, Kind::Integer };
    if (record.size() != std::size(kColumns) + 1)
        return false;
    for (std::size_t column = 0; column < std::size(kColumns); ++column)
        if (record[column].kind != kColumns[column])
            return false;
    return record.back().kind == Kind::Blob || record.back().kind == Kind::Text;
}

void BindValue(sqlite3_stmt* statement, int index, const PageRecordValue& value)
{
    const int size = static_cast<int>(value.bytes.size());
    if (value.kind == PageRecordValue::Kind::Integer)
        sqlite3_bind_int64(statement, index, value.integer);
    else if (value.kind == PageRecordValue::Kind::Text)
        sqlite3_bind_text(statement, index, value.bytes.data(), size, SQLITE_TRANSIENT);
    else
        sqlite3_bind_blob(statement, index, value.bytes.data(), size, SQLITE_TRANSIENT);
}

// Reads every value whose bytes the kept file still holds into the new store.
// SQLite's own reading would stop at the first damaged page, and would take a
// page cut short as ending in zeros; its pages read as they lie lose neither
// the values beyond a damaged page nor make up any.
std::size_t CarryOverValues(const std::string& kept, sqlite3* to)
{
    const std::string file = FileBytes(kept);
    sqlite3_stmt* writer = nullptr;
    std::size_t copied = 0;
    if (sqlite3_exec(to, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return 0;
    if (sqlite3_prepare_v2(to, kInsertValue, -1, &writer, nullptr) == SQLITE_OK)
        ForEachPageRecord(file, [&](const PageRecord& record) {
            if (!IsValueRow(record))
                return;
            for (std::size_t column = 0; column < record.size(); ++column)
                BindValue(writer, static_cast<int>(column) + 1, record[column]);
            if (sqlite3_step(writer) == SQLITE_DONE)
                copied += static_cast<std::size_t>(sqlite3_changes(to));
            sqlite3_reset(writer);
        });
    sqlite3_finalize(writer);
    if (sqlite3_exec(to, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        copied = 0;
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

void SyncStoreFolder(const std::string& storePath)
{
    const int fd = open(StoreFolder(storePath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    SyncStoreFolder(storePath);
    repair.done = true;
    repair.keptPath = kept;
    return repair;
}

} // namespace platform
