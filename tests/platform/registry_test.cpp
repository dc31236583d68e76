/*
 * Checks the registry calls against a real SQLite store: values written under a hive, key and name
 * are read back through the same calls, from this process, its threads and forked processes.
 * WriteText and ReadText carry most of the checks by turning values into plain strings, with
 * "<missing>" for a failed read. The store is found through the KELVANE_REGISTRY variable, which
 * must be set for the tests that look at its files. Several tests use the same key, Software\T,
 * and some expect its value to be absent at first, so each test needs a store that starts empty.
 */
#include "platform/registry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/scoped_env.h"
#include "tests/support/sqlite_shell_read.h"
#include "tests/support/temp_dir.h"

using namespace platform;

namespace {

constexpr RegistryHive kUser = RegistryHive::CurrentUser;
constexpr RegistryHive kMachine = RegistryHive::LocalMachine;

// The length leaves out the string's terminating NUL, so ReadText gives back an equal string.
long WriteText(RegistryHive hive, std::string_view key, std::string_view name, const std::string& text)
{
    return WriteRegistryValue(hive, key, name, RegistryType::Text, text.data(), text.size());
}

// The stored bytes as text, or "<missing>".
std::string ReadText(RegistryHive hive, std::string_view key, std::string_view name)
{
    RegistryValue value;
    // Every failure reads as "<missing>", not just an absent value; a test that cares which error
    // it was must call ReadRegistryValue itself.
    if (ReadRegistryValue(hive, key, name, value) != kRegistrySuccess)
        return "<missing>";
    return std::string(value.data.begin(), value.data.end());
}

} // namespace

TEST(Registry, EachTypeRoundTripsWithItsBytes)
{
    const std::int32_t number = -123456;
    const float real = 2.5f;
    const std::uint8_t block[] = { 0, 1, 0xFF, 0, 7 };
    // Text counts 8 bytes: the seven characters of C:/data and the NUL written after them, so a
    // trailing NUL must be stored too. Block has zeros inside, which would cut it short if it were
    // handled as a C string. Empty pairs a null pointer with length 0, which is accepted; only a
    // null pointer with a length is refused.
    struct Case {
        const char* name;
        RegistryType type;
        const void* data;
        std::size_t size;
    } cases[] = {
        { "Text", RegistryType::Text, "C:/data\0", 8 },
        { "Number", RegistryType::Int32, &number, sizeof number },
        { "Real", RegistryType::Float, &real, sizeof real },
        { "Block", RegistryType::Binary, block, sizeof block },
        { "Empty", RegistryType::Binary, nullptr, 0 },
    };
    // All values are written before the first is read, so one that overwrote another of the same
    // key would show.
    for (const Case& c : cases)
        ASSERT_EQ(
            WriteRegistryValue(kUser, "Software\\Test", c.name, c.type, c.data, c.size), kRegistrySuccess);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegistryValue value;
        ASSERT_EQ(ReadRegistryValue(kUser, "Software\\Test", c.name, value), kRegistrySuccess);
        EXPECT_EQ(value.type, c.type);
        const auto* bytes = static_cast<const std::uint8_t*>(c.data);
        // For Empty this is a null pointer plus 0, which C++ allows and which gives an empty
        // range.
        EXPECT_EQ(value.data, std::vector<std::uint8_t>(bytes, bytes + c.size));
    }
}

TEST(Registry, KeysAndNamesMatchWithoutRegardToCase)
{
    ASSERT_EQ(
        WriteText(kUser, "Software\\Marrowgate\\Kelvane", "MainDataDirectory", "one"), kRegistrySuccess);
    EXPECT_EQ(ReadText(kUser, "SOFTWARE\\marrowgate\\KELVANE", "maindatadirectory"), "one");
    // A backslash before or after the key does not make it another key.
    EXPECT_EQ(ReadText(kUser, "\\Software\\Marrowgate\\Kelvane\\", "MainDataDirectory"), "one");
    // Letters above ASCII fold too.
    ASSERT_EQ(WriteText(kUser, "Software\\\xC9t\xC9", "\x8A", "accented"), kRegistrySuccess);
    // In Windows-1252 C9 and E9 are the two cases of one letter, 0x20 apart as in ASCII, but 8A
    // and 9A are only 0x10 apart. A fold that just adds 0x20 would pass on the key and fail on the
    // name.
    EXPECT_EQ(ReadText(kUser, "software\\\xE9t\xE9", "\x9A"), "accented");

    // A write under another spelling replaces the value rather than adding one.
    ASSERT_EQ(
        WriteText(kUser, "software\\marrowgate\\kelvane", "MAINDATADIRECTORY", "two"), kRegistrySuccess);
    EXPECT_EQ(ReadText(kUser, "Software\\Marrowgate\\Kelvane", "MainDataDirectory"), "two");
}

