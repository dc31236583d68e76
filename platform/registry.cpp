#include "platform/registry.h"

#include "platform/registry_store_file.h"
#include "platform/store_repair.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>

namespace platform {
namespace {

// Long enough for a program to wait out another's burst of settings writes.
constexpr auto kBusyTimeout = std::chrono::seconds(10);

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

// Whether the file open at fd still lies at path: another program may have
// set it aside as damaged, and the store is then the file now at path.
bool StillAt(int fd, const std::string& path)
{
    struct stat open, named;
    return fstat(fd, &open) == 0 && stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev
        && open.st_ino == named.st_ino;
}

// SQLite's answer to a pragma that answers with one number; 0 when it fails.
std::int64_t PragmaNumber(sqlite3* db, const char* sql)
{
    sqlite3_stmt* pragma = nullptr;
    std::int64_t number = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &pragma, nullptr) == SQLITE_OK && sqlite3_step(pragma) == SQLITE_ROW)
        number = sqlite3_column_int64(pragma, 0);
    sqlite3_finalize(pragma);
    return number;
}

// Damage that no call would meet is looked for once a connection, before
// anything is written to the store: SQLite's quick check of its structure
// (which first plays back any journal a writer left), and its length. SQLite
// writes whole pages, so a store that ends within a page was cut short by
// something else (a full disk, a copy cut short); SQLite would read the
// missing end as zeros, so that the values there read as never set, or a
// value as ending in zeros, which no check of the structure can tell. Both
// are cheap at a store's size.
int CheckedSound(sqlite3* db, int fd)
{
    sqlite3_stmt* check = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr);
    if (code == SQLITE_OK && (code = sqlite3_step(check)) == SQLITE_ROW) {
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        code = verdict != nullptr && std::strcmp(verdict, "ok") == 0 ? SQLITE_OK : SQLITE_CORRUPT;
    }
    sqlite3_finalize(check);
    if (code != SQLITE_OK)
        return code;
    struct stat file;
    const std::int64_t pageSize = PragmaNumber(db, "PRAGMA page_size");
    if (fstat(fd, &file) == 0 && pageSize > 0 && file.st_size % pageSize != 0)
        return SQLITE_CORRUPT;
    return SQLITE_OK;
}

// Why changes to the store would be lost, as the system tells: a file the
// user may only read, or a folder where SQLite cannot make the journal of a
// write. Empty when it sees nothing in the way.
std::string WriteRefusal(const std::string& path)
{
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return std::strerror(errno);
    if (faccessat(AT_FDCWD, StoreFolder(path).c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return std::string("its folder: ") + std::strerror(errno);
    return {};
}

// The troubles waiting for the program to take them, and who is told of them.
class Troubles {
public:
    void Add(RegistryStoreTrouble trouble)
    {
        {
            std::lock_guard lock(m_mutex);
            m_waiting.push_back(std::move(trouble));
        }
        m_untold = true;
    }
    std::vector<RegistryStoreTrouble> Take()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_waiting, {});
    }
    void SetListener(RegistryTroubleListener listener)
    {
        m_listener = listener;
        TellListener();
    }
    // Cheap when nothing is new: every call of the store ends here.
    void TellListener()
    {
        RegistryTroubleListener listener = m_listener;
        if (listener != nullptr && m_untold.exchange(false))
            listener();
    }

private:
    std::mutex m_mutex;
    std::vector<RegistryStoreTrouble> m_waiting;
    std::atomic<bool> m_untold { false };
    std::atomic<RegistryTroubleListener> m_listener { nullptr };
};

Troubles& TheTroubles()
{
    static Troubles* troubles = new Troubles; // never destroyed, as the store
    return *troubles;
}

