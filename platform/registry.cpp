#include "platform/registry.h"

#include "platform/registry_store_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace platform {
namespace {

// Long enough for a program to wait out another's burst of settings writes.
constexpr auto kBusyTimeout = std::chrono::seconds(10);

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS registry_values("
                                " hive INTEGER NOT NULL, key_fold TEXT NOT NULL, name_fold TEXT NOT NULL,"
                                " key TEXT NOT NULL, name TEXT NOT NULL, type INTEGER NOT NULL,"
                                " data BLOB NOT NULL, PRIMARY KEY (hive, key_fold, name_fold)) WITHOUT ROWID";

constexpr const char* kSelectValue
    = "SELECT type, data FROM registry_values WHERE hive = ?1 AND key_fold = ?2 AND name_fold = ?3";
constexpr const char* kUpsertValue = "INSERT INTO registry_values VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"
                                     " ON CONFLICT (hive, key_fold, name_fold)"
                                     " DO UPDATE SET type = excluded.type, data = excluded.data";
constexpr const char* kDeleteValue
    = "DELETE FROM registry_values WHERE hive = ?1 AND key_fold = ?2 AND name_fold = ?3";
// Keys below a key start with "key\"; '\' + 1 is ']', which bounds them in plain byte order.
constexpr const char* kDeleteKey = "DELETE FROM registry_values WHERE hive = ?1 AND (key_fold = ?2"
                                   " OR (key_fold >= ?2 || '\\' AND key_fold < ?2 || ']'))";

// Makes the folders above path; the store may be the first file we write.
void MakeParentFolders(const std::string& path)
{
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return;
    }
}

// Case folding of code page 1252, so that keys differing only in case meet.
char FoldChar(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
        return static_cast<char>(u + 0x20);
    switch (u) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
        return static_cast<char>(u + 0x10);
    case 0x9F:
        return static_cast<char>(0xFF);
    default:
        return c;
    }
}

std::string Fold(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded)
        c = FoldChar(c);
    return folded;
}

// Key paths are compared without their outer backslashes.
std::string_view TrimKey(std::string_view key)
{
    while (!key.empty() && key.front() == '\\')
        key.remove_prefix(1);
    while (!key.empty() && key.back() == '\\')
        key.remove_suffix(1);
    return key;
}

