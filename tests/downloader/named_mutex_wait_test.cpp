/*
 * Exercises waiting for a named mutex that another handle already holds. The wait ends untaken at
 * its time limit or when its callback says so, and events queued for the application are handled
 * meanwhile. Both tests open the same name more than once, so one handle plays the holder and
 * another the waiter.
 */
#include "downloader/named_mutex_wait.h"

#include <gtest/gtest.h>

#include <wx/app.h>

#include "tests/downloader/local_wx.h"

namespace {

TEST(NamedMutexWait, WindowKeepsWorkingWhileKelvaneHoldsTheData)
{
    LocalWx wx;
    ASSERT_TRUE(wxTheApp);
    auto kelvane = platform::NamedMutex::Create("DataCacheMutex");
    ASSERT_TRUE(kelvane && kelvane->Acquire(std::chrono::milliseconds(0)));

    int handled = 0;
    wxTheApp->CallAfter([&handled] { ++handled; });
    NamedMutexHandle mutex = platform::NamedMutex::Create("DataCacheMutex");
    EXPECT_FALSE(WaitForNamedMutex(mutex, 300));
    EXPECT_EQ(handled, 1);

    kelvane->Release();
    {
        // The lock gets a handle of its own, so kelvane is refused below while this block lasts.
        CNamedMutexLock lock(platform::NamedMutex::Create("DataCacheMutex"), 300);
        EXPECT_TRUE(lock.Obtained());
        EXPECT_FALSE(kelvane->Acquire(std::chrono::milliseconds(0)));
    }
    // Released on leaving the block.
    EXPECT_TRUE(kelvane->Acquire(std::chrono::milliseconds(0)));
    CloseNamedMutex(mutex);
}

TEST(NamedMutexWait, GivingUpEndsTheWaitUntaken)
{
    auto kelvane = platform::NamedMutex::Create("DataCacheMutex");
    ASSERT_TRUE(kelvane && kelvane->Acquire(std::chrono::milliseconds(0)));
    NamedMutexHandle mutex = platform::NamedMutex::Create("DataCacheMutex");
    int asked = 0;
    // Far longer than the test takes: only giving up ends it early.
    EXPECT_FALSE(WaitForNamedMutex(mutex, 20000, [&asked] { return ++asked == 3; }));
    // The callback answers true on its third call and must not be asked again after that.
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(mutex->IsAcquired());
}

} // namespace