// The process's one connection. It is reopened when the store's path changes,
// when another program has put a new store in place of a damaged one, and
// after a fork, since an SQLite connection must not cross into a child.
class Store {
public:
    // Runs use(statement, db) with the statement of sql, under the store's locks.
    template <typename Use> long With(const char* sql, Use use)
    {
        long result;
        {
            std::lock_guard lock(m_mutex);
            result = WithStore(sql, use);
        }
        TheTroubles().TellListener();
        return result;
    }

private:
    template <typename Use> long WithStore(const char* sql, Use use)
    {
        for (bool repaired = false;; repaired = true) {
            std::unique_ptr<StoreLock> storeLock = LockStore();
            if (!storeLock)
                return kRegistryIoFailed;
            long result = kRegistryIoFailed;
            int code = SQLITE_OK;
            bool writes = false;
            if (sqlite3_stmt* stmt = Prepared(sql)) {
                writes = sqlite3_stmt_readonly(stmt) == 0;
                // Reset (ending a read's transaction) before the store lock is let go.
                Statement statement(stmt);
                result = use(statement, m_db);
                code = sqlite3_errcode(m_db);
            } else {
                code = sqlite3_errcode(m_db);
            }
            if (result != kRegistryIoFailed || repaired || !IsStoreDamage(code)) {
                if (writes)
                    Wrote(result, code);
                return result;
            }
            // Found damaged on the way: set aside, and the call tried again on the new store.
            Disconnect();
            const bool done = Repair(code);
            storeLock.reset();
            CloseLockFile();
            if (!done)
                return result;
        }
    }

    // The store's lock, taken on the file that is the store now, with a
    // connection to it; null when the store cannot be had.
    std::unique_ptr<StoreLock> LockStore()
    {
        for (int tries = 0; tries < 3; ++tries) {
            if (!Connected() && !Connect())
                return nullptr;
            auto storeLock = std::make_unique<StoreLock>(m_lockFd);
            if (!storeLock->Held())
                return nullptr;
            if (StillAt(m_lockFd, m_path))
                return storeLock;
            storeLock.reset();
            Disconnect();
            CloseLockFile();
        }
        return nullptr;
    }

    bool Connected() const { return m_db != nullptr && m_pid == getpid() && m_path == RegistryStorePath(); }

    bool Connect()
    {
        if (m_pid == getpid()) {
            Disconnect();
            CloseLockFile();
        }
        // A connection inherited through fork is abandoned, never closed: closing
        // it here could release locks that belong to the parent. So is the lock's
        // descriptor, whose open file description (and flock) the parent shares.
        m_prepared.clear();
        m_db = nullptr;
        m_lockFd = -1;
        m_pid = getpid();
        m_path = RegistryStorePath();
        MakeParentFolders(m_path);
        for (int tries = 0; tries < 3; ++tries) {
            if (const int error = OpenLockFile(); m_lockFd < 0) {
                Unusable(std::strerror(error));
                return false;
            }
            const Opening opening = OpenLocked();
            if (opening == Opening::Done) {
                m_unusableTold.clear();
                if (std::string refusal = WriteRefusal(m_path); !refusal.empty())
                    Unwritable(refusal);
                return true;
            }
            CloseLockFile();
            if (opening == Opening::Failed)
                return false;
        }
        return false;
    }