TEST(Registry, HivesAreSeparate)
{
    ASSERT_EQ(WriteText(kUser, "Software\\Shared", "Version", "user"), kRegistrySuccess);
    // Read before the machine hive has the value, so that falling back to the user's would show.
    EXPECT_EQ(ReadText(kMachine, "Software\\Shared", "Version"), "<missing>");
    ASSERT_EQ(WriteText(kMachine, "Software\\Shared", "Version", "machine"), kRegistrySuccess);
    EXPECT_EQ(ReadText(kUser, "Software\\Shared", "Version"), "user");
    EXPECT_EQ(ReadText(kMachine, "Software\\Shared", "Version"), "machine");
}

TEST(Registry, FailedReadLeavesTheValueAlone)
{
    ASSERT_EQ(WriteText(kUser, "Software\\Present", "Name", "x"), kRegistrySuccess);
    // Starts with a type and bytes that no write here stored, so any change by a failed read is
    // noticed.
    RegistryValue value { RegistryType::Int32, { 9, 9 } };
    // First a key that exists without the name, then a key that does not exist: both give the same
    // error.
    EXPECT_EQ(ReadRegistryValue(kUser, "Software\\Present", "Other", value), kRegistryNotFound);
    EXPECT_EQ(ReadRegistryValue(kUser, "Software\\Absent", "Name", value), kRegistryNotFound);
    EXPECT_EQ(value.type, RegistryType::Int32);
    EXPECT_EQ(value.data, (std::vector<std::uint8_t> { 9, 9 }));
}

TEST(Registry, RewriteReplacesTypeAndBytes)
{
    const std::int32_t number = 5;
    ASSERT_EQ(WriteText(kUser, "Software\\T", "V", "a long text"), kRegistrySuccess);
    ASSERT_EQ(
        WriteRegistryValue(kUser, "Software\\T", "V", RegistryType::Int32, &number, 4), kRegistrySuccess);
    RegistryValue value;
    ASSERT_EQ(ReadRegistryValue(kUser, "Software\\T", "V", value), kRegistrySuccess);
    EXPECT_EQ(value.type, RegistryType::Int32);
    // The old text had 11 bytes; a rewrite that kept its tail would leave more than 4.
    EXPECT_EQ(value.data.size(), 4u);
}

TEST(Registry, WriteRefusesNullBytesWithALength)
{
    EXPECT_EQ(WriteRegistryValue(kUser, "Software\\T", "V", RegistryType::Binary, nullptr, 3),
        kRegistryInvalidParameter);
    // The refusal must come before anything is stored, so not even an empty value is left.
    EXPECT_EQ(ReadText(kUser, "Software\\T", "V"), "<missing>");
}

TEST(Registry, DeletingAKeyTakesItsSubkeysButNotItsNeighbours)
{
    // AB shares the prefix but lacks the separator. The character ] comes right after the
    // backslash in ASCII (5D after 5C), so Software\A] is the first key past the subkeys of
    // Software\A: a range delete that included its upper end would take it.
    for (const char* key :
        { "Software\\A", "Software\\A\\B", "Software\\A\\B\\C", "Software\\AB", "Software\\A]" })
        ASSERT_EQ(WriteText(kUser, key, "V", key), kRegistrySuccess);
    ASSERT_EQ(WriteText(kMachine, "Software\\A", "V", "machine"), kRegistrySuccess);

    EXPECT_EQ(DeleteRegistryKey(kUser, "software\\a"), kRegistrySuccess);
    EXPECT_EQ(ReadText(kUser, "Software\\A", "V"), "<missing>");
    EXPECT_EQ(ReadText(kUser, "Software\\A\\B\\C", "V"), "<missing>");
    EXPECT_EQ(ReadText(kUser, "Software\\AB", "V"), "Software\\AB");
    EXPECT_EQ(ReadText(kUser, "Software\\A]", "V"), "Software\\A]");
    EXPECT_EQ(ReadText(kMachine, "Software\\A", "V"), "machine");

    EXPECT_EQ(DeleteRegistryKey(kUser, "Software\\A"), kRegistryNotFound);
    // A lone backslash names no key. It is refused rather than taken as the root, which would
    // empty the hive; the next read shows that a key is still there.
    EXPECT_EQ(DeleteRegistryKey(kUser, "\\"), kRegistryInvalidParameter);
    EXPECT_EQ(ReadText(kUser, "Software\\AB", "V"), "Software\\AB");
}

