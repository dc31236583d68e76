/*
 * Tests the price look-ups that draw on two sources, the price database and the manual data read
 * from CSV files, with the database asked first when both know a code. The fixture loads both, and
 * the tests then query them, delete them in turn or replace the database's content. Two tests also
 * set the clock, because the last day for which data can be expected depends on the local time.
 * That day, the number of days held and the longest gap together decide whether a code needs a
 * multi-day update.
 */
#include <fstream>
#include <gtest/gtest.h>

#include "database/price_access.h"
#include "platform/clock.h"
#include "pricedata/cpdcurve.h"
#include "pricedata/manual_input_data.h"
#include "shell/preferences_dlg.h"
#include "tests/pricedata/library_curve.h"
#include "tests/pricedata/price_folder_fixture.h"
#include "tests/support/local_time.h"

namespace {

using Curve = testsupport::LibraryCurve;

// The fixture's database (AAA, BBB, CCC over 4 to 12 March 2024) and manual
// data holding HOUSE and a second AAA that the database must win over.
class PriceAccessTest : public PriceFolderTest {
protected:
    // The manual files are written after the base class has set up its folder, so the manual data
    // must be read again as the last step. Each unnamed stream closes its file at the end of its
    // statement, before that reading.
    void SetUp() override
    {
        PriceFolderTest::SetUp();
        UpdateShareDataFromLocalDataFiles(nullptr);
        std::ofstream(Path("manualdata/house.csv")) << "Code,HOUSE\nName,My House\nDate,Value\n"
                                                    << "04/03/2024,250000\n08/03/2024,251000.5\n";
        // Runs to 13 March, one day past the database, so a look-up that took the wrong AAA would
        // show in its end date.
        std::ofstream(Path("manualdata/aaa.csv")) << "Code,AAA\nName,Manual Alpha\nDate,Value\n"
                                                  << "04/03/2024,1\n13/03/2024,2\n";
        GetManualInputData()->InitializeFromDirectory(GetManuallyEnteredDataDirectory());
    }
};

} // namespace

TEST_F(PriceAccessTest, DatabaseFirstManualDataSecond)
{
    const CDate march8("08/03/2024");
    EXPECT_STREQ(GetSecurityName("AAA"), "Alpha Holdings");
    EXPECT_STREQ(GetSecurityName("HOUSE"), "My House");
    EXPECT_EQ(GetSecurityName("NONE"), nullptr);
    EXPECT_EQ(GetSecurityName(nullptr), nullptr);

    EXPECT_DOUBLE_EQ(GetPriceOnDate("AAA", march8), 10.80);
    EXPECT_DOUBLE_EQ(GetPriceOnDate("HOUSE", march8), 251000.5);
    // Zero stands for "no price"; an unknown code is not an error.
    EXPECT_DOUBLE_EQ(GetPriceOnDate("NONE", march8), 0);

    CDate date;
    EXPECT_GT(GetLatestPriceForCode("AAA", &date), 0);
    EXPECT_EQ(date, CDate("12/03/2024"));
    EXPECT_DOUBLE_EQ(GetLatestPriceForCode("HOUSE", &date), 251000.5);
    EXPECT_EQ(date, march8);
    EXPECT_DOUBLE_EQ(GetLatestPriceForCode("HOUSE", nullptr), 251000.5);
    EXPECT_DOUBLE_EQ(GetLatestPriceForCode(nullptr, &date), 0);

    // Starts at a value no price can have, so that an output left untouched can be told from one
    // set to zero.
    double previous = -1;
    EXPECT_DOUBLE_EQ(GetLatestAndPreviousPrice("HOUSE", &previous, &date), 251000.5);
    EXPECT_DOUBLE_EQ(previous, -1); // manual data give no previous price

    // The database's AAA, not the manual one; the manual curve in the price colour.
    Curve aaa(GetCurveForCode("AAA"));
    ASSERT_NE(aaa, nullptr);
    EXPECT_EQ(aaa->EndDate(), CDate("12/03/2024"));
    Curve house(GetCurveForCode("HOUSE"));
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->GetColour(), static_cast<uint32_t>(thePreferences.GetPriceCrvColour()));
    // The caller gets a curve of its own, so giving it the price colour does not recolour the one
    // kept in the manual data.
    EXPECT_NE(house.get(), GetManualInputData()->GetCurveByCode("HOUSE"));
    Curve byName(GetCurveForName("My House"));
    ASSERT_NE(byName, nullptr);
    EXPECT_STREQ(byName->GetCode(), "HOUSE");
    Curve ownColour(GetCurveForCodeOrName("NONE", "My House"));
    ASSERT_NE(ownColour, nullptr);
    // The look-up by code or name leaves the curve in its own colour, unlike the look-up by code
    // alone.
    EXPECT_EQ(ownColour->GetColour(), GetManualInputData()->GetCurveByCode("HOUSE")->GetColour());
    EXPECT_EQ(GetCurveForCode("NONE"), nullptr);

    CDate start, end;
    // The code is unknown, so the range is found through the name.
    EXPECT_TRUE(GetDataDateRange("NONE", "My House", &start, &end));
    EXPECT_EQ(start, CDate("04/03/2024"));
    EXPECT_EQ(end, march8);
    // Null arguments give false even though AAA exists.
    EXPECT_FALSE(GetDataDateRange("AAA", nullptr, &start, nullptr));
    EXPECT_FALSE(GetDataDateRange("NONE", "nobody", &start, &end));
}

