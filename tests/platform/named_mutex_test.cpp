#include "platform/named_mutex.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/eventually.h"

using namespace std::chrono_literals;
using platform::MutexScope;
using platform::NamedMutex;
using testsupport::ChildProcess;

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
    EXPECT_FALSE(mutex->Acquire(300ms, [&pumped] { ++pumped; }));
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 300ms);
    // It gave up at its limit, not at the owner's death: the bound is far above
    // the limit only so that a busy machine's slow scheduling never fails it.
    EXPECT_LT(waited, testsupport::kPatience);
    EXPECT_GE(pumped, 2) << "the pump runs again and again while it waits";
    EXPECT_FALSE(mutex->IsAcquired());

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