TEST(Registry, DeletingAValueLeavesTheOthers)
{
    ASSERT_EQ(WriteText(kUser, "Software\\K", "One", "1"), kRegistrySuccess);
    ASSERT_EQ(WriteText(kUser, "Software\\K", "Two", "2"), kRegistrySuccess);
    EXPECT_EQ(DeleteRegistryValue(kUser, "Software\\K", "ONE"), kRegistrySuccess);
    EXPECT_EQ(DeleteRegistryValue(kUser, "Software\\K", "One"), kRegistryNotFound);
    EXPECT_EQ(ReadText(kUser, "Software\\K", "One"), "<missing>");
    EXPECT_EQ(ReadText(kUser, "Software\\K", "Two"), "2");
}

TEST(Registry, StoreDefaultsToTheConfigFolder)
{
    // Declared outside the block so that the folder is still there when the variables are put
    // back.
    testsupport::TempDir config;
    long written;
    // The results are kept and checked after the block, when the environment is the tests' own
    // again.
    bool created;
    {
        testsupport::ScopedEnv unnamed("KELVANE_REGISTRY", nullptr);
        testsupport::ScopedEnv configHome("XDG_CONFIG_HOME", config.Path().c_str());
        written = WriteText(kUser, "Software\\T", "V", "here");
        created = std::filesystem::exists(config.Path() / "marrowgate" / "registry.sqlite");
    }

    EXPECT_EQ(written, kRegistrySuccess);
    EXPECT_TRUE(created);
    // The value went to the default store, not the one the tests name.
    EXPECT_EQ(ReadText(kUser, "Software\\T", "V"), "<missing>");
}

// Two processes write at once; every write of both must survive, and a write
// made in one process is seen by the next read of another.
TEST(Registry, ConcurrentWritersFromTwoProcessesLoseNothing)
{
    constexpr int kWrites = 300;
    // The parent's connection is open before the fork, as in a running program.
    ASSERT_EQ(WriteText(kUser, "Software\\Shared", "Opened", "yes"), kRegistrySuccess);

    // Both children wait at a gate so that their writes overlap.
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
        children[child] = fork();
        ASSERT_GE(children[child], 0);
        if (children[child] == 0) {
            // Each child must close its own write end, or its read would wait for ever on a pipe
            // it holds open itself.
            close(gate[1]);
            char ignored;
            // No byte is ever sent: read returns 0 once every write end is closed, which lets both
            // children go at the same moment.
            if (read(gate[0], &ignored, 1) != 0)
                _exit(2);
            int failures = 0;
            for (int i = 0; i < kWrites; ++i) {
                // The numbers run from 0 to 299 for one child and from 100000 to 100299 for the
                // other, so a value also tells who wrote it.
                std::int32_t number = child * 100000 + i;
                std::string name = "P" + std::to_string(child) + "_" + std::to_string(i);
                failures
                    += WriteRegistryValue(kUser, "Software\\Shared", name, RegistryType::Int32, &number, 4)
                    != kRegistrySuccess;
                // A value both write: the last one wins, whole.
                failures
                    += WriteText(kUser, "Software\\Shared", "Both", std::string(100 + child, 'a' + child))
                    != kRegistrySuccess;
            }
            // Ends the child without the exit handlers and buffered output it inherited, and keeps
            // it from running on into the parent's checks.
            _exit(failures == 0 ? 0 : 1);
        }
    }
    close(gate[0]);
    close(gate[1]); // opens the gate
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The exit code means something only after a normal exit: 1 is a failed write, 2 a gate
        // that did not open as expected.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    for (int child = 0; child < 2; ++child)
        for (int i = 0; i < kWrites; ++i) {
            RegistryValue value;
            // Written with a capital P and read with a small one, so the folding is checked on
            // these rows too.
            std::string name = "p" + std::to_string(child) + "_" + std::to_string(i);
            ASSERT_EQ(ReadRegistryValue(kUser, "software\\shared", name, value), kRegistrySuccess) << name;
            std::int32_t number = 0;
            std::memcpy(&number, value.data.data(), 4);
            EXPECT_EQ(number, child * 100000 + i);
        }
    std::string both = ReadText(kUser, "Software\\Shared", "Both");
    // The two texts differ in letter and in length (100 and 101), so a mix of both writes matches
    // neither.
    EXPECT_TRUE(both == std::string(100, 'a') || both == std::string(101, 'b')) << both;
}

TEST(Registry, ThreadsOfOneProcessShareTheStoreSafely)
{
    constexpr int kWrites = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kWrites; ++i) {
                std::string name = "T" + std::to_string(t) + "_" + std::to_string(i);
                WriteText(kUser, "Software\\Threads", name, name);
                // Read only to have reads run among the writes; T0_0 may not be stored yet, so the
                // result is not looked at.
                ReadText(kUser, "Software\\Threads", "T0_0");
            }
        });
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < kWrites; ++i) {
            // The threads ignore what their writes return; a lost write shows here, where all 800
            // values are read back.
            std::string name = "T" + std::to_string(t) + "_" + std::to_string(i);
            EXPECT_EQ(ReadText(kUser, "Software\\Threads", name), name);
        }
}

