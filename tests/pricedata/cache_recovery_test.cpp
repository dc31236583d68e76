// A cache that is damaged or lost comes back as the database was, whatever a
// kill cut short: a save, a creation, or the start that recovered it.
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "foundation/atomic_file.h"
#include "platform/clock.h"
#include "pricedata/price_cache.h"
#include "pricedata/run_place.h"
#include "tests/pricedata/price_folder_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/eventually.h"

namespace fs = std::filesystem;
using testsupport::ChildProcess;

namespace {

// The library's notices, as the main program's boxes would show them, and its
// notes, as its message window would.
class NoticesSeen : public PriceDataNotices {
public:
    NoticesSeen() { SetPriceDataNotices(this); }
    ~NoticesSeen() override { SetPriceDataNotices(nullptr); }
    void Notice(const char* text) override { texts.push_back(text); }
    void Note(const char* text) override { notes.push_back(text); }
    std::vector<std::string> texts;
    std::vector<std::string> notes;
};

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
    void NextMinute() { platform::SetFixedNow(m_now += 60); }
    void Restart()
    {
        DeletePriceDataList();
        InitializePriceData(nullptr);
    }
    void FlipAByteOf(const std::string& name)
    {
        std::string bytes = m_dir.Read(name);
        bytes[bytes.size() / 2] ^= 0x10;
        m_dir.Write(name, bytes);
    }
    // The run folders under the processed folder, oldest first.
    std::vector<fs::path> RunFolders() const
    {
        std::vector<fs::path> runs;
        for (const auto& entry : fs::directory_iterator(Path("processed")))
            if (entry.path().filename() != "rejected")
                runs.push_back(entry.path());
        std::sort(runs.begin(), runs.end());
        return runs;
    }
    std::string DayLog() const
    {
        std::ifstream in(GetDayLogFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::time_t m_now = 1710500000; // 15 March 2024
};

} // namespace

// The backup is the cache one change behind. A cache damaged after a change
// falls back to it, and it is brought up to the database as it was: the
// update files applied since are applied again from their kept copies, and
// the securities deleted since are deleted again.
TEST_F(CacheRecoveryTest, ADamagedCacheGivesBackTheDatabaseAsItWasAfterEachKindOfChange)
{
    m_dir.Write("closes/1240320.m", "NEW,5.00\nAAA,12.00\n");
    const struct {
        const char* what;
        std::function<void()> change;
        const char* told; // what the box says besides the damage
    } cases[] = {
        { "update from files",
            [this] {
                m_dir.Write("update/pt/1240313.m", "AAA,11.00\nNEW,4.00\n");
                ASSERT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), 1);
            },
            "and brought up to date with the price files applied after it, kept under" },
        { "delete", [] { ASSERT_TRUE(DeleteAllDataForCode("BBB", 0)); }, "loaded from its backup" },
        { "move aside", [] { ASSERT_EQ(RemoveNoLongerListedAndStore(0), 1); }, "loaded from its backup" },
        { "web fetches, written once at the end",
            [this] {
                m_dir.Write("fetched/one/1240314.m", "AAA,11.10\n");
                m_dir.Write("fetched/two/1240315.m", "AAA,11.20\nBBB,20.00\n");
                ASSERT_EQ(ApplyFetchedPriceFiles(Path("fetched/one").c_str()), 1);
                NextMinute();
                ASSERT_EQ(ApplyFetchedPriceFiles(Path("fetched/two").c_str()), 1);
                ASSERT_EQ(FilePriceDataListCache(0, 0), 0);
            },
            "(1 run)." },
        { "deleted, then listed again",
            [this] {
                ASSERT_TRUE(DeleteAllDataForCode("BBB", 0));
                NextMinute();
                m_dir.Write("update/pt/1240318.m", "BBB,21.00\n");
                ASSERT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), 1);
            },
            "(1 run)." },
        { "create from files",
            [this] { ASSERT_EQ(CreateDatabaseFromClosingPriceFiles(Path("closes").c_str(), 0), 1); },
            "rebuilt from the applied price files" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NextMinute();
        const std::vector<std::string> before = Contents(List());
        c.change();
        const std::vector<std::string> changed = Contents(List());
        ASSERT_NE(changed, before);

        FlipAByteOf("kvprices.cache");
        NoticesSeen notices;
        Restart();
        EXPECT_EQ(Contents(List()), changed);
        ASSERT_EQ(notices.texts.size(), 1u);
        EXPECT_NE(notices.texts[0].find("is damaged"), std::string::npos) << notices.texts[0];
        EXPECT_NE(notices.texts[0].find(c.told), std::string::npos) << notices.texts[0];
        Restart();
        EXPECT_EQ(Contents(List()), changed) << "the database recovered is the cache now";
    }
}

