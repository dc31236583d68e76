/*
 * Checks the integer geometry helpers and the functions that turn a time into text, mostly through
 * tables of inputs and expected results.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "app/geometry_helpers.h"
#include "pricedata/latest_price_time.h"
#include "shell/shell_time_helpers.h"

namespace {

TEST(GeometryHelpersTest, NormalisedVectorsHaveUnitComponents)
{
    // Each component is divided by the length and rounded: 3, 4 has length 5, so 0.6 and 0.8 both
    // become 1, while in 1, 10 the 1 shrinks to about 0.1 and becomes 0. The zero vector stays
    // zero.
    const std::pair<IntPoint, IntPoint> cases[] = {
        { { 0, 0 }, { 0, 0 } },
        { { 10, 0 }, { 1, 0 } },
        { { -3, 4 }, { -1, 1 } },
        { { 3, 4 }, { 1, 1 } },
        { { 1, 10 }, { 0, 1 } },
        { { 0, -7 }, { 0, -1 } },
    };
    for (const auto& [in, out] : cases) {
        IntPoint v = in;
        NormalisePointVector(&v);
        EXPECT_EQ(v, out) << in.x << "," << in.y;
    }
    EXPECT_EQ(VectorLength({ 3, 4 }), 5);
    // The result is the second point minus the first: 4 - 1 and 0 - 2.
    EXPECT_EQ(PointDifference({ 1, 2 }, { 4, 0 }), (IntPoint { 3, -2 }));
}

TEST(GeometryHelpersTest, RectangleBordersCountAsInside)
{
    const IntRect r { 10, 20, 30, 40 };
    EXPECT_TRUE(PointInRect({ 30, 40 }, r));
    EXPECT_TRUE(PointInRect({ 10, 20 }, r));
    EXPECT_FALSE(PointInRect({ 31, 40 }, r));
    EXPECT_FALSE(PointInRect({ 10, 19 }, r));
    EXPECT_TRUE(RectCornerInRect({ 0, 0, 10, 20 }, r)); // only the bottom-right corner touches
    EXPECT_FALSE(RectCornerInRect({ 0, 0, 100, 100 }, r)); // r lies inside, no corner of a in it
    EXPECT_EQ(GetWindowCentre(nullptr), (IntPoint {}));
    EXPECT_FALSE(MoveWindowTo(nullptr, 1, 1));
}

TEST(ShellTimeHelpersTest, TimeOrClose)
{
    struct Case {
        long seconds;
        std::size_t capacity;
        bool ok;
        const char* text;
    };
    // The capacity includes the closing null: "01:01:01" has 8 characters and needs 9, "an unknown
    // time" has 15 and needs 16.
    const Case cases[] = {
        { 0, 16, true, "close" },
        { -5, 16, true, "close" },
        { kLatestPriceTimeUnknown, 16, true, "an unknown time" },
        { kLatestPriceTimeUnknown, 15, false, "" },
        { 3661, 16, true, "01:01:01" },
        { 3661, 9, true, "01:01:01" },
        { 3661, 8, false, "" },
        { 0, 5, false, "" },
    };
    for (const Case& c : cases) {
        // The old text shows that a call which fails for lack of room still empties the buffer.
        char out[16] = "junk";
        EXPECT_EQ(FormatTimeOrClose(c.seconds, out, c.capacity), c.ok) << c.seconds;
        EXPECT_STREQ(out, c.text) << c.seconds;
    }
    EXPECT_EQ(GetCurrentTimeText().size(), 8u);
    EXPECT_EQ(GetDateTimeStampText().size(), 19u);
}

} // namespace
