// Every change of the database is on disk when the call returns: a restart
// after a kill finds it, and an update's files leave their folder only after.
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "tests/pricedata/price_folder_fixture.h"
#include "tests/support/child_process.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> Codes(const CPriceDataList& list)
{
    std::set<std::string> codes;
    for (const SecurityPrices& s : list.Securities())
        codes.insert(s.code + ":" + std::to_string(s.Size()));
    return codes;
}

class ChangesOnDiskTest : public PriceFolderTest {
protected:
    void SetUp() override
    {
        PriceFolderTest::SetUp();
        // OLD: last priced in January, long before the latest days of data.
        std::ofstream(Path("update/pt/OLD.csv")) << "Date,Open,High,Low,Close,Volume\n"
                                                    "2024-01-03,1,1,1,1,100\n2024-01-04,1,1,1,1,100\n";
        ASSERT_GT(UpdateShareDataFromLocalDataFiles(nullptr), 0);
        // The database as an earlier run left it on disk.
        ASSERT_EQ(FilePriceDataListCache(0, 0), 0);
    }
    void Restart()
    {
        DeletePriceDataList();
        InitializePriceData(nullptr);
    }
    void WriteDayFile(const std::string& name, const std::string& lines)
    {
        fs::create_directories(Path("update/pt"));
        std::ofstream(Path("update/pt/" + name)) << lines;
    }
};

TEST_F(ChangesOnDiskTest, EachChangeIsFoundAfterARestart)
{
    const fs::path closes = Path("closes");
    fs::create_directories(closes);
    std::ofstream(closes / "1240320.m") << "NEW,5.00\nAAA,12.00\n";
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        { "update from files",
            [this] {
                WriteDayFile("1240313.m", "AAA,11.00\nNEW,4.00\n");
                ASSERT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), 1);
            } },
        { "delete", [] { ASSERT_TRUE(DeleteAllDataForCode("BBB", 0)); } },
        { "move aside", [] { ASSERT_GE(RemoveNoLongerListedAndStore(0), 1); } },
        { "create from files",
            [&closes] { ASSERT_EQ(CreateDatabaseFromClosingPriceFiles(closes.c_str(), 0), 1); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        const std::set<std::string> before = Codes(List());
        c.change();
        const std::set<std::string> changed = Codes(List());
        ASSERT_NE(changed, before);
        Restart();
        EXPECT_EQ(Codes(List()), changed);
    }
}

// The program killed right after an update and a delete, as a crash or a
// power cut would end it; the next start finds both.
TEST_F(ChangesOnDiskTest, AKillRightAfterAnUpdateAndADeleteLosesNeither)
{
    WriteDayFile("1240313.m", "AAA,11.00\nNEW,4.00\n");
    testsupport::ChildProcess program([](const testsupport::ChildProcess::Channel& channel) {
        if (UpdateShareDataFromLocalDataFiles(nullptr) != 1 || !DeleteAllDataForCode("BBB", 0))
            return 1;
        channel.Signal();
        channel.AwaitParent();
        return 0;
    });
    ASSERT_TRUE(program.AwaitSignal(std::chrono::seconds(60)));
    program.Kill();
    EXPECT_EQ(program.Wait(), -1);

    Restart();
    EXPECT_TRUE(List().CodeExists("NEW"));
    EXPECT_DOUBLE_EQ(List().PriceInt("AAA", Day(13)), 11.00);
    EXPECT_FALSE(List().CodeExists("BBB"));
    EXPECT_FALSE(fs::exists(Path("update/pt/1240313.m")));
}

// Until the prices are on disk the update's files are their only copy: they
// stay in the update folder, to be applied again.
TEST_F(ChangesOnDiskTest, AnUpdateWhoseCacheCannotBeWrittenLeavesItsFilesWaiting)
{
    WriteDayFile("1240313.m", "AAA,11.00\n");
    fs::remove(Path("kvprices.cache"));
    fs::create_directories(Path("kvprices.cache/in the way"));
    EXPECT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), 1);
    EXPECT_NE(GetLocalFilesToDBUpdateErrorFlag(), 0);
    EXPECT_TRUE(fs::exists(Path("update/pt/1240313.m")));

    // Applied again: the database held its prices since the first try, so
    // they count no day, but they are on disk now and the file goes.
    fs::remove_all(Path("kvprices.cache"));
    EXPECT_EQ(UpdateShareDataFromLocalDataFiles(nullptr), 0);
    EXPECT_EQ(GetDaysReceivedByLastUpdate(), 1);
    EXPECT_FALSE(fs::exists(Path("update/pt/1240313.m")));
    Restart();
    EXPECT_DOUBLE_EQ(List().PriceInt("AAA", Day(13)), 11.00);
}

} // namespace
