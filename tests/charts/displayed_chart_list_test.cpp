/*
 * Checks how a set of open charts is turned into text and back: charts are chosen from the open
 * ones, written as a key followed by six comma-separated numbers, and stored in numbered registry
 * values. The parsing, formatting and selecting tests work on values in memory, while the last one
 * writes to the current user's settings key and deletes that key first, so earlier contents can't
 * affect it.
 */
#include "charts/displayed_chart_list.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/registry_helpers.h"
#include "platform/registry.h"
#include "shell/settings_table.h"

namespace {

using Numbers = std::array<int, 6>;

TEST(DisplayedChartList, ParseTakesTheSixNumbersFromTheEnd)
{
    struct {
        const char* text;
        const char* key;
        Numbers numbers;
    } cases[] = {
        { "VOD,500,10,20,800,2,3", "VOD", { 500, 10, 20, 800, 2, 3 } },
        // A chart file whose path holds commas keeps its whole path.
        { "/home/a/charts/x,y,z.cht,500,-1,20,800,-1,1", "/home/a/charts/x,y,z.cht",
            { 500, -1, 20, 800, -1, 1 } },
        // Without six numbers at its end the whole text is the key.
        { "BARC", "BARC", { -1, -1, -1, -1, -1, -1 } },
        { "/tmp/a,b.cht", "/tmp/a,b.cht", { -1, -1, -1, -1, -1, -1 } },
        { "X,1,2,3,4,5", "X,1,2,3,4,5", { -1, -1, -1, -1, -1, -1 } },
        { "X,1,2,3,4,5,six", "X,1,2,3,4,5,six", { -1, -1, -1, -1, -1, -1 } },
        { ",1,2,3,4,5,6", ",1,2,3,4,5,6", { -1, -1, -1, -1, -1, -1 } },
        { "X,1,2,3,4,5,99999999999", "X,1,2,3,4,5,99999999999", { -1, -1, -1, -1, -1, -1 } },
    };
    // Text that fails the split still gives an entry, with the whole text as key and -1 in all six
    // places. One bad field is enough: 99999999999 doesn't fit an int, so the five good numbers
    // before it stay in the key too.
    for (const auto& c : cases) {
        const auto entry = DisplayedChartList::Parse(c.text);
        ASSERT_TRUE(entry) << c.text;
        EXPECT_EQ(entry->key, c.key) << c.text;
        EXPECT_EQ(entry->numbers, c.numbers) << c.text;
    }
    // Empty text gives no entry at all, unlike text that merely lacks the numbers.
    EXPECT_FALSE(DisplayedChartList::Parse(""));
}

TEST(DisplayedChartList, FormatReadsBack)
{
    // The comma in the key survives because the six numbers are counted from the end.
    const DisplayedChartEntry entry { "/data/a, b.cht", { 1, -1, 3, 4, 0, 3 } };
    EXPECT_EQ(DisplayedChartList::Format(entry), "/data/a, b.cht,1,-1,3,4,0,3");
    const auto back = DisplayedChartList::Parse(DisplayedChartList::Format(entry));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->key, entry.key);
    EXPECT_EQ(back->numbers, entry.numbers);
}

TEST(DisplayedChartList, SelectKeepsDatabaseChartsOnceUpToTwentyFour)
{
    std::vector<OpenChartInfo> charts;
    charts.push_back({ "DUP", true, {} });
    charts.push_back({ "DUP", true, {} });
    charts.push_back({ "NOTPRICE", false, {} });
    for (int i = 0; i < 30; ++i)
        charts.push_back({ "C" + std::to_string(i), true, {} });
    // The second DUP and the chart flagged false take no place, so DUP and C0 to C22 make up the
    // 24, and C23 to C29 are dropped.
    const auto entries = DisplayedChartList::Select(charts);
    ASSERT_EQ(entries.size(), 24u);
    EXPECT_EQ(entries[0].key, "DUP");
    EXPECT_EQ(entries[1].key, "C0");
    EXPECT_EQ(entries[23].key, "C22");
}

TEST(DisplayedChartList, SaveEmptiesEveryValueAndLoadSkipsFreeOnes)
{
    platform::DeleteRegistryKey(platform::RegistryHive::CurrentUser, kKelvaneSettingsKey);
    // Fills all 24 values, so that the shorter save after it has old text to clear; otherwise OLD2
    // to OLD23 would come back on loading.
    std::vector<DisplayedChartEntry> many;
    for (int i = 0; i < 24; ++i)
        many.push_back({ "OLD" + std::to_string(i), {} });
    DisplayedChartList::Save(many);
    DisplayedChartList::Save({ { "VOD", { 1, 2, 3, 4, 5, 6 } }, { "/c/x,y.cht", {} } });

    char text[64] = "";
    unsigned long size = sizeof text;
    ASSERT_EQ(GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "DisplayedShareChart0", text, &size),
        ERROR_SUCCESS);
    EXPECT_STREQ(text, "VOD,1,2,3,4,5,6");
    // The call gets the size by address and may change it, so it is set to the full buffer again.
    size = sizeof text;
    ASSERT_EQ(GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "DisplayedShareChart23", text, &size),
        ERROR_SUCCESS);
    EXPECT_STREQ(text, "");

    const auto loaded = DisplayedChartList::Load();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].key, "VOD");
    EXPECT_EQ(loaded[1].key, "/c/x,y.cht");
}

} // namespace
