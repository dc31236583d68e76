#include "platform/named_mutex.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/runtime_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/eventually.h"
#include "tests/support/temp_dir.h"

using namespace std::chrono_literals;
using platform::MutexScope;
using platform::NamedMutex;
using testsupport::ChildProcess;
namespace fs = std::filesystem;

TEST(NamedMutex, HeldByAnotherProcessExistsUntilItsHolderIsKilled)
{
    ChildProcess holder([](const ChildProcess::Channel& channel) {
        auto mutex = NamedMutex::Create("PulldockRunningMutex");
        if (!mutex)
            return 1;
        channel.Signal();
        pause();
        return 0;
    });
    ASSERT_TRUE(holder.AwaitSignal());
    EXPECT_TRUE(NamedMutex::Exists("PulldockRunningMutex"));
    EXPECT_FALSE(NamedMutex::Exists("DataCacheMutex"));

    holder.Kill();
    holder.Wait();
    EXPECT_FALSE(NamedMutex::Exists("PulldockRunningMutex"));
}

TEST(NamedMutex, AcquireTimesOutWhileAnotherProcessOwnsItAndSucceedsOnceTheOwnerDies)
{
    ChildProcess owner([](const ChildProcess::Channel& channel) {
        auto mutex = NamedMutex::Create("DataCacheMutex");
        if (!mutex || !mutex->Acquire(0ms))
            return 1;
        channel.Signal();
        pause();
        return 0;
    });
    ASSERT_TRUE(owner.AwaitSignal());
    // A handle open here must not stop the owner elsewhere, nor be taken.
    auto mutex = NamedMutex::Create("DataCacheMutex");
    ASSERT_NE(mutex, nullptr);

    int pumped = 0;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(mutex->Acquire(300ms, [&pumped] {
        ++pumped;
        return true;
    }));
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 300ms);
    // It gave up at its limit, not at the owner's death: the bound is far above
    // the limit only so that a busy machine's slow scheduling never fails it.
    EXPECT_LT(waited, testsupport::kPatience);
    EXPECT_GE(pumped, 2) << "the pump runs again and again while it waits";
    EXPECT_FALSE(mutex->IsAcquired());

    // Told to stop (its program is being ended), it gives up at the first no,
    // far before its limit. A wait that asked on after the no is let have the
    // mutex, so that it ends, taken, at once instead of at its limit.
    auto holder = NamedMutex::Create("KVStopAsked");
    auto waiter = NamedMutex::Create("KVStopAsked");
    ASSERT_TRUE(holder && waiter && holder->Acquire(0ms));
    int asked = 0;
    EXPECT_FALSE(waiter->Acquire(std::chrono::hours(1), [&] {
        if (++asked > 3)
            holder->Release();
        return asked < 3;
    }));
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(waiter->IsAcquired());

    owner.Kill();
    owner.Wait();
    EXPECT_TRUE(mutex->Acquire(2000ms));
    EXPECT_TRUE(mutex->IsAcquired());
}

TEST(NamedMutex, ReleaseOrClosingHandsTheMutexToTheNextWaiter)
{
    for (MutexScope scope : { MutexScope::User, MutexScope::Process }) {
        SCOPED_TRACE(scope == MutexScope::User ? "user" : "process");
        auto first = NamedMutex::Create("DataCacheMutex", scope);
        auto second = NamedMutex::Create("DataCacheMutex", scope);
        ASSERT_TRUE(first && second);
        EXPECT_TRUE(first->Acquire(0ms));
        EXPECT_FALSE(second->Acquire(50ms));
        first->Release();
        EXPECT_TRUE(second->Acquire(0ms));
        EXPECT_FALSE(first->Acquire(0ms));
        second.reset();
        EXPECT_TRUE(first->Acquire(0ms));
    }
}