TEST_F(PriceAccessTest, LatestChangeIsAgainstTheWeekdayBefore)
{
    // CCC is priced on Monday 11 and Tuesday 12 March only.
    CDate date;
    double latest = GetLatestPriceForCode("CCC", &date);
    ASSERT_GT(latest, 0);
    double before = GetPriceOnDate("CCC", CDate("11/03/2024"));
    ASSERT_GT(before, 0);
    // Tuesday's price less Monday's, found by stepping back one weekday from the latest date.
    EXPECT_DOUBLE_EQ(GetLatestPriceChange("CCC"), latest - before);
    // HOUSE has no price on Thursday 7th: no change rather than the whole price.
    EXPECT_DOUBLE_EQ(GetLatestPriceChange("HOUSE"), 0);
    EXPECT_DOUBLE_EQ(GetLatestPriceChange("NONE"), 0);
}

// Takes the sources away one after the other. First the manual data must answer alone, then the
// look-ups must give null, zero, an invalid date or false instead of failing.
TEST_F(PriceAccessTest, WithoutDatabaseOrManualDataEveryAnswerIsEmpty)
{
    DeletePriceDataList();
    // The manual data still serve their securities.
    EXPECT_STREQ(GetSecurityName("HOUSE"), "My House");
    Curve house(GetCurveForCode("HOUSE"));
    EXPECT_NE(house, nullptr);
    // The manual AAA was hidden behind the database's and answers now that the database is gone.
    EXPECT_EQ(GetSecurityName("AAA"), std::string("Manual Alpha"));

    DeleteManualInputData();
    const CDate day("08/03/2024");
    EXPECT_EQ(GetDatabaseCurve("AAA"), nullptr);
    EXPECT_EQ(GetCurveForCode("HOUSE"), nullptr);
    EXPECT_EQ(GetCurveForName("My House"), nullptr);
    EXPECT_EQ(GetCurveForCodeOrName("AAA", "Alpha Holdings"), nullptr);
    EXPECT_EQ(GetSecurityName("AAA"), nullptr);
    EXPECT_DOUBLE_EQ(GetPriceOnDate("AAA", day), 0);
    EXPECT_DOUBLE_EQ(GetLatestPriceForCode("AAA", nullptr), 0);
    EXPECT_EQ(GetLatestDataDay(), nullptr);
    EXPECT_EQ(GetEarliestDataDay(), nullptr);
    EXPECT_EQ(GetNumberOfDaysOfData(), 0);
    EXPECT_EQ(GetNumberOfDaysOfDataForCode("AAA"), 0);
    EXPECT_EQ(GetMaximumDataGapForCode("AAA"), 0);
    EXPECT_FALSE(GetLatestDataDayForCode("AAA").Valid());
    EXPECT_FALSE(DataExistsForCode("AAA"));
    // A null code needs no update, whereas the last test expects true for an unknown code.
    EXPECT_FALSE(CodeNeedsMultiDayUpdate(nullptr));
}

