/*
 * Checks how PlaceToolBars lays toolbars out in rows for a given window width and gap, comparing
 * the row count, total height and each corner.
 */
#include "app/toolbar_rows.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolBarRowsTest, ToolBarsGoSideBySideAndWrapWhereTheNextDoesNotFit)
{
    // With a gap of 6 the first three end at 100, 156 and 222, so a width of 222 just holds them
    // and the fourth starts a row at y 30, below the highest. At width 120 the rows are 24, 30 and
    // 24 high, 78 in all.
    const std::vector<ToolBarBox> sizes = { { 0, 0, 100, 24 }, { 0, 0, 50, 30 }, { 0, 0, 60, 24 }, { 0, 0, 300, 24 } };
    struct Case {
        const char* what;
        int width;
        int rows;
        int height;
        std::vector<std::pair<int, int>> corners;
    };
    const Case cases[] = {
        { "all in one row", 600, 1, 30, { { 0, 0 }, { 106, 0 }, { 162, 0 }, { 228, 0 } } },
        { "the gap counts only between toolbars", 222, 2, 54, { { 0, 0 }, { 106, 0 }, { 162, 0 }, { 0, 30 } } },
        { "a row as high as its highest toolbar", 160, 3, 78,
            { { 0, 0 }, { 106, 0 }, { 0, 30 }, { 0, 54 } } },
        { "wider than the window: a row of its own", 120, 3, 78,
            { { 0, 0 }, { 0, 24 }, { 56, 24 }, { 0, 54 } } },
    };
    for (const Case& c : cases) {
        const ToolBarRows placed = PlaceToolBars(sizes, c.width, 6);
        EXPECT_EQ(placed.rows, c.rows) << c.what;
        EXPECT_EQ(placed.height, c.height) << c.what;
        ASSERT_EQ(placed.boxes.size(), sizes.size()) << c.what;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            EXPECT_EQ(placed.boxes[i].x, c.corners[i].first) << c.what << " " << i;
            EXPECT_EQ(placed.boxes[i].y, c.corners[i].second) << c.what << " " << i;
            // A toolbar wider than the window keeps its width.
            EXPECT_EQ(placed.boxes[i].width, sizes[i].width) << c.what << " " << i;
        }
    }
    EXPECT_EQ(PlaceToolBars({}, 500, 6).height, 0) << "every toolbar hidden";
}

} // namespace