TEST(NamedMutex, ProcessScopeCountsHandlesAndStaysInsideTheProcess)
{
    auto first = NamedMutex::Create("dlgShowingIndicatorMutex", MutexScope::Process);
    auto second = NamedMutex::Create("dlgShowingIndicatorMutex", MutexScope::Process);
    EXPECT_TRUE(NamedMutex::Exists("dlgShowingIndicatorMutex", MutexScope::Process));
    EXPECT_FALSE(NamedMutex::Exists("dlgShowingIndicatorMutex", MutexScope::User));

    first.reset();
    EXPECT_TRUE(NamedMutex::Exists("dlgShowingIndicatorMutex", MutexScope::Process));
    second.reset();
    EXPECT_FALSE(NamedMutex::Exists("dlgShowingIndicatorMutex", MutexScope::Process));
}

TEST(NamedMutex, UserScopeIsSeenBySeparateHandlesOfOneProcess)
{
    auto mutex = NamedMutex::Create("KVPMS42");
    ASSERT_NE(mutex, nullptr);
    EXPECT_TRUE(NamedMutex::Exists("KVPMS42"));
    mutex.reset();
    EXPECT_FALSE(NamedMutex::Exists("KVPMS42"));
}

TEST(NamedMutex, UnusableNamesAreRefused)
{
    for (const char* name : { "", "a/b", "..", "/tmp/x" }) {
        SCOPED_TRACE(name);
        for (MutexScope scope : { MutexScope::User, MutexScope::Process }) {
            EXPECT_EQ(NamedMutex::Create(name, scope), nullptr);
            EXPECT_FALSE(NamedMutex::Exists(name, scope));
        }
    }
}

TEST(NamedMutex, ProbesAtTheSameTimeDoNotMistakeEachOtherForAHolder)
{
    NamedMutex::Create("PulldockRunningMutex").reset(); // the lock file is there, nobody holds it
    std::atomic<int> seen { 0 };
    std::vector<std::thread> probes;
    for (int i = 0; i < 8; ++i)
        probes.emplace_back([&seen] {
            for (int j = 0; j < 300; ++j)
                seen += NamedMutex::Exists("PulldockRunningMutex") ? 1 : 0;
        });
    for (auto& probe : probes)
        probe.join();
    EXPECT_EQ(seen, 0);
}

// A folder's mutex is the folder's own: one holder for every spelling of the
// folder and for the programs of every login of the user (each with a runtime
// folder of its own), and no wait for another folder's.
TEST(FolderMutex, OneHolderPerFolderWhateverItsSpellingOrRuntimeFolder)
{
    testsupport::TempDir root;
    const fs::path folder = root.Path() / "data";
    const fs::path other = root.Path() / "other";
    const fs::path otherLogin = root.Path() / "runtime of another login";
    for (const fs::path& made : { folder, other, otherLogin })
        fs::create_directories(made);
    fs::create_directory_symlink(folder, root.Path() / "link");
    ChildProcess holder([&](const ChildProcess::Channel& channel) {
        setenv("XDG_RUNTIME_DIR", otherLogin.c_str(), 1);
        auto mutex = NamedMutex::CreateForFolder(folder.string(), "DataCacheMutex");
        if (!mutex || !mutex->Acquire(0ms))
            return 1;
        channel.Signal();
        pause();
        return 0;
    });
    ASSERT_TRUE(holder.AwaitSignal());

    for (const fs::path& spelling :
        { folder, fs::path(folder.string() + "/"), root.Path() / "link", other / ".." / "data" }) {
        SCOPED_TRACE(spelling);
        auto mutex = NamedMutex::CreateForFolder(spelling.string(), "DataCacheMutex");
        ASSERT_NE(mutex, nullptr);
        EXPECT_TRUE(mutex->TakenElsewhere());
        EXPECT_FALSE(mutex->Acquire(0ms));
    }
    // Another folder's mutex, and another mutex of the folder, are free.
    auto elsewhere = NamedMutex::CreateForFolder(other.string(), "DataCacheMutex");
    ASSERT_NE(elsewhere, nullptr);
    EXPECT_FALSE(elsewhere->TakenElsewhere());
    EXPECT_TRUE(elsewhere->Acquire(0ms));
    auto claim = NamedMutex::CreateForFolder(folder.string(), "KelvaneDataFolder");
    ASSERT_NE(claim, nullptr);
    EXPECT_TRUE(claim->Acquire(0ms));
    EXPECT_FALSE(claim->TakenElsewhere()) << "taken here, not elsewhere";

    holder.Kill();
    holder.Wait();
    auto after = NamedMutex::CreateForFolder((root.Path() / "link").string(), "DataCacheMutex");
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(after->TakenElsewhere());
    EXPECT_TRUE(after->Acquire(0ms));
}