TEST(LastExpectedDataDayTest, FollowsTheEveningCloseAndWeekends)
{
    struct Case {
        int day, hour, minute;
        const char* expected;
    } cases[] = {
        { 12, 17, 59, "11/03/2024" }, // Tuesday before 18:00: Monday
        { 12, 18, 0, "12/03/2024" }, // Tuesday from 18:00
        { 17, 12, 0, "15/03/2024" }, // Sunday: Friday
        { 16, 20, 0, "15/03/2024" }, // Saturday evening: Friday
        { 11, 9, 0, "08/03/2024" }, // Monday morning: the Friday before
    };
    for (const Case& c : cases) {
        // The hours in the table are local time, so the 18:00 limit is tested on the machine's own
        // clock. EXPECT_EQ does not leave the loop on a failure, and the clock is released below
        // in any case.
        platform::SetFixedNow(testsupport::LocalSeconds(2024, 3, c.day, c.hour, c.minute));
        EXPECT_EQ(GetLastExpectedDataDay(), CDate(c.expected)) << c.day << " " << c.hour << ":" << c.minute;
    }
    platform::SetFixedNow(std::nullopt);
}

// Replaces the fixture's securities with made ones, each differing from a full series in one
// respect, to test both sides of every limit.
TEST_F(PriceAccessTest, MultiDayUpdateByCountGapAndLatestDay)
{
    CPriceDataList& list = List();
    while (list.NumberOfCompanies() > 0)
        list.Remove(std::string(list.GetCode(0)).c_str());
    // Both ends count, so going back 81 gives 82 days. Day numbers step over weekends: Day(4) - 1
    // is Friday 1 March.
    const int first = Day(4) - 81; // 82 weekdays up to Monday 4 March 2024
    // Fills `from` to `to`, both included, and leaves out skipFrom to skipTo. The defaults 0 and
    // -1 form an empty range, so nothing is left out without them.
    auto add = [&](const char* code, int from, int to, int skipFrom = 0, int skipTo = -1) {
        std::vector<DayPrice> days;
        for (int d = from; d <= to; ++d)
            if (d < skipFrom || d > skipTo)
                days.push_back({ d, 0, 0, 0, 100, 0 });
        list.FindOrAdd(code, code).Merge(days);
    };
    add("FULL", first, Day(4));
    add("HALF40", Day(4) - 39, Day(4));
    add("HALF41", Day(4) - 40, Day(4));
    // Leaves out the five days first + 10 to first + 14, and GAP4 one day fewer. Both keep far
    // more than half the days, so the gap alone decides.
    add("GAP5", first, Day(4), first + 10, first + 14);
    add("GAP4", first, Day(4), first + 10, first + 13);
    add("OLD", first, Day(4) - 1);
    // The merges do not stand in for this step: the day count is read next, and it must cover the
    // days of all the codes together.
    list.RebuildDays();
    ASSERT_EQ(GetNumberOfDaysOfData(), 82);
    // At 19:00 the evening limit has passed, so Monday 4 March itself is expected. OLD ends one
    // weekday earlier and fails on that alone.
    platform::SetFixedNow(testsupport::LocalSeconds(2024, 3, 4, 19, 0));

    EXPECT_FALSE(CodeNeedsMultiDayUpdate("FULL"));
    EXPECT_TRUE(CodeNeedsMultiDayUpdate("HALF40")); // 40 < 82 / 2
    EXPECT_FALSE(CodeNeedsMultiDayUpdate("HALF41"));
    EXPECT_TRUE(CodeNeedsMultiDayUpdate("GAP5"));
    EXPECT_FALSE(CodeNeedsMultiDayUpdate("GAP4"));
    EXPECT_TRUE(CodeNeedsMultiDayUpdate("OLD"));
    EXPECT_TRUE(CodeNeedsMultiDayUpdate("UNKNOWN"));

    // In a database of 81 days 40 is enough on that count.
    list.Remove("FULL");
    list.Remove("GAP5");
    list.Remove("GAP4");
    list.Remove("OLD");
    add("FULL81", first + 1, Day(4));
    list.RebuildDays();
    ASSERT_EQ(GetNumberOfDaysOfData(), 81);
    // Half of 81 is 40 in whole numbers, and 40 is not less than 40. The same code was short of
    // days when the database had 82.
    EXPECT_FALSE(CodeNeedsMultiDayUpdate("HALF40"));
    platform::SetFixedNow(std::nullopt);
}
