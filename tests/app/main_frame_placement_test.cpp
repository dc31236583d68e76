/*
 * Checks how a saved main window rectangle is turned into the one to open with, given the screens
 * now present. Each table row pairs a placement and a screen list with the rectangle NormalRect
 * must return, so no real window or display is involved.
 */
#include "app/main_frame_placement.h"

#include <gtest/gtest.h>

namespace {

const ScreenRect kScreen { 0, 0, 1600, 1000 };

// Takes edges, whereas ScreenRect holds position and size: 60, 40, 860, 640 is expected back as
// 800 by 600 at 60, 40.
MainFramePlacement Saved(int left, int top, int right, int bottom)
{
    MainFramePlacement placement;
    placement.left = left;
    placement.top = top;
    placement.right = right;
    placement.bottom = bottom;
    return placement;
}

TEST(MainFramePlacementTest, SavedRectangleComesBackWhereAScreenShowsIt)
{
    struct Case {
        const char* what;
        MainFramePlacement placement;
        // Order matters: a never-saved placement is centred on the first screen listed, so with
        // the one at x 1600 first, x is 1600 + (1600 - 1000) / 2 = 1900.
        std::vector<ScreenRect> screens;
        ScreenRect expected;
    };
    // Worked example for the smaller screen: the saved size is 1250 by 760, so the width is cut to
    // 1024 and x becomes 0, while the height fits and y moves up to 768 - 760 = 8.
    const Case cases[] = {
        { "saved", Saved(60, 40, 860, 640), { kScreen }, { 60, 40, 800, 600 } },
        { "the top-left corner is a place like any other", Saved(0, 0, 800, 600), { kScreen }, { 0, 0, 800, 600 } },
        // The whole window on the screen that shows its title bar, made smaller where that screen is.
        { "partly left of the screen", Saved(-100, 40, 700, 640), { kScreen }, { 0, 40, 800, 600 } },
        { "right and bottom edges off a smaller screen", Saved(300, 200, 1550, 960), { { 0, 0, 1024, 768 } },
            { 0, 8, 1024, 760 } },
        { "off the right of the second screen", Saved(2800, 100, 3400, 500), { kScreen, { 1600, 0, 1280, 1024 } },
            { 2280, 100, 600, 400 } },
        // Never shown at a normal size: the preset size, centred, so that un-maximising gives a window.
        { "never saved", MainFramePlacement(), { kScreen }, { 300, 150, 1000, 700 } },
        { "never saved, small screen", MainFramePlacement(), { { 0, 0, 800, 600 } }, { 40, 30, 720, 540 } },
        { "on a screen since removed", Saved(2000, 40, 2800, 640), { kScreen }, { 300, 150, 1000, 700 } },
        { "second screen first", MainFramePlacement(), { { 1600, 0, 1600, 1000 }, kScreen },
            { 1900, 150, 1000, 700 } },
    };
    for (const Case& c : cases) {
        const ScreenRect rect = c.placement.NormalRect(c.screens);
        // EXPECT rather than ASSERT lets the remaining fields and rows run after a mismatch; the
        // row's text tells which one failed.
        EXPECT_EQ(rect.x, c.expected.x) << c.what;
        EXPECT_EQ(rect.y, c.expected.y) << c.what;
        EXPECT_EQ(rect.width, c.expected.width) << c.what;
        EXPECT_EQ(rect.height, c.expected.height) << c.what;
    }
}

} // namespace