// An update whose files changed no price is still a run of the database: the
// cache names it, so that neither a backup brought up to date nor a rebuild
// applies its files after the later runs and puts back the prices they changed.
TEST_F(CacheRecoveryTest, ARunThatChangedNoPriceKeepsItsPlaceAmongTheRuns)
{
    const struct {
        const char* what;
        int day; // its latest price, the same again, then its close; the next day's close after
        std::function<void()> lose;
    } cases[] = {
        { "a damaged cache", 13, [this] { FlipAByteOf("kvprices.cache"); } },
        { "cache and backup lost", 19,
            [this] {
                fs::remove(Path("kvprices.cache"));
                fs::remove(Path("kvprices.cache.bak"));
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string day = "12403" + std::to_string(c.day);
        const std::string next = "12403" + std::to_string(c.day + 1);
        const struct {
            std::string file;
            const char* text;
            int counted;
        } runs[] = {
            { day + ".d", "AAA,0,11.40,0,0,900\n", 1 },
            { day + ".d", "AAA,0,11.40,0,0,900\n", 0 },
            { day + ".m", "AAA,11.50\n", 1 },
            { next + ".m", "AAA,11.70\n", 1 },
        };
        for (const auto& run : runs) {
            NextMinute();
            m_dir.Write("update/pt/" + run.file, run.text);
            ASSERT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), run.counted) << run.file;
        }
        const std::vector<std::string> database = Contents(List());
        ASSERT_DOUBLE_EQ(List().PriceInt("AAA", Day(c.day)), 11.50);
        c.lose();
        Restart();
        EXPECT_EQ(Contents(List()), database);
    }
}

// Only folders named as runs are runs: a folder of the user's own under
// processed/ is neither applied nor recorded as a run, by a backup brought up
// to date or by a rebuild, and it stays as it was.
TEST_F(CacheRecoveryTest, TheUsersOwnFoldersUnderProcessedAreNoRuns)
{
    const struct {
        const char* what;
        std::function<void()> lose;
    } cases[] = {
        { "a damaged cache", [this] { FlipAByteOf("kvprices.cache"); } },
        { "cache and backup lost",
            [this] {
                fs::remove(Path("kvprices.cache"));
                fs::remove(Path("kvprices.cache.bak"));
            } },
    };
    const std::string own = "Date,Open,High,Low,Close,Volume\n2024-03-08,1,1,1,111.11,1\n";
    for (const char* folder : { "my_folder", "r12-notes", "20240301", "20240301-120000.x" })
        m_dir.Write(std::string("processed/") + folder + "/AAA.csv", own);
    int cents = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NextMinute();
        m_dir.Write("update/pt/1240313.m", "AAA,11.0" + std::to_string(++cents) + "\n");
        ASSERT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), 1);
        const std::vector<std::string> database = Contents(List());
        c.lose();
        Restart();
        EXPECT_EQ(Contents(List()), database);
        EXPECT_DOUBLE_EQ(List().PriceInt("AAA", Day(8)), 10.80);
        CPriceDataList written;
        std::optional<price_cache::HeldRuns> runs;
        ASSERT_EQ(
            price_cache::Read(Path("kvprices.cache").string(), &written, &runs), price_cache::ReadResult::Ok);
        ASSERT_TRUE(runs.has_value());
        for (const std::string& run : *runs)
            EXPECT_TRUE(RunPlace::IsRunName(run)) << run;
        EXPECT_EQ(m_dir.Read("processed/my_folder/AAA.csv"), own);
    }
}

