/*
 * Checks how hand-kept price files in the manualdata folder become securities that can be looked
 * up by code or by name. SetUp writes a handful of good and bad files and then loads the database,
 * so each test starts from the same three securities: HOUSE, BOND1 and TST. The object under test
 * is reached through GetManualInputData, which gives null once DeleteManualInputData has run.
 */
#include <fstream>

#include "pricedata/manual_input_data.h"
#include "tests/pricedata/price_folder_fixture.h"

class ManualDataTest : public PriceFolderTest {
protected:
    void SetUp() override
    {
        PriceFolderTest::SetUp();
        std::ofstream(Path("manualdata/house.csv")) << "Code,HOUSE\nName,My House\nDate,Value\n"
                                                    << "04/03/2024,250000\n08/03/2024,251000.5\n";
        // No code line: the file names the security.
        std::ofstream(Path("manualdata/BOND1.CSV")) << "11/03/2024,98.5\n";
        // A web page under a .csv name gives no security, which is why four .csv files make a
        // count of 3 in the first test.
        std::ofstream(Path("manualdata/broken.csv")) << "<html>\n";
        // Made by New in an older version: the code alone, no points yet.
        std::ofstream(Path("manualdata/Test plc.csv")) << "TST";
        std::ofstream(Path("manualdata/notes.txt")) << "04/03/2024,1\n";
        // The files must be in place before this call, since the first test looks the securities
        // up without loading anything itself.
        InitializePriceData(nullptr);
    }
};

TEST_F(ManualDataTest, EveryAccessFunctionFindsTheManualSecurities)
{
    const CManualInputData* manual = GetManualInputData();
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->NumberOfCurves(), 3);
    EXPECT_TRUE(manual->CodeExists("HOUSE"));
    EXPECT_TRUE(manual->CodeExists("BOND1"));
    EXPECT_STREQ(manual->GetName("BOND1"), "BOND1");
    EXPECT_STREQ(manual->GetName("TST"), "Test plc");
    EXPECT_EQ(manual->GetCurveByCode("TST")->Size(), 0);
    EXPECT_DOUBLE_EQ(manual->GetLatestPrice("TST", nullptr), 0);
    EXPECT_FALSE(manual->CodeExists("house"));
    EXPECT_FALSE(manual->CodeExists(nullptr));
    EXPECT_TRUE(manual->NameExists("My House"));
    EXPECT_STREQ(manual->GetName("HOUSE"), "My House");
    EXPECT_EQ(manual->GetName("AAA"), nullptr);
    EXPECT_EQ(manual->GetCurveByName("My House"), manual->GetCurveByCode("HOUSE"));
    EXPECT_EQ(manual->GetCurveByCode("HOUSE")->GetCurveType(), PDCT_PRICE);

    EXPECT_DOUBLE_EQ(manual->GetPriceOnDate("HOUSE", CDate("04/03/2024")), 250000);
    EXPECT_DOUBLE_EQ(manual->GetPriceOnDate("HOUSE", CDate("05/03/2024")), 0); // no point that day
    // A weekend day takes Friday's price, 251000.5 from 8 March, while the weekday without a point
    // above gives 0.
    EXPECT_DOUBLE_EQ(manual->GetPriceOnDate("HOUSE", CDate("09/03/2024")), 251000.5); // Saturday
    CDate latest;
    EXPECT_DOUBLE_EQ(manual->GetLatestPrice("HOUSE", &latest), 251000.5);
    EXPECT_EQ(latest, CDate("08/03/2024"));
    EXPECT_DOUBLE_EQ(manual->GetLatestPrice("NONE", &latest), 0);
    EXPECT_EQ(manual->GetCurveLastValidDate("BOND1"), CDate("11/03/2024"));
    EXPECT_EQ(manual->GetCurveFirstValidDateByName("My House"), CDate("04/03/2024"));
    EXPECT_EQ(manual->GetCurveLastValidDateByName("My House"), CDate("08/03/2024"));
    EXPECT_FALSE(manual->GetCurveLastValidDateByName("nobody").Valid());
}

TEST_F(ManualDataTest, ReloadingTheFolderPicksUpChangesAndDeletingFreesIt)
{
    std::filesystem::remove(Path("manualdata/house.csv"));
    // The reload replaces what was there: with house.csv gone, BOND1 and TST remain and HOUSE is
    // no longer found.
    EXPECT_EQ(GetManualInputData()->InitializeFromDirectory(GetManuallyEnteredDataDirectory()), 2);
    EXPECT_FALSE(GetManualInputData()->CodeExists("HOUSE"));
    DeleteManualInputData();
    EXPECT_EQ(GetManualInputData(), nullptr);
}
