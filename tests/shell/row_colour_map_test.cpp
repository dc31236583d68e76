/*
 * Checks a map that gives rows their own text and background colours. The setters return the map's
 * entry count, which lets the tests see whether an entry was added or reused, and the getters
 * return false for a colour that is not set.
 */
#include "shell/row_colour_map.h"

#include <gtest/gtest.h>

namespace {

constexpr ColourValue kRed = 0x0000FF;
constexpr ColourValue kBlue = 0xFF0000;
constexpr ColourValue kGrey = 0xC0C0C0;

TEST(RowColourMapTest, SettingARowTwiceKeepsOneEntryWithTheLastColour)
{
    CRowColourMap map;
    EXPECT_EQ(map.SetTextColour(4, kRed), 1);
    EXPECT_EQ(map.SetTextColour(4, kBlue), 1);
    ColourValue colour = 0;
    ASSERT_TRUE(map.GetTextColour(4, &colour));
    EXPECT_EQ(colour, kBlue);
    EXPECT_FALSE(map.GetBackgroundColour(4, &colour));
    EXPECT_FALSE(map.GetTextColour(5, &colour));
}

TEST(RowColourMapTest, TextAndBackgroundAreClearedApart)
{
    CRowColourMap map;
    map.SetTextColour(2, kRed);
    EXPECT_EQ(map.SetBackgroundColour(2, kGrey), 1);
    // The entry has to outlive this call, because the row's background colour is still set.
    map.ClearTextColour(2);
    ColourValue colour = 0;
    EXPECT_FALSE(map.GetTextColour(2, &colour));
    ASSERT_TRUE(map.GetBackgroundColour(2, &colour));
    EXPECT_EQ(colour, kGrey);
    map.ClearBackgroundColour(2);
    EXPECT_FALSE(map.GetBackgroundColour(2, &colour));
}

TEST(RowColourMapTest, FreedEntriesAreReusedSoTheMapDoesNotGrow)
{
    CRowColourMap map;
    map.SetTextColour(1, kRed);
    map.SetTextColour(2, kRed);
    // A watch list recolouring its rows on every price update.
    for (int round = 0; round < 100; ++round) {
        for (int row : { 1, 2, 3 })
            map.ClearTextColour(row);
        // Even rounds colour row 3 and odd ones row 1. Round 99 is odd, so rows 1 and 2 end up
        // coloured and row 3 does not.
        map.SetTextColour(round % 2 ? 1 : 3, kBlue);
        EXPECT_EQ(map.SetTextColour(2, kRed), 2) << round;
    }
    ColourValue colour = 0;
    EXPECT_TRUE(map.GetTextColour(2, &colour));
    EXPECT_TRUE(map.GetTextColour(1, &colour));
    EXPECT_FALSE(map.GetTextColour(3, &colour)) << "a reused entry takes nothing of its old row";
    EXPECT_FALSE(map.GetBackgroundColour(1, &colour));
}

TEST(RowColourMapTest, TheFreeMarkIsNoRowAndClearEmptiesTheMap)
{
    CRowColourMap map;
    map.SetTextColour(0, kRed);
    map.ClearTextColour(0);
    // Row 0 was cleared just before, so an entry is free here; setting or looking up -1 must not
    // take it for a row.
    EXPECT_EQ(map.SetTextColour(-1, kRed), 1);
    ColourValue colour = 0;
    EXPECT_FALSE(map.GetTextColour(-1, &colour));
    map.Clear();
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_FALSE(map.GetTextColour(0, &colour));
}

} // namespace