// A creation killed while it copies the files it read, in a real process:
// the run folder it leaves is set aside by a later rebuild, which takes the
// last creation that finished and the updates after it.
TEST_F(CacheRecoveryTest, ARebuildSetsAsideACreationAKillCutShort)
{
    NextMinute();
    m_dir.Write("closes/1240311.m", "AAA,11.00\nQQQ,3.25\n");
    m_dir.Write("closes/1240312.m", "AAA,11.50\n");
    ASSERT_EQ(CreateDatabaseFromClosingPriceFiles(Path("closes").c_str(), 0), 2);
    NextMinute();
    m_dir.Write("update/pt/1240313.m", "AAA,12.00\n");
    ASSERT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), 1);
    const std::vector<std::string> database = Contents(List());

    // Forty securities, the creation killed after its eleventh copy.
    for (int i = 0; i < 40; ++i)
        m_dir.Write("more/S" + std::to_string(i) + ".csv",
            "Date,Open,High,Low,Close,Volume\n2024-03-11,1,1,1,1,10\n2024-03-14,1,1,1,1.1,10\n");
    NextMinute();
    const std::vector<fs::path> runsBefore = RunFolders();
    ChildProcess program([this](const ChildProcess::Channel& channel) {
        struct Copies {
            const ChildProcess::Channel& channel;
            int ranges = 0;
            int made = 0;
        } copies { channel };
        // The second range the creation sets is that of its copies.
        SetLocalUpdateCallbackProgressNotifyFunction(
            [](void* context, int count, unsigned char step, const char*) {
                auto* c = static_cast<Copies*>(context);
                if (count < 0)
                    ++c->ranges;
                else if (step && c->ranges == 2 && ++c->made == 11) {
                    c->channel.Signal();
                    c->channel.AwaitParent();
                }
                return 0;
            },
            &copies);
        CreateDatabaseFromClosingPriceFiles(Path("more").c_str(), 0);
        return 0;
    });
    ASSERT_TRUE(program.AwaitSignal());
    program.Kill();
    EXPECT_EQ(program.Wait(), -1);

    const std::vector<fs::path> runs = RunFolders();
    ASSERT_EQ(runs.size(), runsBefore.size() + 1);
    const fs::path cut = runs.back();
    ASSERT_FALSE(fs::exists(cut / "kvcreated.txt"));
    const auto copied = [&cut] {
        return std::count_if(fs::directory_iterator(cut), fs::directory_iterator(),
            [](const fs::directory_entry& entry) { return entry.path().extension() == ".csv"; });
    };
    ASSERT_EQ(copied(), 11);
    // The cache is the database before the creation: it never finished. The
    // next start says so once, in the message window, and keeps the files.
    {
        NoticesSeen notices;
        Restart();
        EXPECT_EQ(Contents(List()), database);
        EXPECT_EQ(notices.texts, std::vector<std::string> {}) << "no box waits for an answer";
        ASSERT_EQ(notices.notes.size(), 1u);
        const std::string& note = notices.notes[0];
        EXPECT_NE(note.find("The database creation from " + Path("more").string() + " did not finish"),
            std::string::npos)
            << note;
        EXPECT_NE(note.find(cut.string()), std::string::npos) << note;
        EXPECT_NE(DayLog().find(note), std::string::npos) << DayLog();
        Restart();
        EXPECT_EQ(notices.notes.size(), 1u) << "told once";
    }

    m_dir.Write("kvprices.cache", "lost");
    m_dir.Write("kvprices.cache.bak", "lost too");
    fs::remove(GetDayLogFile());
    Restart();
    EXPECT_EQ(Contents(List()), database);
    EXPECT_NE(
        DayLog().find("The database creation in " + cut.string() + " did not finish"), std::string::npos)
        << DayLog();
    EXPECT_EQ(copied(), 11) << "set aside as it was";
}

