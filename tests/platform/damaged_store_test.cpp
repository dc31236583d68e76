// A settings store that SQLite finds damaged, or cannot open at all: set aside
// once and replaced, or said once, never silently useless.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/registry_store_file.h"
#include "tests/support/child_process.h"
#include "tests/support/permission_overrides.h"
#include "tests/support/scoped_env.h"
#include "tests/support/sqlite_shell_read.h"
#include "tests/support/temp_dir.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "Software\\Marrowgate\\Kelvane";
constexpr int kValues = 300;

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ValueName(int i)
{
    return "Setting" + std::to_string(i);
}

long WriteNumber(const std::string& name, std::int32_t number)
{
    return WriteRegistryValue(
        RegistryHive::CurrentUser, kKey, name, RegistryType::Int32, &number, sizeof number);
}

// The number stored under name, or -1.
std::int32_t ReadNumber(const std::string& name)
{
    RegistryValue value;
    std::int32_t number = -1;
    if (ReadRegistryValue(RegistryHive::CurrentUser, kKey, name, value) == kRegistrySuccess
        && value.data.size() == sizeof number)
        std::memcpy(&number, value.data.data(), sizeof number);
    return number;
}

long WriteText(const std::string& name, const std::string& text)
{
    return WriteRegistryValue(
        RegistryHive::CurrentUser, kKey, name, RegistryType::Text, text.data(), text.size());
}

// The text stored under name, or "<missing>".
std::string ReadText(const std::string& name)
{
    RegistryValue value;
    if (ReadRegistryValue(RegistryHive::CurrentUser, kKey, name, value) != kRegistrySuccess)
        return "<missing>";
    return std::string(value.data.begin(), value.data.end());
}

// A text of its own for each value, of many lengths, found once in the store's bytes.
std::string ValueText(int i)
{
    return "<" + std::to_string(i) + ":" + std::string(static_cast<std::size_t>(i * 7 % 61), 'x') + ">";
}

// What a program without the superuser's overrides met in the store, in a
// process of its own: each line a check and its result.
std::string AsUser(const std::function<std::string()>& checks)
{
    testsupport::TempDir report;
    const std::string path = report.File("report");
    testsupport::ChildProcess program([&](const testsupport::ChildProcess::Channel&) {
        testsupport::WithoutPermissionOverrides user(testsupport::WithoutPermissionOverrides::Scope::Process);
        std::ofstream(path) << checks();
        return 0;
    });
    EXPECT_EQ(program.Wait(), 0);
    return FileBytes(path);
}

// The troubles as lines of a report.
std::string Said(const std::vector<RegistryStoreTrouble>& troubles)
{
    std::string said;
    for (const RegistryStoreTrouble& trouble : troubles) {
        const bool unwritable = trouble.kind == RegistryStoreTrouble::Kind::Unwritable;
        said += std::string(unwritable ? "unwritable" : "other") + " (" + trouble.reason + ")\n";
    }
    return said;
}

class DamagedStoreTest : public ::testing::Test {
protected:
    void SetUp() override { TakeRegistryStoreTroubles(); }

    // A sound store file of kValues numbers (Setting<i> = i), written by this
    // process and no longer open in it.
    std::string MakeStore(const std::string& name)
    {
        const std::string path = m_folder.File(name);
        {
            testsupport::ScopedEnv store("KELVANE_REGISTRY", path.c_str());
            for (int i = 0; i < kValues; ++i)
                EXPECT_EQ(WriteNumber(ValueName(i), i), kRegistrySuccess);
        }
        // A call on the test's own store closes this process's connection to it.
        ReadNumber(ValueName(0));
        return path;
    }

    testsupport::TempDir m_folder;
};

