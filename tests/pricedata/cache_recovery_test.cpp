// The cache and its backup survive whatever a kill cuts short: a save, or
// another program's save on the same folder.
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "foundation/atomic_file.h"
#include "platform/clock.h"
#include "pricedata/price_cache.h"
#include "tests/pricedata/price_folder_fixture.h"
#include "tests/support/child_process.h"

namespace fs = std::filesystem;
using testsupport::ChildProcess;

namespace {

constexpr std::time_t kFirstRun = 1710500000;

// The names of the files in a folder that are temporary files of saves.
std::vector<std::string> TemporaryFiles(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (IsAtomicFileTemporaryName(entry.path().filename().string()))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class CacheRecoveryTest : public PriceFolderTest {
protected:
    void SetUp() override
    {
        // Each change a minute after the one before, so that run folders and
        // deletions keep their order.
        platform::SetFixedNow(m_now);
        PriceFolderTest::SetUp();
        // OLD: last priced in January, long before the latest days of data.
        m_dir.Write("update/pt/OLD.csv", "Date,Open,High,Low,Close,Volume\n2024-01-03,1,1,1,1,100\n");
        ASSERT_GT(UpdateShareDataFromLocalDataFiles(nullptr), 0);
    }
    void TearDown() override
    {
        platform::SetFixedNow(std::nullopt);
        PriceFolderTest::TearDown();
    }
    void Restart()
    {
        DeletePriceDataList();
        InitializePriceData(nullptr);
    }
    std::time_t m_now = kFirstRun;
};

} // namespace

// A save a kill cut short leaves its temporary file; the next start clears it,
// but never the file of a save that another program is making on the folder.
TEST_F(CacheRecoveryTest, AStartRemovesTheTemporaryFilesOfKilledSavesOnly)
{
    const auto startASave = [this](const ChildProcess::Channel& channel) {
        AtomicFile file(Path("kvprices.cache"));
        std::FILE* out = file.Open("wb");
        if (out == nullptr || std::fputs("half a cache", out) < 0 || std::fflush(out) != 0)
            return 1;
        channel.Signal();
        channel.AwaitParent();
        return 0;
    };
    ChildProcess killed(startASave);
    ASSERT_TRUE(killed.AwaitSignal());
    killed.Kill();
    EXPECT_EQ(killed.Wait(), -1);
    const std::vector<std::string> leftover = TemporaryFiles(m_dir.Path());
    ASSERT_EQ(leftover.size(), 1u);
    ChildProcess saving(startASave);
    ASSERT_TRUE(saving.AwaitSignal());
    std::vector<std::string> running;
    for (const std::string& name : TemporaryFiles(m_dir.Path()))
        if (name != leftover[0])
            running.push_back(name);
    ASSERT_EQ(running.size(), 1u);
    // Both as a save of an earlier run would be: not written to for a while.
    for (const std::string& name : { leftover[0], running[0] })
        fs::last_write_time(Path(name), fs::last_write_time(Path(name)) - std::chrono::minutes(1));

    const std::vector<std::string> database = Contents(List());
    Restart();
    EXPECT_EQ(TemporaryFiles(m_dir.Path()), running);
    EXPECT_EQ(Contents(List()), database);
    saving.Tell();
    EXPECT_EQ(saving.Wait(), 0);
}

// A save never takes the backup's name away, not even for a moment: the old
// backup is replaced by a rename. Watched from here while another process
// saves again and again, and is killed in the middle of its saves.
TEST_F(CacheRecoveryTest, ABackupIsThereAtEveryMomentOfASave)
{
    ASSERT_EQ(FilePriceDataListCache(0, 0), 0); // a backup from now on
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, m_dir.Path().c_str(), IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO), 0);
    ChildProcess saver([](const ChildProcess::Channel& channel) {
        for (int i = 1; i <= 500; ++i) {
            if (FilePriceDataListCache(0, 0) != 0)
                return 1;
            if (i == 20)
                channel.Signal();
        }
        channel.AwaitParent();
        return 0;
    });
    ASSERT_TRUE(saver.AwaitSignal());
    saver.Kill();
    saver.Wait();

    std::vector<std::string> gone;
    int backupsReplaced = 0;
    bool overflow = false;
    alignas(inotify_event) char buffer[1 << 16];
    for (ssize_t got; (got = read(watch, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            const std::string name = event->len > 0 ? event->name : "";
            overflow = overflow || (event->mask & IN_Q_OVERFLOW) != 0;
            if ((event->mask & (IN_DELETE | IN_MOVED_FROM)) != 0 && !IsAtomicFileTemporaryName(name))
                gone.push_back(name);
            backupsReplaced += (event->mask & IN_MOVED_TO) != 0 && name == "kvprices.cache.bak";
            at += sizeof(inotify_event) + event->len;
        }
    close(watch);
    ASSERT_FALSE(overflow);
    EXPECT_EQ(gone, std::vector<std::string> {}) << "names that were missing for a while";
    EXPECT_GE(backupsReplaced, 20);
    CPriceDataList backup;
    EXPECT_EQ(price_cache::Read(Path("kvprices.cache.bak"), &backup), price_cache::ReadResult::Ok);
    EXPECT_EQ(Contents(backup), Contents(List()));
}