// A backup brought up to date deletes again only what was deleted after the
// newest run it holds: a security deleted between two of its runs and listed
// again by the later one keeps the prices the backup has.
TEST_F(CacheRecoveryTest, ABackupKeepsASecurityListedAgainByARunItHolds)
{
    NextMinute();
    ASSERT_TRUE(DeleteAllDataForCode("BBB", 0));
    NextMinute();
    m_dir.Write("update/pt/1240313.m", "BBB,21.00\n");
    ASSERT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), 1);
    // The backup from now on holds the two runs; the cache holds a third.
    NextMinute();
    m_dir.Write("update/pt/1240314.m", "AAA,12.00\n");
    ASSERT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), 1);
    const std::vector<std::string> database = Contents(List());

    FlipAByteOf("kvprices.cache");
    Restart();
    EXPECT_EQ(Contents(List()), database);
    EXPECT_DOUBLE_EQ(List().PriceInt("BBB", Day(13)), 21.00);
}

// Cancel while the creation copies its files gives the creation up: the
// database stays, and no copies are left to be taken for a run.
TEST_F(CacheRecoveryTest, CancelWhileACreationCopiesItsFilesKeepsTheDatabase)
{
    const std::vector<std::string> database = Contents(List());
    const std::vector<fs::path> runs = RunFolders();
    m_dir.Write("closes/1240311.m", "AAA,11.00\nQQQ,3.25\n");
    m_dir.Write("closes/1240312.m", "AAA,11.50\n");
    NextMinute();
    int ranges = 0;
    SetLocalUpdateCallbackProgressNotifyFunction(
        [](void* context, int count, unsigned char, const char*) {
            int* seen = static_cast<int*>(context);
            *seen += count < 0;
            return *seen == 2 ? 1 : 0;
        },
        &ranges);
    EXPECT_EQ(CreateDatabaseFromClosingPriceFiles(Path("closes").c_str(), 0), 0);
    EXPECT_EQ(ranges, 2);
    EXPECT_EQ(Contents(List()), database);
    EXPECT_EQ(RunFolders(), runs);
    Restart();
    EXPECT_EQ(Contents(List()), database);
}

// The database recovered at a start is on disk before anybody is told of the
// damage, in a real process: a kill while its box waits for an answer costs
// no second recovery and loses nothing.
TEST_F(CacheRecoveryTest, TheRecoveredDatabaseIsWrittenBeforeTheBoxShows)
{
    NextMinute();
    m_dir.Write("update/pt/1240313.m", "AAA,11.00\n");
    ASSERT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), 1);
    const std::vector<std::string> database = Contents(List());
    for (bool backup : { true, false }) {
        SCOPED_TRACE(backup ? "from the backup" : "rebuilt");
        FlipAByteOf("kvprices.cache");
        if (!backup)
            fs::remove(Path("kvprices.cache.bak"));
        ChildProcess program([](const ChildProcess::Channel& channel) {
            struct Box : PriceDataNotices {
                explicit Box(const ChildProcess::Channel& c)
                    : channel(c)
                {
                }
                void Notice(const char*) override
                {
                    channel.Signal();
                    channel.AwaitParent();
                }
                void Note(const char*) override { }
                const ChildProcess::Channel& channel;
            } box { channel };
            SetPriceDataNotices(&box);
            DeletePriceDataList();
            InitializePriceData(nullptr);
            return 0;
        });
        ASSERT_TRUE(program.AwaitSignal());
        program.Kill();
        EXPECT_EQ(program.Wait(), -1);

        CPriceDataList onDisk;
        ASSERT_EQ(price_cache::Read(Path("kvprices.cache"), &onDisk), price_cache::ReadResult::Ok);
        EXPECT_EQ(Contents(onDisk), database);
    }
}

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

