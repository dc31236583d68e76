#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "pricedata/price_cache.h"
#include "tests/pricedata/price_folder_fixture.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace

class PriceCacheTest : public PriceFolderTest {
protected:
    void SetUp() override
    {
        PriceFolderTest::SetUp();
        // The update writes the cache.
        UpdateShareDataFromLocalDataFiles(nullptr);
        m_expected = Contents(List());
        m_days = List().Size();
        ASSERT_FALSE(PriceDataModifiedSinceLastReadFromFile());
    }

    std::vector<std::string> m_expected;
    int m_days = 0;
};

TEST_F(PriceCacheTest, RoundTripsEverySecurityAndDay)
{
    EXPECT_FALSE(PriceDataModifiedSinceLastReadFromFile());
    int days = -1;
    EXPECT_EQ(InitializePriceData(&days), m_days);
    EXPECT_EQ(days, m_days);
    EXPECT_EQ(Contents(List()), m_expected);
    EXPECT_EQ(List().Days().size(), static_cast<size_t>(m_days));
    EXPECT_FALSE(PriceDataModifiedSinceLastReadFromFile());
    EXPECT_EQ(GetLocalFilesToDBUpdateErrorFlag(), 0);
}

TEST_F(PriceCacheTest, EachWriteKeepsTheCacheBeforeItAsBackup)
{
    EXPECT_FALSE(PriceDataListCacheBackupExists());
    // Each deletion writes the cache; the backup is always the cache one write back.
    std::vector<std::string> before = m_expected;
    for (const char* code : { "BBB", "CCC" }) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(DeleteAllDataForCode(code, 0));
        EXPECT_TRUE(PriceDataListCacheBackupExists());
        CPriceDataList backup;
        ASSERT_EQ(price_cache::Read(Path("kvprices.cache.bak"), &backup), price_cache::ReadResult::Ok);
        EXPECT_EQ(Contents(backup), before);
        before = Contents(List());
    }
    InitializePriceData(nullptr);
    EXPECT_EQ(Contents(List()), before);
}

TEST_F(PriceCacheTest, EveryTruncationIsDetected)
{
    const std::string bytes = ReadBytes(Path("kvprices.cache"));
    for (size_t size = 0; size < bytes.size(); ++size) {
        WriteBytes(Path("cut.cache"), bytes.substr(0, size));
        CPriceDataList list;
        ASSERT_EQ(price_cache::Read(Path("cut.cache"), &list), price_cache::ReadResult::Damaged) << size;
        ASSERT_EQ(list.NumberOfCompanies(), 0);
    }
    WriteBytes(Path("long.cache"), bytes + '\0');
    CPriceDataList list;
    EXPECT_EQ(price_cache::Read(Path("long.cache"), &list), price_cache::ReadResult::Damaged);
}

TEST_F(PriceCacheTest, EveryFlippedBitIsDetected)
{
    const std::string bytes = ReadBytes(Path("kvprices.cache"));
    for (size_t bit = 0; bit < bytes.size() * 8; ++bit) {
        std::string damaged = bytes;
        damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
        CPriceDataList list;
        ASSERT_NE(
            price_cache::ReadFromMemory(damaged.data(), damaged.size(), &list), price_cache::ReadResult::Ok)
            << "bit " << bit;
    }
}

TEST_F(PriceCacheTest, ADamagedCacheIsRebuiltFromTheAppliedFiles)
{
    const std::string sound = ReadBytes(Path("kvprices.cache"));
    std::string flipped = sound;
    flipped[flipped.size() / 2] ^= 0x10;
    for (const std::string& damaged : { flipped, sound.substr(0, sound.size() - 5) }) {
        WriteBytes(Path("kvprices.cache"), damaged);
        fs::remove(GetDayLogFile());
        EXPECT_EQ(InitializePriceData(nullptr), m_days);
        EXPECT_EQ(Contents(List()), m_expected);
        std::string log = ReadBytes(GetDayLogFile());
        EXPECT_NE(log.find("is damaged"), std::string::npos);
        EXPECT_NE(log.find("rebuilt from the applied price files"), std::string::npos);
    }
}

