#include <filesystem>
#include <fstream>
#include <memory>

#include "pricedata/cpdcurve.h"
#include "pricedata/latest_price_time.h"
#include "tests/pricedata/price_folder_fixture.h"

namespace fs = std::filesystem;

// The fixture's day files: AAA and CCC have a latest price on Tuesday 12 March
// (a ".d" file), BBB its close of Monday 11 March (a ".m" file).
class LatestPriceTest : public PriceFolderTest {
protected:
    void SetUp() override
    {
        PriceFolderTest::SetUp();
        ASSERT_GT(UpdateShareDataFromLocalDataFiles(nullptr), 0);
    }

    long Time(const char* code) { return List().GetLatestDataTime(code, 0); }

    void Restart()
    {
        DeletePriceDataList();
        InitializePriceData(nullptr);
    }

    static constexpr long kEleven = 11 * 3600;
};

TEST_F(LatestPriceTest, ALatestPriceIsNoCloseOnItsCurveNorAfterARestart)
{
    EXPECT_EQ(Time("AAA"), kLatestPriceTimeUnknown);
    EXPECT_EQ(Time("CCC"), kLatestPriceTimeUnknown);
    EXPECT_EQ(Time("BBB"), kLatestPriceIsClose);
    std::unique_ptr<CPDCurve> curve(List().GetCurve("AAA"));
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetLatestDataTime(), kLatestPriceTimeUnknown);

    // A time is kept for a latest price only: a close stays one.
    List().SetLatestDataTime("AAA", Day(12), kEleven);
    List().SetLatestDataTime("BBB", Day(11), kEleven);
    EXPECT_EQ(Time("AAA"), kEleven);
    EXPECT_EQ(Time("BBB"), kLatestPriceIsClose);
    ASSERT_EQ(FilePriceDataListCache(0, 0), 0);

    Restart();
    EXPECT_EQ(Time("AAA"), kEleven);
    EXPECT_EQ(Time("CCC"), kLatestPriceTimeUnknown);
    EXPECT_EQ(Time("BBB"), kLatestPriceIsClose);

    // Rebuilt from the run folders, the day files tell it again; the time
    // was only in the cache.
    fs::remove(Path("kvprices.cache"));
    fs::remove(Path("kvprices.cache.bak"));
    Restart();
    EXPECT_EQ(Time("AAA"), kLatestPriceTimeUnknown);
    EXPECT_EQ(Time("CCC"), kLatestPriceTimeUnknown);
    EXPECT_EQ(Time("BBB"), kLatestPriceIsClose);
}

// The downloader writes a close it fetched into both day files of its date:
// the latest-price file for its volume, the close-price file for what it is.
TEST_F(LatestPriceTest, TheDaysCloseEndsItAlsoWhenItComesInTheSameUpdate)
{
    std::ofstream(Path("update/pt/1240313.d")) << "AAA,0,11.40,0,0,1600\r\nCCC,0,5.70,0,0,800\r\n";
    std::ofstream(Path("update/pt/1240313.m")) << "AAA,11.40\r\n";
    std::ofstream(Path("update/pt/1240312.m")) << "CCC,5.65\r\n";
    ASSERT_GT(UpdateShareDataFromLocalDataFiles(nullptr), 0);
    EXPECT_EQ(Time("AAA"), kLatestPriceIsClose);
    EXPECT_EQ(List().Security(List().SecurityIndex("AAA"))->volume.back(), 1600u);
    EXPECT_EQ(Time("CCC"), kLatestPriceTimeUnknown) << "the close of an earlier day";
    Restart();
    EXPECT_EQ(Time("AAA"), kLatestPriceIsClose);
    EXPECT_EQ(Time("CCC"), kLatestPriceTimeUnknown);
}