// An update makes the run folder for its files, writes the database that
// names it, and only then moves the files there: a kill in the database's
// save leaves the folder empty, and the files wait for the next update, which
// makes a folder of its own (twenty kills left twenty). The next start
// removes those empty folders, and no folder of the user's under processed/.
TEST_F(CacheRecoveryTest, AStartRemovesTheEmptyRunFoldersOfUpdatesKilledInTheirSave)
{
    NextMinute();
    m_dir.Write("update/pt/1240313.m", "AAA,11.00\n");
    const std::vector<std::string> database = Contents(List());
    const std::vector<fs::path> runsBefore = RunFolders();
    // The save is held where it gives the old cache its second name: the
    // cache is a pipe there, whose opening waits for a writer that never comes.
    fs::rename(Path("kvprices.cache"), Path("kept cache"));
    ASSERT_EQ(mkfifo(Path("kvprices.cache").c_str(), 0600), 0);
    for (int kill = 0; kill < 3; ++kill) {
        SCOPED_TRACE(kill);
        const size_t runs = RunFolders().size();
        const std::vector<std::string> halves = TemporaryFiles(m_dir.Path());
        ChildProcess update(
            [](const ChildProcess::Channel&) { return UpdateShareDataFromLocalDataFiles(nullptr); });
        // Its run folder made and its save begun: the kill falls within the save.
        ASSERT_TRUE(testsupport::Eventually([&] {
            const std::vector<std::string> now = TemporaryFiles(m_dir.Path());
            return RunFolders().size() == runs + 1
                && std::any_of(now.begin(), now.end(), [&halves](const std::string& name) {
                       return std::find(halves.begin(), halves.end(), name) == halves.end();
                   });
        }));
        update.Kill();
        EXPECT_EQ(update.Wait(), -1);
    }
    fs::remove(Path("kvprices.cache"));
    fs::rename(Path("kept cache"), Path("kvprices.cache"));
    const std::vector<fs::path> runsAfterKills = RunFolders();
    ASSERT_EQ(runsAfterKills.size(), runsBefore.size() + 3);
    for (size_t i = runsBefore.size(); i < runsAfterKills.size(); ++i)
        EXPECT_TRUE(fs::is_empty(runsAfterKills[i])) << runsAfterKills[i];
    ASSERT_FALSE(TemporaryFiles(m_dir.Path()).empty()) << "the killed saves' halves";
    // The user's own empty folder.
    fs::create_directories(Path("processed/kept by me"));

    Restart();
    EXPECT_EQ(Contents(List()), database);
    std::vector<fs::path> expected = runsBefore;
    expected.push_back(Path("processed/kept by me"));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(RunFolders(), expected);
    EXPECT_EQ(TemporaryFiles(m_dir.Path()), std::vector<std::string> {});
    // The waiting file goes in with the next update, once.
    ASSERT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), 1);
    EXPECT_EQ(RunFolders().size(), expected.size() + 1);
    EXPECT_FALSE(fs::is_empty(RunFolders().back()));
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

namespace {

// A web update's fetches, each writing its files in a folder of its own in the
// web update folder and applying them, as the main program's fetches do.
class WebFetchesTest : public CacheRecoveryTest {
protected:
    // `applied`: false for a fetch that a kill ended after its files were written.
    void Fetch(const std::string& fetch, const std::map<std::string, std::string>& files, bool applied = true)
    {
        const std::string folder = std::string(GetWebUpdateDirectory()) + "/" + fetch;
        for (const auto& [name, text] : files)
            m_dir.Write("update/web/" + fetch + "/" + name, text);
        if (!applied)
            return;
        ASSERT_GT(ApplyFetchedPriceFiles(folder.c_str()), 0) << fetch;
        fs::remove_all(folder);
    }
    int WaitingPriceFiles() const
    {
        int files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(Path("update/web")))
            files += entry.is_regular_file();
        return files;
    }
};

} // namespace

