#include <fstream>
#include <gtest/gtest.h>

#include "database/price_lookup.h"
#include "pricedata/manual_input_data.h"
#include "tests/pricedata/price_folder_fixture.h"

// The fixture's database (AAA, BBB, CCC over 4 to 12 March 2024; BBB has no
// price on the 5th) and the manual security HOUSE.
class PriceLookupTest : public PriceFolderTest {
protected:
    void SetUp() override
    {
        PriceFolderTest::SetUp();
        UpdateShareDataFromLocalDataFiles(nullptr);
        std::ofstream(Path("manualdata/My House.csv")) << "Code,HOUSE\nName,My House\nDate,Value\n"
                                                       << "04/03/2024,250000\n08/03/2024,251000.5\n";
        GetManualInputData()->InitializeFromDirectory(GetManuallyEnteredDataDirectory());
    }
};

TEST_F(PriceLookupTest, AnswersFromTheDatabaseThenTheManualData)
{
    struct Case {
        const char* code;
        const char* name;
        const char* date;
        DateFormatSpecifier order;
        const char* answer;
    } cases[] = {
        { "BBB", "Beta Group", "08/03/2024", DayFirstDateFormat, "Closing price was 20.25" },
        { "HOUSE", "My House", "08/03/2024", DayFirstDateFormat, "Closing price was 251000.50" },
        // A code the database lost, but a manual curve of the name.
        { "", "My House", "04/03/2024", DayFirstDateFormat, "Closing price was 250000.00" },
        { "BBB", "Beta Group", "05/03/2024", MonthFirstDateFormat, "Price data not available on Tuesday 03/05/2024" },
        { "GONE", "No Such plc", "05/03/2024", DayFirstDateFormat, "Price data not available on Tuesday 05/03/2024" },
        { "BBB", "Beta Group", "09/03/2024", DayFirstDateFormat, "Price data not available on Saturday 09/03/2024" },
        { "BBB", "", "08/03/2024", DayFirstDateFormat, "" },
    };
    for (const Case& k : cases)
        EXPECT_EQ(PriceLookupText(k.code, k.name, CDate(k.date), k.order), k.answer) << k.code << " " << k.date;
}

TEST_F(PriceLookupTest, AWeekendDayNeedsNoDatabase)
{
    DeletePriceDataList();
    DeleteManualInputData();
    EXPECT_EQ(PriceLookupText("BBB", "Beta Group", CDate("10/03/2024"), DayFirstDateFormat),
        "Price data not available on Sunday 10/03/2024");
    EXPECT_EQ(PriceLookupText("BBB", "Beta Group", CDate("08/03/2024"), DayFirstDateFormat),
        "Price data not available on Friday 08/03/2024");
}
