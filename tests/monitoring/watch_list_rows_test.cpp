/*
 * Checks how a watch-list entry and the price database together become a row of text, and how such
 * rows are ordered. The fixture loads three short price histories, and the entries built on them
 * are either turned into cells or compared, so the expected prices, changes and dates all follow
 * from those histories. Column titles and header clicks need no prices and run as plain tests.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "monitoring/watch_list_rows.h"
#include "monitoring/watch_record.h"
#include "tests/monitoring/monitoring_test_helpers.h"
#include "tests/portfolio/price_database_fixture.h"

namespace {

class WatchListRowsTest : public PriceDatabaseTest {
protected:
    void SetUp() override
    {
        // Each pair is a day of March 2007 and a price. The last two prices give the change: SER
        // goes from 9 to 7 (-2.00), UP from 4.2 to 4.8 (+0.60) and FOUR from 4.6 to 4.2 (-0.40).
        // Changing a price here moves the expected cells and comparisons below.
        Load({ { "SER", { { 1, 10 }, { 2, 9 }, { 12, 9 }, { 13, 7 } } },
            { "UP", { { 12, 4.2 }, { 13, 4.8 } } }, { "FOUR", { { 12, 4.6 }, { 13, 4.2 } } } });
    }

    static CWatchRecord Entry(
        const char* name, const char* code, const char* added, const CPriceAlert* alert = nullptr)
    {
        CWatchRecord entry;
        entry.Set(name, code, alert, CDate(added));
        return entry;
    }
};

using Cells = std::array<std::string, WatchListRows::kColumnCount>;

} // namespace

TEST_F(WatchListRowsTest, CellsShowTheLatestPriceItsChangeAndTheDatesInTheUsersOrder)
{
    const CPriceAlert alert = MakeAlert(PriceAlertBelowPrice, PriceAlertBelow, 8, 0, 0, 0, "Below 8");
    EXPECT_EQ(WatchListRows::Cells(Entry("Series Co", "SER", "01/03/2007", &alert), DayFirstDateFormat),
        (Cells { "Series Co", "SER", "7.00", "-2.00", "13/03/2007", "01/03/2007", "Below 8" }));
    EXPECT_EQ(WatchListRows::Cells(Entry("Up Co", "UP", "02/03/2007"), MonthFirstDateFormat),
        (Cells { "Up Co", "UP", "4.80", "+0.60", "03/13/2007", "03/02/2007", "None" }));
    // A code the database no longer holds, added on a day that cannot be shown.
    EXPECT_EQ(WatchListRows::Cells(Entry("Gone Co", "GONE", "xx"), DayFirstDateFormat),
        (Cells { "Gone Co", "GONE", "0.00", "0.00", "", "unknown", "None" }));
}

TEST(WatchListRowTitles, PaddingSetsEachColumnsWidth)
{
    const std::vector<size_t> lengths { 35, 12, 16, 10, 18, 15, 46 };
    for (size_t i = 0; i < lengths.size(); ++i)
        EXPECT_EQ(WatchListRows::ColumnTitles()[i].size(), lengths[i]);
    // The padding is on the right: "Current Price" has 13 characters in a title of 16, so a space
    // must follow it.
    EXPECT_EQ(WatchListRows::ColumnTitles()[2].substr(0, 14), "Current Price ");
}

TEST(WatchListSortClicks, SameColumnTurnsTheOrderAndDateColumnsDoNotSort)
{
    struct Click {
        int column;
        bool sorts;
        int column_after;
        bool ascending_after;
    };
    const std::vector<Click> clicks {
        { WatchListRows::Code, true, WatchListRows::Code, true },
        { WatchListRows::Code, true, WatchListRows::Code, false },
        { WatchListRows::Price, true, WatchListRows::Price, true },
        { WatchListRows::PriceDate, false, WatchListRows::Price, true },
        { WatchListRows::DateAdded, false, WatchListRows::Price, true },
        { WatchListRows::Price, true, WatchListRows::Price, false },
        // Descending, a third click is ascending again.
        { WatchListRows::Price, true, WatchListRows::Price, true },
        { 7, false, WatchListRows::Price, true },
    };
    // One sorter takes the whole table in order, so each expected state depends on the clicks
    // above it. A refused click must leave both the column and the direction as they were.
    WatchListSort sort;
    for (size_t i = 0; i < clicks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sort.Click(clicks[i].column), clicks[i].sorts);
        EXPECT_EQ(sort.GetColumn(), clicks[i].column_after);
        EXPECT_EQ(sort.IsAscending(), clicks[i].ascending_after);
    }
}

TEST_F(WatchListRowsTest, ComparisonsUseWholePricesHundredthsOfChangesAndBytes)
{
    const CPriceAlert alert = MakeAlert(PriceAlertLatestPrice, 0, 0, 0, 0, 0, "Latest");
    const CWatchRecord series = Entry("series co", "SER", "01/03/2007", &alert);
    const CWatchRecord up = Entry("Up Co", "UP", "01/03/2007");
    const CWatchRecord four = Entry("Four Co", "FOUR", "01/03/2007");
    struct Case {
        const CWatchRecord* a;
        const CWatchRecord* b;
        int column;
        int expected;
    };
    // For Change the values are -200, -40 and +60 hundredths for SER, FOUR and UP. For Alert the
    // shown names count, so "Latest" comes before the "None" of an entry without an alert. A null
    // entry compares as equal.
    const std::vector<Case> cases {
        // Byte order: capitals before small letters.
        { &up, &series, WatchListRows::Name, -1 },
        { &series, &up, WatchListRows::Code, -1 },
        // 4.80 and 4.20 have the same whole part.
        { &up, &four, WatchListRows::Price, 0 },
        { &series, &up, WatchListRows::Price, 1 },
        { &series, &four, WatchListRows::Change, -1 },
        { &four, &up, WatchListRows::Change, -1 },
        { &series, &up, WatchListRows::Alert, -1 },
        { &series, &series, WatchListRows::Name, 0 },
        { nullptr, &up, WatchListRows::Name, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const int order = WatchListSort::Compare(c.a, c.b, c.column);
        // Compare promises a sign and no particular size, so the result is reduced to -1, 0 or 1
        // first: 5 gives 1 - 0 = 1, and -3 gives 0 - 1 = -1.
        EXPECT_EQ((order > 0) - (order < 0), c.expected);
    }
    WatchListSort descending;
    // The first click on a column sorts it ascending and the second turns it round, so SER, which
    // is before UP in plain order, now compares as after it.
    descending.Click(WatchListRows::Code);
    descending.Click(WatchListRows::Code);
    EXPECT_GT(descending.CompareInOrder(&series, &up), 0);
}