    // The descriptor the store's lock is taken on, made with the store when
    // missing. A store the user may read but not write is opened to read, so
    // that its settings still read. The error met when there is none.
    int OpenLockFile()
    {
        m_lockFd = open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_lockFd >= 0)
            return 0;
        const int error = errno;
        if (error == EACCES || error == EPERM || error == EROFS)
            m_lockFd = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        return error;
    }

    enum class Opening { Done, TryAgain, Failed };

    // Under the store's lock: the connection, or a damaged store set aside for the next try.
    Opening OpenLocked()
    {
        StoreLock storeLock(m_lockFd);
        // Busy: this call fails, as any call that finds the store busy.
        if (!storeLock.Held())
            return Opening::Failed;
        if (!StillAt(m_lockFd, m_path))
            return Opening::TryAgain;
        const int code = Open();
        if (code == SQLITE_OK)
            return Opening::Done;
        if (IsStoreDamage(code))
            return Repair(code) ? Opening::TryAgain : Opening::Failed;
        if ((code & 0xFF) != SQLITE_BUSY && (code & 0xFF) != SQLITE_LOCKED)
            Unusable(sqlite3_errstr(code));
        return Opening::Failed;
    }

    // Opens the connection on the store, under its lock; SQLite's result.
    int Open()
    {
        sqlite3* db = nullptr;
        int code = sqlite3_open_v2(
            m_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
        if (code == SQLITE_OK) {
            // SQLite's own locks only keep outside tools (the sqlite3 shell) in step;
            // a tool holding one is waited for.
            sqlite3_busy_timeout(db, static_cast<int>(std::chrono::milliseconds(kBusyTimeout).count()));
            // A rollback journal needs no shared memory, whose locks are POSIX ones
            // again; a store left in WAL mode by an earlier version is turned back here.
            code = sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
            if (code == SQLITE_OK)
                code = CheckedSound(db, m_lockFd);
            for (const char* sql : { "PRAGMA synchronous=NORMAL", kRegistryTableSchema })
                if (code == SQLITE_OK)
                    code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        }
        if (code != SQLITE_OK) {
            sqlite3_close_v2(db);
            return code;
        }
        m_db = db;
        return SQLITE_OK;
    }

    // Under the store's lock, with no connection open: the damaged store is set
    // aside and a new one made, which the next connection opens.
    bool Repair(int code)
    {
        StoreRepair repair = RepairDamagedStore(m_path);
        if (!repair.done) {
            Unusable(std::string(sqlite3_errstr(code)) + ", and " + repair.failure);
            return false;
        }
        RegistryStoreTrouble trouble;
        trouble.kind = RegistryStoreTrouble::Kind::SetAside;
        trouble.storePath = m_path;
        trouble.keptPath = repair.keptPath;
        trouble.carriedOver = repair.carriedOver;
        trouble.reason = sqlite3_errstr(code);
        TheTroubles().Add(std::move(trouble));
        return true;
    }

    // Said once for as long as no write goes through; a write refused while
    // another program holds the store is no trouble of the store's, and damage
    // has been said as such. A delete that finds nothing may go through
    // without writing, so only one that changed the store counts.
    void Wrote(long result, int code)
    {
        if (result == kRegistrySuccess) {
            m_unwritableTold.clear();
            return;
        }
        const int primary = code & 0xFF;
        if (result != kRegistryIoFailed || primary == SQLITE_BUSY || primary == SQLITE_LOCKED
            || IsStoreDamage(code))
            return;
        std::string reason = WriteRefusal(m_path);
        if (reason.empty())
            reason = sqlite3_errstr(code);
        Unwritable(reason);
    }

    void Unusable(const std::string& reason) { Tell(RegistryStoreTrouble::Kind::Unusable, reason); }
    void Unwritable(const std::string& reason) { Tell(RegistryStoreTrouble::Kind::Unwritable, reason); }

    // Said once for as long as it lasts: an unusable store until it could be
    // opened, one that loses its writes until a write goes through.
    void Tell(RegistryStoreTrouble::Kind kind, const std::string& reason)
    {
        std::string& told = kind == RegistryStoreTrouble::Kind::Unusable ? m_unusableTold : m_unwritableTold;
        if (told == m_path)
            return;
        told = m_path;
        RegistryStoreTrouble trouble;
        trouble.kind = kind;
        trouble.storePath = m_path;
        trouble.reason = reason;
        TheTroubles().Add(std::move(trouble));
    }

    void Disconnect()
    {
        for (auto& [sql, stmt] : m_prepared)
            sqlite3_finalize(stmt);
        m_prepared.clear();
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }

    // Only once its lock is let go: a closed descriptor's number may be reused at once.
    void CloseLockFile()
    {
        if (m_lockFd >= 0)
            close(m_lockFd);
        m_lockFd = -1;
    }

    // Statements are kept per connection, keyed by their (static) text.
    sqlite3_stmt* Prepared(const char* sql)
    {
        sqlite3_stmt*& stmt = m_prepared[sql];
        if (stmt == nullptr)
            sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        return stmt;
    }

    std::mutex m_mutex;
    std::unordered_map<const char*, sqlite3_stmt*> m_prepared;
    sqlite3* m_db = nullptr;
    int m_lockFd = -1;
    pid_t m_pid = 0;
    std::string m_path;
    std::string m_unusableTold; // the store last said to be unusable
    std::string m_unwritableTold; // the store last said to lose its changes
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

std::vector<RegistryStoreTrouble> TakeRegistryStoreTroubles()
{
    return TheTroubles().Take();
}

void SetRegistryTroubleListener(RegistryTroubleListener listener)
{
    TheTroubles().SetListener(listener);
}

} // namespace platform
