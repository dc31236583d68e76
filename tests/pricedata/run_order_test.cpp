// A database rebuilt from the run folders under processed/ applies them, and
// the deletions between them, in the order they were made, whatever their
// names and the clock said.
#include <algorithm>
#include <filesystem>
#include <random>

#include "platform/clock.h"
#include "pricedata/price_cache.h"
#include "pricedata/run_place.h"
#include "tests/pricedata/price_folder_fixture.h"
#include "tests/support/scoped_env.h"

namespace fs = std::filesystem;

namespace {

constexpr std::time_t kNoonOfRuns = 1710504000; // Friday 15 March 2024, 12:00 UTC

// A data folder of its own (a case each), whose updates set AMH's close of
// Friday 15 March.
class RunOrderTest : public ::testing::Test {
protected:
    void SetUp() override { Open(); }
    void TearDown() override
    {
        platform::SetFixedNow(std::nullopt);
        DeletePriceDataList();
    }
    void Open()
    {
        m_dir = std::make_unique<testsupport::TempDir>();
        ASSERT_TRUE(SetDataDirectory(m_dir->Path().c_str()));
        InitializePriceData(nullptr);
    }
    void UpdateAt(std::time_t when, const std::string& lines)
    {
        platform::SetFixedNow(when);
        m_dir->Write("update/pt/1240315.m", lines);
        ASSERT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), 1);
    }
    // Cache and backup damaged: the next start has only the run folders.
    void RebuildFromRuns()
    {
        m_dir->Write("kvprices.cache", "damaged");
        m_dir->Write("kvprices.cache.bak", "damaged too");
        DeletePriceDataList();
        InitializePriceData(nullptr);
    }
    double Close(const char* code) const
    {
        const CPriceDataList* list = GetPriceDataList();
        return list != nullptr && list->CodeExists(code) ? list->PriceInt(code, weekday::FromYmd(2024, 3, 15))
                                                         : 0;
    }
    // A run folder as an earlier version named it, holding AMH's close.
    void WriteEarlierRun(const std::string& name, int close) const
    {
        m_dir->Write("processed/" + name + "/1240315.m", "AMH," + std::to_string(close) + ".00\n");
    }

    std::unique_ptr<testsupport::TempDir> m_dir;
};

std::string AmhAt(int close)
{
    return "AMH," + std::to_string(close) + ".00\n";
}

} // namespace

TEST_F(RunOrderTest, ARebuildAppliesTheRunsInTheOrderTheyWereMade)
{
    // London's rules, without the system's zone files: on Sunday 27 October
    // 2024 the clocks went back from 02:00 summer time to 01:00.
    testsupport::ScopedEnv zone("TZ", "GMT0BST,M3.5.0/1,M10.5.0");
    tzset();
    constexpr std::time_t kSummerHalfPastOne = 1729989000; // 00:30 UTC, 01:30 local
    const struct {
        const char* what;
        std::vector<std::time_t> moments; // one run each, AMH's close 201, 202 ...
    } cases[] = {
        { "thirteen runs in one second", std::vector<std::time_t>(13, kNoonOfRuns) },
        { "the clock set back an hour",
            { kNoonOfRuns, kNoonOfRuns + 60, kNoonOfRuns - 3600, kNoonOfRuns - 3540 } },
        { "the hour the clocks go back repeats",
            { kSummerHalfPastOne, kSummerHalfPastOne + 2400 } }, // 01:10 local
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        for (size_t i = 0; i < c.moments.size(); ++i)
            UpdateAt(c.moments[i], AmhAt(201 + static_cast<int>(i)));
        const double newest = 200.0 + c.moments.size();
        ASSERT_DOUBLE_EQ(Close("AMH"), newest);
        RebuildFromRuns();
        EXPECT_DOUBLE_EQ(Close("AMH"), newest);
    }
    tzset();
}

// A deletion keeps its place among the runs when the clock is set back after
// it: a security listed again by a later run keeps that run's prices.
TEST_F(RunOrderTest, ADeletionKeepsItsPlaceWhenTheClockIsSetBack)
{
    UpdateAt(kNoonOfRuns, "AMH,201.00\nBAR,55.10\n");
    ASSERT_TRUE(DeleteAllDataForCode("BAR", 0));
    UpdateAt(kNoonOfRuns - 3600, "BAR,56.00\n");
    RebuildFromRuns();
    EXPECT_DOUBLE_EQ(Close("BAR"), 56.00);
    EXPECT_DOUBLE_EQ(Close("AMH"), 201.00);
}

// The run folders cleared away (the user's own tidying) do not take the
// numbers back: a run made afterwards still comes after the deletions and the
// runs the database remembers.
TEST_F(RunOrderTest, ARunAfterTheFoldersWereClearedComesAfterWhatCameBefore)
{
    for (int close : { 201, 202, 203 })
        UpdateAt(kNoonOfRuns, AmhAt(close) + "BAR,55.10\n");
    ASSERT_TRUE(DeleteAllDataForCode("AMH", 0));
    fs::remove_all(m_dir->Path() / "processed");
    UpdateAt(kNoonOfRuns, AmhAt(205));
    RebuildFromRuns();
    EXPECT_DOUBLE_EQ(Close("AMH"), 205.00);
    EXPECT_DOUBLE_EQ(Close("BAR"), 0.0) << "its run was cleared away";
}

