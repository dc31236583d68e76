/*
 * Checks whether a saved window position is still visible, how a window is moved and shrunk to fit
 * a screen, and how its corner is loaded from and saved to the registry. The geometry tests pass
 * their own lists of screens, so they do not depend on the real monitors. The registry tests share
 * one key and use a different window name for each purpose.
 */
#include "foundation/window_placement.h"

#include <gtest/gtest.h>

#include "foundation/registry_helpers.h"

namespace {

// The fields are x, y, width and height, so the right edge is x + width.
const ScreenRect kPrimary { 0, 0, 1280, 1024 };
// A second screen to the right, raised 500 pixels above the primary's top.
const ScreenRect kRaisedRight { 1280, -500, 1920, 1080 };
// A second screen to the right, shorter than the primary.
const ScreenRect kShortRight { 1280, 0, 1280, 512 };

TEST(WindowOnMonitorTest, CornersAreTestedAgainstEachScreen)
{
    struct Case {
        const char* what;
        int x, y, width, height;
        std::vector<ScreenRect> screens;
        bool expected;
    };
    // One visible corner is enough. Each screen is tested alone: the point 1400,800 lies inside
    // the rectangle around both screens but on neither. A window at 0,0 without size counts as
    // never saved, while one without size elsewhere is tested as a point.
    const Case cases[] = {
        { "a window in the top-left corner", 0, 0, 400, 300, { kPrimary }, true },
        { "never saved, no size", 0, 0, 0, 0, { kPrimary }, false },
        { "on the primary", 100, 100, 400, 300, { kPrimary }, true },
        { "point on the primary", 100, 100, 0, 0, { kPrimary }, true },
        { "screen since removed", 1500, 100, 400, 300, { kPrimary }, false },
        { "left part off screen, top-right corner shows", -300, 100, 400, 300, { kPrimary }, true },
        { "title bar above every screen", 100, -200, 400, 150, { kPrimary }, false },
        { "on a screen raised above the primary's top", 1500, -400, 400, 300, { kPrimary, kRaisedRight },
            true },
        { "beside the primary but below the short screen", 1400, 800, 400, 300, { kPrimary, kShortRight },
            false },
        { "on the short screen", 1400, 100, 400, 300, { kPrimary, kShortRight }, true },
        { "no screens at all", 100, 100, 400, 300, {}, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWindowPositionOnMonitor(c.x, c.y, c.width, c.height, c.screens), c.expected) << c.what;
}

TEST(FitOnScreenTest, TheWholeWindowLiesOnTheScreenThatShowsItsTitleBar)
{
    struct Case {
        const char* what;
        ScreenRect window;
        std::vector<ScreenRect> screens;
        ScreenRect expected;
    };
    // A window that overhangs is moved just far enough: x 1000 with width 400 ends at 1400, so x
    // becomes 1280 - 400 = 880. On the short screen 100 + 500 passes 512, so y becomes 12. Only a
    // window larger than its screen is shrunk, as on the raised screen, where height 1200 becomes
    // 1080 and y its top, -500. With no screen showing it, the window is returned unchanged.
    const Case cases[] = {
        { "already on the screen", { 100, 100, 400, 300 }, { kPrimary }, { 100, 100, 400, 300 } },
        { "right and bottom edges off", { 1000, 900, 400, 300 }, { kPrimary }, { 880, 724, 400, 300 } },
        { "left edge off", { -300, 100, 400, 300 }, { kPrimary }, { 0, 100, 400, 300 } },
        { "larger than the screen", { 300, 200, 1600, 1100 }, { kPrimary }, { 0, 0, 1280, 1024 } },
        { "on the raised screen, bottom off", { 1500, -400, 400, 1200 }, { kPrimary, kRaisedRight },
            { 1500, -500, 400, 1080 } },
        { "on the short screen, bottom off", { 1400, 100, 400, 500 }, { kPrimary, kShortRight },
            { 1400, 12, 400, 500 } },
        { "no screen shows it", { 3000, 100, 400, 300 }, { kPrimary }, { 3000, 100, 400, 300 } },
    };
    for (const Case& c : cases) {
        const ScreenRect fitted = FitOnScreen(c.window, c.screens);
        EXPECT_EQ(fitted.x, c.expected.x) << c.what;
        EXPECT_EQ(fitted.y, c.expected.y) << c.what;
        EXPECT_EQ(fitted.width, c.expected.width) << c.what;
        EXPECT_EQ(fitted.height, c.expected.height) << c.what;
    }
}

constexpr const char* kPulldockSettingsKey = "Software\\Marrowgate\\Kelvane\\Pulldock";

// Returns the fallback when the value is missing. The default 12345 lies outside the range that
// Save writes, so it cannot be mistaken for a saved coordinate.
int ReadInt(const char* name, int fallback = 12345)
{
    int value = fallback;
    GetRegValueInt(HKEY_CURRENT_USER, kPulldockSettingsKey, name, &value);
    return value;
}

TEST(WindowPlacementValuesTest, LoadsSavedCornerAndMissingValuesGiveZero)
{
    WindowPlacementValues values;
    values.Load(kPulldockSettingsKey, "FreshWindow");
    EXPECT_EQ(values.x, 0);
    EXPECT_EQ(values.y, 0);

    SetRegValueInt(HKEY_CURRENT_USER, kPulldockSettingsKey, "Browser_xPos", 320);
    SetRegValueInt(HKEY_CURRENT_USER, kPulldockSettingsKey, "Browser_yPos", -12);
    // Loading again with another name replaces both the corner and the name, so one object can
    // serve several windows.
    values.Load(kPulldockSettingsKey, "Browser");
    EXPECT_EQ(values.x, 320);
    EXPECT_EQ(values.y, -12);

    // A null key leaves the object unbound and resets the corner to zero, so the Save below has
    // nowhere to write.
    values.Load(nullptr, "Browser");
    EXPECT_EQ(values.x, 0);
    values.x = 50;
    values.Save();
    EXPECT_EQ(ReadInt("_xPos"), 12345) << "an unbound corner is not written";
}

TEST(WindowPlacementValuesTest, SavesOnlyCoordinatesInRange)
{
    struct Case {
        int value;
        bool written;
    };
    // Both ends of the range are included: -40 and 7999 are written, -41 and 8000 are not.
    for (const Case& c : { Case { -41, false }, { -40, true }, { 7999, true }, { 8000, false } }) {
        WindowPlacementValues values;
        // Load must come first: it binds the key and name that Save uses, and it overwrites x and
        // y.
        values.Load(kPulldockSettingsKey, "Ranged");
        values.x = c.value;
        values.y = c.value;
        values.Save();
        const int expected = c.written ? c.value : 12345;
        EXPECT_EQ(ReadInt("Ranged_xPos"), expected) << c.value;
        EXPECT_EQ(ReadInt("Ranged_yPos"), expected) << c.value;
        // Clears what this case wrote. Otherwise 8000, which is not saved, would read back the
        // 7999 of the case before.
        SetRegValueInt(HKEY_CURRENT_USER, kPulldockSettingsKey, "Ranged_xPos", 12345);
        SetRegValueInt(HKEY_CURRENT_USER, kPulldockSettingsKey, "Ranged_yPos", 12345);
    }
}

} // namespace