// Where a folder cannot hold its locks (its lock folder is not its user's
// alone: anybody could hold or remove the locks), they lie in the runtime
// folder, named after the folder's real path: still one per folder for the
// programs of this login.
TEST(FolderMutex, AFolderThatCannotHoldItsLocksHasThemInTheRuntimeFolder)
{
    struct Case {
        const char* name;
        void (*plant)(const fs::path& locks, const fs::path& elsewhere);
    };
    const Case cases[] = {
        { "a link to a folder elsewhere",
            [](const fs::path& locks, const fs::path& elsewhere) {
                fs::create_directory_symlink(elsewhere, locks);
            } },
        { "open to others",
            [](const fs::path& locks, const fs::path&) {
                fs::create_directory(locks);
                fs::permissions(locks, fs::perms::owner_all | fs::perms::others_all);
            } },
        { "a plain file",
            [](const fs::path& locks, const fs::path&) { std::fclose(std::fopen(locks.c_str(), "w")); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir root;
        const fs::path folder = root.Path() / "data";
        const fs::path elsewhere = root.Path() / "elsewhere";
        fs::create_directories(folder);
        fs::create_directories(elsewhere);
        c.plant(folder / platform::kFolderLocksName, elsewhere);

        auto first = NamedMutex::CreateForFolder(folder.string(), "DataCacheMutex");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(
            first->CompanionPath(".endpoint").rfind(platform::RuntimeFolder() + "/DataCacheMutex-", 0), 0u)
            << first->CompanionPath(".endpoint");
        EXPECT_TRUE(fs::is_empty(elsewhere));
        ASSERT_TRUE(first->Acquire(0ms));
        auto second = NamedMutex::CreateForFolder(folder.string() + "/", "DataCacheMutex");
        ASSERT_NE(second, nullptr);
        EXPECT_FALSE(second->Acquire(0ms));
        auto another = NamedMutex::CreateForFolder(root.Path().string(), "DataCacheMutex");
        ASSERT_NE(another, nullptr);
        EXPECT_TRUE(another->Acquire(0ms));
    }
}

// Asking whether a mutex is taken tries to take it for a moment; a program
// that tries to take it at that moment must not fail for that (a main
// program starting while a downloader asks for the folder's main program
// would take the folder for another's and end).
TEST(FolderMutex, AskingWhetherItIsTakenNeverMakesATakerFail)
{
    testsupport::TempDir folder;
    auto taker = NamedMutex::CreateForFolder(folder.Path().string(), "KelvaneDataFolder");
    ASSERT_NE(taker, nullptr);
    std::atomic<bool> done { false };
    std::vector<std::thread> askers;
    for (int i = 0; i < 4; ++i)
        askers.emplace_back([&] {
            auto asker = NamedMutex::CreateForFolder(folder.Path().string(), "KelvaneDataFolder");
            while (asker && !done)
                asker->TakenElsewhere();
        });
    int failed = 0;
    for (int i = 0; i < 2000; ++i) {
        failed += taker->Acquire(0ms) ? 0 : 1;
        taker->Release();
    }
    done = true;
    for (auto& asker : askers)
        asker.join();
    EXPECT_EQ(failed, 0);
}