// A damaged store: what SQLite can read of it is carried over, the rest is
// back at its defaults, and the damaged file is kept as it was, once.
TEST_F(DamagedStoreTest, TheDamagedStoreIsKeptBesideAndASoundOneTakesItsPlace)
{
    const struct {
        const char* name;
        void (*damage)(const std::string& path);
        bool someCarried; // values read from the damaged file
    } cases[] = {
        { "cut short", [](const std::string& path) { fs::resize_file(path, 3000); }, false },
        { "not a database at all",
            [](const std::string& path) { std::ofstream(path, std::ios::trunc) << "garbage, not a store"; },
            false },
        { "one page of values lost",
            [](const std::string& path) {
                // Page 4 is a leaf of the values' tree, between others.
                std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
                file.seekp(3 * 4096);
                file << std::string(4096, '\0');
            },
            true },
        { "the end of its last page lost to zeros, which reads as values never set",
            [](const std::string& path) {
                std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
                file.seekp(static_cast<std::streamoff>(fs::file_size(path)) - 3000);
                file << std::string(3000, '\0');
            },
            true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TakeRegistryStoreTroubles();
        const std::string store = MakeStore(std::string("store-") + std::to_string(&c - cases) + ".sqlite");
        c.damage(store);
        const std::string damaged = FileBytes(store);

        testsupport::ScopedEnv named("KELVANE_REGISTRY", store.c_str());
        int readable = 0;
        for (int i = 0; i < kValues; ++i)
            readable += ReadNumber(ValueName(i)) == i ? 1 : 0;
        EXPECT_EQ(WriteNumber("Later", 7), kRegistrySuccess);
        EXPECT_EQ(ReadNumber("Later"), 7);

        const std::vector<RegistryStoreTrouble> troubles = TakeRegistryStoreTroubles();
        ASSERT_EQ(troubles.size(), 1u);
        EXPECT_EQ(troubles[0].kind, RegistryStoreTrouble::Kind::SetAside);
        EXPECT_EQ(troubles[0].storePath, store);
        EXPECT_EQ(troubles[0].carriedOver, static_cast<std::size_t>(readable));
        EXPECT_EQ(c.someCarried, readable > 0 && readable < kValues) << readable;
        ASSERT_EQ(testsupport::KeptDamagedStores(store), std::vector<std::string> { troubles[0].keptPath });
        EXPECT_EQ(FileBytes(troubles[0].keptPath), damaged);
        EXPECT_TRUE(IsRegistryStoreFile(troubles[0].keptPath));
        EXPECT_EQ(testsupport::StoreIntegrity(store), "ok");
    }
}

// A store cut short (a full disk, a copy cut short), at a page's edge, which
// SQLite refuses, or within a page, whose missing end SQLite would read as
// zeros so that the values there read as never set: set aside once, and every
// value whose bytes are left in it carried over, also those beyond the first
// page lost in the order of the keys.
TEST_F(DamagedStoreTest, AStoreCutShortAnywhereKeepsEveryValueLeftInIt)
{
    const std::string sound = m_folder.File("sound.sqlite");
    {
        testsupport::ScopedEnv store("KELVANE_REGISTRY", sound.c_str());
        // Scattered as the programs write their settings, so that the pages lie out of the keys' order.
        for (int i = 0; i < kValues; ++i)
            ASSERT_EQ(
                WriteText(ValueName(i * 7919 % kValues), ValueText(i * 7919 % kValues)), kRegistrySuccess);
    }
    ReadNumber(ValueName(0));
    const std::string bytes = FileBytes(sound);
    const std::size_t page
        = static_cast<unsigned char>(bytes[16]) << 8 | static_cast<unsigned char>(bytes[17]);
    const std::size_t pages = bytes.size() / page;
    ASSERT_GE(pages, 8u);
    // Where each value's bytes end: its text is the last of them.
    std::vector<std::size_t> ends;
    for (int i = 0; i < kValues; ++i) {
        const std::size_t at = bytes.find(ValueText(i));
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(bytes.rfind(ValueText(i)), at);
        ends.push_back(at + ValueText(i).size());
    }
    // Within a page, also a cut one byte short of the value that ends last on
    // it, which SQLite alone would read as ending in a zero.
    const auto shortOfLastOn = [&](std::size_t number) {
        std::size_t last = 0;
        for (std::size_t end : ends)
            if (end > (number - 1) * page && end <= number * page)
                last = std::max(last, end);
        return last - 1;
    };
    const std::size_t cuts[] = { page, 2 * page, 3 * page, pages / 2 * page, (pages - 1) * page, page + 2048,
        (pages - 1) * page + 100, shortOfLastOn(3), shortOfLastOn(pages / 2 + 1), shortOfLastOn(pages) };
    for (const std::size_t cut : cuts) {
        SCOPED_TRACE(cut);
        TakeRegistryStoreTroubles();
        const std::string store = m_folder.File("cut-" + std::to_string(cut) + ".sqlite");
        std::ofstream(store, std::ios::binary) << bytes.substr(0, cut);

        testsupport::ScopedEnv named("KELVANE_REGISTRY", store.c_str());
        std::size_t left = 0;
        for (int i = 0; i < kValues; ++i) {
            const bool isLeft = ends[static_cast<std::size_t>(i)] <= cut;
            left += isLeft ? 1 : 0;
            EXPECT_EQ(ReadText(ValueName(i)), isLeft ? ValueText(i) : "<missing>") << i;
        }
        EXPECT_EQ(WriteText("Later", "later"), kRegistrySuccess);

        const std::vector<RegistryStoreTrouble> troubles = TakeRegistryStoreTroubles();
        ASSERT_EQ(troubles.size(), 1u);
        EXPECT_EQ(troubles[0].kind, RegistryStoreTrouble::Kind::SetAside);
        EXPECT_EQ(troubles[0].carriedOver, left);
        ASSERT_EQ(testsupport::KeptDamagedStores(store), std::vector<std::string> { troubles[0].keptPath });
        EXPECT_EQ(FileBytes(troubles[0].keptPath), bytes.substr(0, cut));
        EXPECT_EQ(testsupport::StoreIntegrity(store), "ok");
    }
}

// Three programs starting together on a damaged store: one sets it aside, and
// all of them then keep their settings in the one new store.
TEST_F(DamagedStoreTest, ProgramsStartingTogetherSetTheDamagedStoreAsideOnce)
{
    // Cut short within its first page, which SQLite refuses, and within its
    // last, which only the check on opening finds.
    for (const std::uintmax_t lost : { std::uintmax_t(0), std::uintmax_t(4000) }) {
        SCOPED_TRACE(lost);
        const std::string store = MakeStore("shared-" + std::to_string(lost) + ".sqlite");
        fs::resize_file(store, lost == 0 ? 3000 : fs::file_size(store) - lost);
        testsupport::ScopedEnv named("KELVANE_REGISTRY", store.c_str());
        std::vector<std::unique_ptr<testsupport::ChildProcess>> programs;
        for (int program = 0; program < 3; ++program)
            programs.push_back(std::make_unique<testsupport::ChildProcess>(
                [program](const testsupport::ChildProcess::Channel& parent) {
                    parent.AwaitParent();
                    ReadNumber(ValueName(0));
                    const bool kept
                        = WriteNumber("Program" + std::to_string(program), program) == kRegistrySuccess;
                    // Exit code: the troubles this program met, or 9 for a lost setting.
                    return kept ? static_cast<int>(TakeRegistryStoreTroubles().size()) : 9;
                }));
        for (const auto& program : programs)
            program->Tell();
        int troubles = 0;
        for (const auto& program : programs)
            troubles += program->Wait();

        EXPECT_EQ(troubles, 1);
        EXPECT_EQ(testsupport::KeptDamagedStores(store).size(), 1u);
        for (int program = 0; program < 3; ++program)
            EXPECT_EQ(ReadNumber("Program" + std::to_string(program)), program);
        EXPECT_TRUE(TakeRegistryStoreTroubles().empty());
    }
}

// A program whose connection is open on the store when another sets it aside
// writes its next settings to the new store, not to the file set aside.
TEST_F(DamagedStoreTest, AProgramRunningWhileAnotherSetsTheStoreAsideWritesToTheNewOne)
{
    const std::string store = m_folder.File("running.sqlite");
    testsupport::ScopedEnv named("KELVANE_REGISTRY", store.c_str());
    ASSERT_EQ(WriteNumber("Before", 1), kRegistrySuccess);
    fs::resize_file(store, 3000);
    testsupport::ChildProcess other([](const testsupport::ChildProcess::Channel&) {
        return ReadNumber("Before") == -1 && TakeRegistryStoreTroubles().size() == 1 ? 0 : 1;
    });
    ASSERT_EQ(other.Wait(), 0);
    ASSERT_EQ(testsupport::KeptDamagedStores(store).size(), 1u);

    EXPECT_EQ(WriteNumber("After", 2), kRegistrySuccess);
    testsupport::ChildProcess reader(
        [](const testsupport::ChildProcess::Channel&) { return ReadNumber("After") == 2 ? 0 : 1; });
    EXPECT_EQ(reader.Wait(), 0);
    EXPECT_TRUE(TakeRegistryStoreTroubles().empty());
    EXPECT_EQ(testsupport::KeptDamagedStores(store).size(), 1u);
}

// A store another program holds locked, or one whose writer was killed half
// way through, is waited for, rolled back or folded back by SQLite: none is damage.
TEST_F(DamagedStoreTest, ABusyStoreOrOneLeftMidWriteIsNotSetAside)
{
    const struct {
        const char* name;
        // Run in a process of its own: an outside program's work on the store.
        int (*otherProgram)(const std::string& store, const testsupport::ChildProcess::Channel& parent);
        bool killed; // ended, as when killed, before the store is read
    } cases[] = {
        { "held locked a while",
            [](const std::string& store, const testsupport::ChildProcess::Channel& parent) {
                sqlite3* db = nullptr;
                if (sqlite3_open(store.c_str(), &db) != SQLITE_OK
                    || sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
                    return 1;
                parent.Signal();
                usleep(300'000);
                return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 1;
            },
            false },
        { "writer killed half way",
            [](const std::string& store, const testsupport::ChildProcess::Channel& parent) {
                sqlite3* db = nullptr;
                // A one-page cache spills the changed pages into the file before the commit.
                if (sqlite3_open(store.c_str(), &db) != SQLITE_OK
                    || sqlite3_exec(db,
                           "PRAGMA cache_size=1; BEGIN; UPDATE registry_values SET data = zeroblob(2000);",
                           nullptr, nullptr, nullptr)
                        != SQLITE_OK)
                    return 1;
                parent.Signal();
                _exit(0); // never committed, as when killed
            },
            true },
        { "left in WAL mode, its last writes only in the log",
            [](const std::string& store, const testsupport::ChildProcess::Channel& parent) {
                sqlite3* db = nullptr;
                if (sqlite3_open(store.c_str(), &db) != SQLITE_OK
                    || sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                           "INSERT INTO registry_values SELECT hive, key_fold || 'x', name_fold, key, name, "
                           "type,"
                           " zeroblob(500) FROM registry_values;",
                           nullptr, nullptr, nullptr)
                        != SQLITE_OK)
                    return 1;
                parent.Signal();
                _exit(0); // the log never folded back, as when killed
            },
            true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string store = MakeStore(std::string("busy-") + std::to_string(&c - cases) + ".sqlite");
        testsupport::ChildProcess other([&c, store](const testsupport::ChildProcess::Channel& parent) {
            return c.otherProgram(store, parent);
        });
        ASSERT_TRUE(other.AwaitSignal());
        const int killedEnded = c.killed ? other.Wait() : 0;
        testsupport::ScopedEnv named("KELVANE_REGISTRY", store.c_str());
        EXPECT_EQ(ReadNumber(ValueName(kValues - 1)), kValues - 1);
        EXPECT_EQ(c.killed ? killedEnded : other.Wait(), 0);
        EXPECT_EQ(ReadNumber(ValueName(0)), 0);
        EXPECT_TRUE(TakeRegistryStoreTroubles().empty());
        EXPECT_TRUE(testsupport::KeptDamagedStores(store).empty());
    }
}

// A store the user may not open: every call fails, so the settings read their
// defaults, and the program hears of it once, not at every call.
TEST_F(DamagedStoreTest, AStoreThatCannotBeOpenedIsReportedOnce)
{
    const std::string store = MakeStore("forbidden.sqlite");
    ASSERT_EQ(chmod(store.c_str(), 0), 0);
    testsupport::ChildProcess program([store](const testsupport::ChildProcess::Channel&) {
        testsupport::WithoutPermissionOverrides user(testsupport::WithoutPermissionOverrides::Scope::Process);
        testsupport::ScopedEnv named("KELVANE_REGISTRY", store.c_str());
        int failed = 0;
        for (int i = 0; i < 3; ++i)
            failed += ReadNumber(ValueName(i)) == -1 && WriteNumber("New", 1) == kRegistryIoFailed ? 1 : 0;
        const std::vector<RegistryStoreTrouble> troubles = TakeRegistryStoreTroubles();
        const bool saidOnce = troubles.size() == 1 && troubles[0].kind == RegistryStoreTrouble::Kind::Unusable
            && troubles[0].storePath == store && troubles[0].reason == "Permission denied";
        return failed == 3 && saidOnce ? 0 : 1;
    });
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_TRUE(testsupport::KeptDamagedStores(store).empty());
    ASSERT_EQ(chmod(store.c_str(), 0600), 0);
    testsupport::ScopedEnv named("KELVANE_REGISTRY", store.c_str());
    EXPECT_EQ(ReadNumber(ValueName(1)), 1);
}

// A store the user may read but not write: its settings read, and the program
// hears once, with the reason, that its changes are lost, as soon as it opens
// the store: the first change lost may be one saved as it ends.
TEST_F(DamagedStoreTest, AStoreThatCannotBeWrittenIsReportedOnceWithItsReason)
{
    const struct {
        const char* name;
        const char* lockedPath; // made read-only, under the test's folder
        const char* said;
    } cases[] = {
        { "in a read-only folder", "folder", "unwritable (its folder: Permission denied)\n" },
        { "a read-only file", "folder/store.sqlite", "unwritable (Permission denied)\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string store = MakeStore("folder/store.sqlite");
        const std::string locked = m_folder.File(c.lockedPath);
        ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
        const std::string report = AsUser([&] {
            testsupport::ScopedEnv named("KELVANE_REGISTRY", store.c_str());
            std::string met = "read " + std::to_string(ReadNumber(ValueName(7))) + "\n";
            met += Said(TakeRegistryStoreTroubles());
            for (int i = 0; i < 3; ++i)
                met += "write " + std::to_string(WriteNumber(ValueName(i), -5)) + "\n";
            met += Said(TakeRegistryStoreTroubles());
            return met + "read " + std::to_string(ReadNumber(ValueName(1)));
        });
        EXPECT_EQ(report, std::string("read 7\n") + c.said + "write 1016\nwrite 1016\nwrite 1016\nread 1");
        ASSERT_EQ(chmod(locked.c_str(), 0755), 0);
        testsupport::ScopedEnv named("KELVANE_REGISTRY", store.c_str());
        EXPECT_EQ(WriteNumber(ValueName(1), 11), kRegistrySuccess);
        EXPECT_TRUE(testsupport::KeptDamagedStores(store).empty());
        fs::remove_all(m_folder.File("folder"));
    }
}

// A store that stops taking writes while a program has it open (its folder
// made read-only, a disk full) is said at the first write it refuses, once
// until a write goes through again.
TEST_F(DamagedStoreTest, AStoreThatStopsTakingWritesIsReportedOnceUntilAWriteGoesThrough)
{
    const std::string store = MakeStore("folder/store.sqlite");
    const std::string folder = m_folder.File("folder");
    const std::string report = AsUser([&] {
        testsupport::ScopedEnv named("KELVANE_REGISTRY", store.c_str());
        std::string met = "read " + std::to_string(ReadNumber(ValueName(7))) + "\n";
        for (int spell = 0; spell < 2; ++spell) {
            chmod(folder.c_str(), 0555);
            for (int i = 0; i < 2; ++i)
                met += "write " + std::to_string(WriteNumber(ValueName(i), -5)) + "\n";
            met += Said(TakeRegistryStoreTroubles());
            chmod(folder.c_str(), 0755);
            met += "write " + std::to_string(WriteNumber(ValueName(1), 11)) + "\n";
        }
        return met + Said(TakeRegistryStoreTroubles());
    });
    const std::string spell = "write 1016\nwrite 1016\nunwritable (its folder: Permission denied)\nwrite 0\n";
    EXPECT_EQ(report, "read 7\n" + spell + spell);
}

} // namespace