// A cache that fails to read is replaced at once by the database loaded in its
// place (a crash then costs no second rebuild), and never becomes the backup.
// The backup, one change behind, is brought up to the database as it was.
TEST_F(PriceCacheTest, ADamagedCacheIsReplacedAtOnceAndNeverBecomesTheBackup)
{
    ASSERT_TRUE(DeleteAllDataForCode("AAA", 0)); // the full database is now the backup
    const std::string cache = ReadBytes(Path("kvprices.cache"));
    const std::string backup = ReadBytes(Path("kvprices.cache.bak"));
    std::string flipped = cache;
    flipped[flipped.size() / 2] ^= 0x10;
    struct Case {
        const char* name;
        std::string damaged;
        bool keepBackup;
        const char* close; // of the update that follows, a change each time
    };
    // The rebuild first: the update of each case adds to the applied files,
    // which the backup lacks.
    for (const Case& c : { Case { "truncated, no backup", cache.substr(0, 100), false, "21.50" },
             Case { "truncated", cache.substr(0, 100), true, "21.60" },
             Case { "flipped bit", flipped, true, "21.70" } }) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> loaded = Contents(List());
        WriteBytes(Path("kvprices.cache"), c.damaged);
        if (c.keepBackup)
            WriteBytes(Path("kvprices.cache.bak"), backup);
        else
            fs::remove(Path("kvprices.cache.bak"));

        InitializePriceData(nullptr);
        ASSERT_EQ(Contents(List()), loaded);
        EXPECT_FALSE(PriceDataModifiedSinceLastReadFromFile());
        CPriceDataList onDisk;
        ASSERT_EQ(price_cache::Read(Path("kvprices.cache"), &onDisk), price_cache::ReadResult::Ok);
        EXPECT_EQ(Contents(onDisk), loaded);
        if (c.keepBackup) {
            EXPECT_TRUE(ReadBytes(Path("kvprices.cache.bak")) == backup);
        }

        // The next change rotates the sound cache into the backup.
        std::ofstream(Path("update/pt/1240313.m")) << "BBB," << c.close << "\n";
        ASSERT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), 1);
        CPriceDataList renewed;
        ASSERT_EQ(price_cache::Read(Path("kvprices.cache.bak"), &renewed), price_cache::ReadResult::Ok);
        EXPECT_EQ(Contents(renewed), loaded);
    }
}

TEST_F(PriceCacheTest, AMissingCacheIsRebuiltAndTheBackupServesFirst)
{
    ASSERT_TRUE(DeleteAllDataForCode("AAA", 0)); // the full database is now the backup
    const std::vector<std::string> withoutAaa(m_expected.begin() + 1, m_expected.end());
    fs::remove(Path("kvprices.cache"));
    // Without the applied files (the user cleared them away) only the backup
    // can give the database; the deletion after it is made again.
    fs::rename(Path("processed"), Path("processed.aside"));
    InitializePriceData(nullptr);
    EXPECT_EQ(Contents(List()), withoutAaa);
    CPriceDataList written;
    ASSERT_EQ(price_cache::Read(Path("kvprices.cache"), &written), price_cache::ReadResult::Ok);
    EXPECT_EQ(Contents(written), withoutAaa);
    fs::rename(Path("processed.aside"), Path("processed"));
    fs::remove(Path("kvprices.cache"));
    fs::remove(Path("kvprices.cache.bak"));
    // Rebuilt from the applied files, without the security deleted since.
    EXPECT_EQ(InitializePriceData(nullptr), 5);
    EXPECT_EQ(Contents(List()), std::vector<std::string>(m_expected.begin() + 1, m_expected.end()));
}

// A cache an earlier version wrote: two securities, one with every column and
// days enough for the checksum's long and short runs of words. A load must take
// it, and writing the same database must give the same bytes.
TEST(PriceCacheFormat, ReadsAndWritesTheFileEarlierVersionsWrote)
{
    const fs::path fixture
        = fs::path(std::getenv("KELVANE_TEST_DATA")) / "pricedata" / "cache" / "two_securities.cache";
    const std::string bytes = ReadBytes(fixture);
    CPriceDataList list;
    ASSERT_EQ(price_cache::Read(fixture.string(), &list), price_cache::ReadResult::Ok);
    ASSERT_EQ(list.NumberOfCompanies(), 2);
    const std::vector<std::string> rows = Contents(list);
    EXPECT_EQ(rows[0].substr(0, 40), "AAA|Alpha plc 9000:1000/1000/1000/1000/5");
    EXPECT_EQ(rows[1], "BB| 9002:0/0/0/250/0 9004:0/0/0/249/0 9006:0/0/0/248/0");
    EXPECT_EQ(list.Days().size(), 11u);

    testsupport::TempDir dir;
    ASSERT_TRUE(price_cache::Write(list, dir.File("again.cache")));
    EXPECT_TRUE(ReadBytes(dir.File("again.cache")) == bytes);
}