// One use of a kept prepared statement, reset for the next use when it goes out of scope.
class Statement {
public:
    explicit Statement(sqlite3_stmt* stmt)
        : m_stmt(stmt)
    {
    }
    ~Statement()
    {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* Get() const { return m_stmt; }
    void Bind(int index, std::string_view text)
    {
        sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void Bind(int index, std::int64_t number) { sqlite3_bind_int64(m_stmt, index, number); }
    void BindBlob(int index, const void* data, std::size_t size)
    {
        // A null pointer would bind SQL NULL, not an empty block.
        if (size == 0)
            sqlite3_bind_zeroblob(m_stmt, index, 0);
        else
            sqlite3_bind_blob(m_stmt, index, data, static_cast<int>(size), SQLITE_TRANSIENT);
    }
    int Step() { return sqlite3_step(m_stmt); }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

bool Execute(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The store file's flock, held by each call for its whole statement. A flock
// belongs to our own open file description, so no other descriptor of the file
// (a file dialog peeking at it, a folder copy) can drop it by closing, as it
// drops every POSIX record lock of the process; that is why the programs do
// not rely on SQLite's own locks (see docs/registry.md).
class StoreLock {
public:
    explicit StoreLock(int fd)
        : m_fd(fd)
    {
        const auto limit = std::chrono::steady_clock::now() + kBusyTimeout;
        auto rest = std::chrono::milliseconds(1);
        while (flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= limit) {
                m_fd = -1;
                return;
            }
            std::this_thread::sleep_for(rest);
            rest = std::min(rest * 2, std::chrono::milliseconds(20));
        }
    }
    ~StoreLock()
    {
        if (m_fd >= 0)
            flock(m_fd, LOCK_UN);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    bool Held() const { return m_fd >= 0; }

private:
    int m_fd;
};

// The process's one connection. It is reopened when the store's path changes
// and after a fork, since an SQLite connection must not cross into a child.
class Store {
public:
    // Runs use(statement, db) with the statement of sql, under the store's locks.
    template <typename Use> long With(const char* sql, Use use)
    {
        std::lock_guard lock(m_mutex);
        sqlite3* db = Connection();
        if (db == nullptr)
            return kRegistryIoFailed;
        StoreLock storeLock(m_lockFd);
        sqlite3_stmt* stmt = storeLock.Held() ? Prepared(db, sql) : nullptr;
        if (stmt == nullptr)
            return kRegistryIoFailed;
        // Reset (ending a read's transaction) before the store lock is let go.
        Statement statement(stmt);
        return use(statement, db);
    }

private:
    sqlite3* Connection()
    {
        std::string path = RegistryStorePath();
        if (m_db != nullptr && m_pid == getpid() && path == m_path)
            return m_db;
        if (m_pid == getpid()) {
            for (auto& [sql, stmt] : m_prepared)
                sqlite3_finalize(stmt);
            sqlite3_close_v2(m_db);
            if (m_lockFd >= 0)
                close(m_lockFd);
        }
        // A connection inherited through fork is abandoned, never closed: closing
        // it here could release locks that belong to the parent. So is the lock's
        // descriptor, whose open file description (and flock) the parent shares.
        m_prepared.clear();
        m_db = nullptr;
        m_lockFd = -1;
        m_pid = getpid();
        m_path = path;
        MakeParentFolders(path);
        m_lockFd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_lockFd < 0)
            return nullptr;
        StoreLock storeLock(m_lockFd);
        sqlite3* db = nullptr;
        if (!storeLock.Held()
            || sqlite3_open_v2(path.c_str(), &db,
                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr)
                != SQLITE_OK) {
            sqlite3_close_v2(db);
            return nullptr;
        }
        // SQLite's own locks only keep outside tools (the sqlite3 shell) in step;
        // a tool holding one is waited for.
        sqlite3_busy_timeout(db, static_cast<int>(std::chrono::milliseconds(kBusyTimeout).count()));
        // A rollback journal needs no shared memory, whose locks are POSIX ones
        // again; a store left in WAL mode by an earlier version is turned back here.
        if (!Execute(db, "PRAGMA journal_mode=DELETE") || !Execute(db, "PRAGMA synchronous=NORMAL")
            || !Execute(db, kSchema)) {
            sqlite3_close_v2(db);
            return nullptr;
        }
        m_db = db;
        return m_db;
    }

    // Statements are kept per connection, keyed by their (static) text.
    sqlite3_stmt* Prepared(sqlite3* db, const char* sql)
    {
        sqlite3_stmt*& stmt = m_prepared[sql];
        if (stmt == nullptr)
            sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        return stmt;
    }

    std::mutex m_mutex;
    std::unordered_map<const char*, sqlite3_stmt*> m_prepared;
    sqlite3* m_db = nullptr;
    int m_lockFd = -1;
    pid_t m_pid = 0;
    std::string m_path;
};

Store& TheStore()
{
    static Store* store = new Store; // never destroyed: other statics may write settings at exit
    return *store;
}

// Runs a delete: not found when it took nothing.
long DeletedOrNot(Statement& statement, sqlite3* db)
{
    if (statement.Step() != SQLITE_DONE)
        return kRegistryIoFailed;
    return sqlite3_changes(db) == 0 ? kRegistryNotFound : kRegistrySuccess;
}

} // namespace

long ReadRegistryValue(RegistryHive hive, std::string_view key, std::string_view name, RegistryValue& value)
{
    return TheStore().With(kSelectValue, [&](Statement& statement, sqlite3*) {
        statement.Bind(1, static_cast<std::int64_t>(hive));
        statement.Bind(2, Fold(TrimKey(key)));
        statement.Bind(3, Fold(name));
        int rc = statement.Step();
        if (rc == SQLITE_DONE)
            return kRegistryNotFound;
        if (rc != SQLITE_ROW)
            return kRegistryIoFailed;
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement.Get(), 1));
        int size = sqlite3_column_bytes(statement.Get(), 1);
        value.type = static_cast<RegistryType>(sqlite3_column_int64(statement.Get(), 0));
        value.data.assign(bytes, bytes + (bytes != nullptr ? size : 0));
        return kRegistrySuccess;
    });
}

long WriteRegistryValue(RegistryHive hive, std::string_view key, std::string_view name, RegistryType type,
    const void* data, std::size_t size)
{
    if (data == nullptr && size != 0)
        return kRegistryInvalidParameter;
    return TheStore().With(kUpsertValue, [&](Statement& statement, sqlite3*) {
        std::string_view trimmed = TrimKey(key);
        statement.Bind(1, static_cast<std::int64_t>(hive));
        statement.Bind(2, Fold(trimmed));
        statement.Bind(3, Fold(name));
        statement.Bind(4, trimmed);
        statement.Bind(5, name);
        statement.Bind(6, static_cast<std::int64_t>(type));
        statement.BindBlob(7, data, size);
        return statement.Step() == SQLITE_DONE ? kRegistrySuccess : kRegistryIoFailed;
    });
}

long DeleteRegistryValue(RegistryHive hive, std::string_view key, std::string_view name)
{
    return TheStore().With(kDeleteValue, [&](Statement& statement, sqlite3* db) {
        statement.Bind(1, static_cast<std::int64_t>(hive));
        statement.Bind(2, Fold(TrimKey(key)));
        statement.Bind(3, Fold(name));
        return DeletedOrNot(statement, db);
    });
}

long DeleteRegistryKey(RegistryHive hive, std::string_view key)
{
    std::string folded = Fold(TrimKey(key));
    // The root of a hive is not a key that can be deleted.
    if (folded.empty())
        return kRegistryInvalidParameter;
    return TheStore().With(kDeleteKey, [&](Statement& statement, sqlite3* db) {
        statement.Bind(1, static_cast<std::int64_t>(hive));
        statement.Bind(2, folded);
        return DeletedOrNot(statement, db);
    });
}

} // namespace platform