// A kill during a web update loses none of the prices its fetches applied:
// their files wait in the web update folder until a cache holds them, and the
// next start applies them, once, in one run folder of their own, which a
// backup brought up to date later applies again.
TEST_F(WebFetchesTest, TheNextStartAppliesTheFetchesAKillCutShortInOneRun)
{
    NextMinute();
    const size_t runs = RunFolders().size();
    Fetch("fetch-1",
        { { "AAA.csv", "Date,Open,High,Low,Close,Volume\n2024-03-13,0,0,0,11.30,0\n" },
            { "nametable.csv", "AAA,Alpha Holdings\n" } });
    Fetch("fetch-2", { { "1240314.d", "AAA,0,11.35,0,0,900\n" } });
    Fetch(
        "fetch-3", { { "1240314.d", "NEWCO,0,4.20,0,0,100\n" }, { "nametable.csv", "NEWCO,New Company\n" } });
    Fetch("fetch-4", { { "1240314.d", "BBB,0,22.10,0,0,300\n" } }, false);
    EXPECT_EQ(RunFolders().size(), runs) << "no run before the cache holds it";
    const std::vector<std::string> cachedBefore = Contents(List());
    ASSERT_DOUBLE_EQ(List().PriceInt("NEWCO", Day(14)), 4.20);

    // Killed: the cache on disk is the one before the update.
    NoticesSeen notices;
    Restart();
    EXPECT_DOUBLE_EQ(List().PriceInt("AAA", Day(13)), 11.30);
    EXPECT_DOUBLE_EQ(List().PriceInt("AAA", Day(14)), 11.35);
    EXPECT_DOUBLE_EQ(List().PriceInt("NEWCO", Day(14)), 4.20);
    EXPECT_STREQ(List().Name("NEWCO"), "New Company");
    EXPECT_DOUBLE_EQ(List().PriceInt("BBB", Day(14)), 22.10) << "fetched, not yet applied when killed";
    ASSERT_EQ(notices.notes.size(), 1u);
    EXPECT_NE(notices.notes[0].find("Applied the prices a web update fetched before it was cut short"),
        std::string::npos);
    EXPECT_EQ(WaitingPriceFiles(), 0);
    ASSERT_EQ(RunFolders().size(), runs + 1);
    // One file a day, whatever the number of fetches.
    std::istringstream day(
        m_dir.Read(fs::relative(RunFolders().back() / "1240314.d", m_dir.Path()).string()));
    std::set<std::string> lines;
    for (std::string line; std::getline(day, line);)
        lines.insert(line);
    EXPECT_EQ(lines,
        (std::set<std::string> { "AAA,0,11.35,0,0,900", "BBB,0,22.10,0,0,300", "NEWCO,0,4.20,0,0,100" }));
    const std::vector<std::string> recovered = Contents(List());
    ASSERT_NE(recovered, cachedBefore);

    Restart();
    EXPECT_EQ(Contents(List()), recovered) << "written, and applied once";
    EXPECT_EQ(RunFolders().size(), runs + 1);
    FlipAByteOf("kvprices.cache");
    Restart();
    EXPECT_EQ(Contents(List()), recovered) << "the backup brought up to date with the fetches' run";
}

// The fetches applied before a cache write make one run, and those after it
// the next: a deletion between them keeps its place, so that a rebuild gives
// the database back as it was.
TEST_F(WebFetchesTest, EachWriteOfTheCacheMakesOneRunOfTheFetchesBeforeIt)
{
    NextMinute();
    const size_t runs = RunFolders().size();
    Fetch("fetch-1", { { "1240314.d", "AAA,0,11.35,0,0,900\n" } });
    Fetch("fetch-2", { { "1240314.d", "BBB,0,22.10,0,0,300\n" } });
    NextMinute();
    ASSERT_TRUE(DeleteAllDataForCode("BBB", 0));
    EXPECT_EQ(RunFolders().size(), runs + 1);
    EXPECT_EQ(WaitingPriceFiles(), 0);
    NextMinute();
    Fetch("fetch-3", { { "1240315.m", "AAA,11.50\n" } });
    ASSERT_EQ(FilePriceDataListCache(0, 0), 0);
    EXPECT_EQ(RunFolders().size(), runs + 2);
    EXPECT_EQ(WaitingPriceFiles(), 0);
    const std::vector<std::string> database = Contents(List());

    fs::remove(Path("kvprices.cache"));
    fs::remove(Path("kvprices.cache.bak"));
    Restart();
    EXPECT_EQ(Contents(List()), database);
}