// Run folders an earlier version named by their time, with ".2" ... ".12" for
// more in one second, keep their order (".10" after ".9"), before every run
// made since, also one the clock names earlier.
TEST_F(RunOrderTest, RunFoldersOfEarlierVersionsComeFirstInTheirOwnOrder)
{
    WriteEarlierRun("20240315-120000", 201);
    for (int n = 2; n <= 12; ++n)
        WriteEarlierRun("20240315-120000." + std::to_string(n), 200 + n);
    RebuildFromRuns();
    EXPECT_DOUBLE_EQ(Close("AMH"), 212.00);

    UpdateAt(kNoonOfRuns - 86400, AmhAt(213));
    RebuildFromRuns();
    EXPECT_DOUBLE_EQ(Close("AMH"), 213.00);
}

// A backup an earlier version wrote names the runs it holds by their old
// names: it is brought up to date with the runs it lacks, in their order.
TEST_F(RunOrderTest, ABackupNamingEarlierRunsIsBroughtUpToDate)
{
    price_cache::HeldRuns held { "20240315-120000" };
    WriteEarlierRun("20240315-120000", 201);
    for (int n = 2; n <= 12; ++n) {
        const std::string name = "20240315-120000." + std::to_string(n);
        WriteEarlierRun(name, 200 + n);
        if (n <= 8)
            held.insert(name);
    }
    CPriceDataList backup;
    backup.FindOrAdd("AMH", "").Merge({ DayPrice { weekday::FromYmd(2024, 3, 15), 0, 0, 0, 20800, 0 } });
    backup.RebuildDays();
    ASSERT_TRUE(price_cache::Write(backup, m_dir->File("kvprices.cache.bak"), {}, &held));
    m_dir->Write("kvprices.cache", "damaged");
    DeletePriceDataList();
    InitializePriceData(nullptr);
    EXPECT_DOUBLE_EQ(Close("AMH"), 212.00);
}

TEST(RunPlaceTest, RunsAndDeletionsFallInTheOrderTheyWereMade)
{
    // Each place before the next; false: a run's name, true: a deletion's place.
    const std::vector<std::pair<bool, std::string>> order {
        { false, "20240315-115959" }, { true, "20240315-115959" }, // deleted in the second of the run before
        { false, "20240315-115959.2" }, { false, "20240315-115959.9" }, { false, "20240315-115959.10" },
        { false, "20240315-115959.12" }, { false, "20240315-115959.13" }, { false, "20240315-120000" },
        { true, "20991231-235959" }, // a clock set far ahead, before the numbering
        { true, "r000001" }, { false, "r000001-20240101-000000" }, // the clock set back
        { false, "r000002-20240315-120000" }, { true, "r000003" }, { false, "r000009-20240315-120000" },
        { false, "r000010-20240315-110000" }, { false, "r999999-20240315-120000" },
        { false, "r1000000-20240315-120000" }, // beyond the names' width
    };
    const auto place = [](const std::pair<bool, std::string>& p) {
        return p.first ? RunPlace::OfDeletion(p.second) : RunPlace::OfRun(p.second);
    };
    for (size_t i = 0; i + 1 < order.size(); ++i)
        EXPECT_LT(place(order[i]), place(order[i + 1])) << order[i].second << " / " << order[i + 1].second;
    std::vector<std::pair<bool, std::string>> shuffled = order;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    std::sort(
        shuffled.begin(), shuffled.end(), [&](const auto& a, const auto& b) { return place(a) < place(b); });
    EXPECT_EQ(shuffled, order);
}

TEST(RunPlaceTest, NewRunsAreNumberedAfterWhatIsKnown)
{
    EXPECT_EQ(RunPlace::RunName(7, "20240315-120000"), "r000007-20240315-120000");
    EXPECT_EQ(RunPlace::DeletionBefore(7), "r000007");
    EXPECT_EQ(RunPlace::OfRun("r000007-20240315-120000").NextNumber(), 8u);
    EXPECT_EQ(RunPlace::OfDeletion("r000007").NextNumber(), 7u) << "the run it comes before is not made yet";
    EXPECT_EQ(RunPlace::OfRun("20240315-120000.12").NextNumber(), 1u);
    EXPECT_EQ(RunPlace::OfDeletion("20240315-120000").NextNumber(), 1u);

    for (const char* text : { "20240315-120000", "r000051", "r51" })
        EXPECT_TRUE(RunPlace::IsDeletionPlace(text)) << text;
    for (const char* text : { "", "r", "r-1", "r000051-20240315-120000", "2024-03-15", "20240315-12000",
             "20240315-120000.2", "r1234567890123456789" })
        EXPECT_FALSE(RunPlace::IsDeletionPlace(text)) << text;

    // Only folders named as runs are taken for runs (a start removes those left empty).
    for (const char* name : { "r000007-20240315-120000", "r7-20240315-120000", "20240315-120000",
             "20240315-120000.12" })
        EXPECT_TRUE(RunPlace::IsRunName(name)) << name;
    for (const char* name : { "", "rejected", "kept by me", "r000007", "r000007-notes", "r-20240315-120000",
             "20240315-120000.", "20240315-120000.x", "20240315-1200", "r000007-20240315-120000.2" })
        EXPECT_FALSE(RunPlace::IsRunName(name)) << name;
}