namespace {

// Opens and closes each file of the store, as a file dialog or a folder copy in
// the program does; closing any descriptor of a file drops all of the process's
// POSIX record locks on it.
void PeekAtStoreFiles()
{
    const std::string store = std::getenv("KELVANE_REGISTRY");
    for (const char* suffix : { "", "-journal", "-wal", "-shm" }) {
        // Side files that do not exist at the moment fail to open and are passed over.
        int fd = open((store + suffix).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0)
            close(fd);
    }
}

// A process that finds the text stored under name when told to look, reading
// as the sqlite3 shell does.
std::unique_ptr<testsupport::ChildProcess> SqliteReader(const std::string& name, const std::string& text)
{
    return std::make_unique<testsupport::ChildProcess>(
        [name, text](const testsupport::ChildProcess::Channel& parent) {
            // The child opens nothing until told, so it reads the store as it is after the
            // parent's write.
            parent.AwaitParent();
            return testsupport::ReadStoreAsSqliteShell(std::getenv("KELVANE_REGISTRY"), name) == text ? 0 : 1;
        });
}

// A process of ours that finds the text stored under name, when told to look.
std::unique_ptr<testsupport::ChildProcess> Reader(const std::string& name, const std::string& text)
{
    return std::make_unique<testsupport::ChildProcess>(
        [name, text](const testsupport::ChildProcess::Channel& parent) {
            parent.AwaitParent();
            return ReadText(kUser, "Software\\Shared", name) == text ? 0 : 1;
        });
}

} // namespace

// Another process's connection must never take the store from under this
// one, whatever else this process opened: every later write stays in the file.
TEST(Registry, WritesSurviveThisProcessOpeningAndClosingTheStoreFiles)
{
    // Forked before this process opens the store.
    auto second = SqliteReader("First", "one");
    auto third = Reader("Second", "two");
    ASSERT_EQ(WriteText(kUser, "Software\\Shared", "First", "one"), kRegistrySuccess);
    // Drops whatever record locks this process holds on the store. In WAL mode, a connection that
    // sees no other's locks takes itself for the last one when it closes, and removes the log.
    PeekAtStoreFiles();
    second->Tell();
    EXPECT_EQ(second->Wait(), 0);
    // Written after another process has opened and closed the store. If that had removed a file
    // this connection still writes to, the write would succeed here, yet the third process would
    // not find it.
    ASSERT_EQ(WriteText(kUser, "Software\\Shared", "Second", "two"), kRegistrySuccess);
    third->Tell();
    EXPECT_EQ(third->Wait(), 0);
    EXPECT_EQ(ReadText(kUser, "Software\\Shared", "First"), "one");
}

// A store an earlier version left in WAL mode, killed with writes still in
// its log, keeps every value.
TEST(Registry, StoreLeftInWalModeKeepsItsValues)
{
    const std::string store = std::getenv("KELVANE_REGISTRY");
    testsupport::ChildProcess killed([store](const testsupport::ChildProcess::Channel&) {
        sqlite3* db = nullptr;
        if (sqlite3_open(store.c_str(), &db) != SQLITE_OK)
            return 1;
        // The folded columns hold the lower-case spelling that lookups go by, and hive 0 must be
        // the number of CurrentUser for the read below to find the row.
        int rc = sqlite3_exec(db,
            "PRAGMA journal_mode=WAL;"
            "CREATE TABLE registry_values(hive INTEGER NOT NULL, key_fold TEXT NOT NULL,"
            " name_fold TEXT NOT NULL, key TEXT NOT NULL, name TEXT NOT NULL, type INTEGER NOT NULL,"
            " data BLOB NOT NULL, PRIMARY KEY (hive, key_fold, name_fold)) WITHOUT ROWID;"
            "INSERT INTO registry_values VALUES (0, 'software\\old', 'v', 'Software\\Old', 'V', 1, 'kept')",
            nullptr, nullptr, nullptr);
        _exit(rc == SQLITE_OK ? 0 : 2); // never closed, as when killed
    });
    ASSERT_EQ(killed.Wait(), 0);
    // Makes sure the log really holds something; with an empty one the reads below would prove
    // nothing about it.
    ASSERT_GT(std::filesystem::file_size(store + "-wal"), 0u);

    EXPECT_EQ(ReadText(kUser, "software\\OLD", "v"), "kept");
    ASSERT_EQ(WriteText(kUser, "Software\\Old", "W", "new"), kRegistrySuccess);
    EXPECT_EQ(ReadText(kUser, "Software\\Old", "W"), "new");
    // With the log gone and both values readable, the store no longer depends on WAL mode.
    EXPECT_FALSE(std::filesystem::exists(store + "-wal"));
}
