// The colour button's frame and the colour picker's rules.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/registry_helpers.h"
#include "shell/settings_table.h"
#include "shell/colour_button_frame.h"
#include "shell/colour_picker_model.h"
#include "shell/custom_colours.h"

namespace {


// Checks the colour button's frame lines, the colour picker model and the picker's placement,
// mostly through tables of inputs with their expected results. The picker tests work on two stores
// that outlive a model: the registry values "CustomColour0" and up, and the shared custom colours.
// Their fixture resets both before each test, so that no colour accepted in one test shows up in
// another. The frame and placement tests need no such state.
ColourValue Grey(int level)
{
    return MakeColourValue(level, level, level);
}

TEST(ColourButtonFrameTest, DepthGivesLinesRaisedOrSunken)
{
    // The rectangle is 20 by 10, and a line's end point lies one past its last pixel, hence 20 and
    // 10 beside edges at 19 and 9. Each ring is listed top, left, bottom, right, and the second
    // ring lies one pixel further in. The vectors are compared whole, so the order of the lines
    // counts too.
    const struct {
        int depth;
        std::vector<FrameSegment> segments;
    } cases[] = {
        { 0, {} },
        { -1,
            { { 0, 0, 20, 0, Grey(128) }, { 0, 0, 0, 10, Grey(128) }, { 1, 9, 20, 9, Grey(255) },
                { 19, 1, 19, 10, Grey(255) } } },
        { 2,
            { { 0, 0, 20, 0, Grey(255) }, { 0, 0, 0, 10, Grey(255) }, { 1, 9, 20, 9, Grey(127) },
                { 19, 1, 19, 10, Grey(127) }, { 1, 1, 19, 1, Grey(223) }, { 1, 1, 1, 9, Grey(223) },
                { 2, 8, 19, 8, Grey(85) }, { 18, 2, 18, 9, Grey(85) } } },
        // Sunken: dark above, light below, the innermost lower edges near-black.
        { -2,
            { { 0, 0, 20, 0, Grey(127) }, { 0, 0, 0, 10, Grey(127) }, { 1, 9, 20, 9, Grey(255) },
                { 19, 1, 19, 10, Grey(255) }, { 1, 1, 19, 1, Grey(85) }, { 1, 1, 1, 9, Grey(85) },
                { 2, 8, 19, 8, Grey(1) }, { 18, 2, 18, 9, Grey(1) } } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColourButtonFrame(0, 0, 20, 10, c.depth), c.segments) << "depth " << c.depth;
}

class ColourPickerModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < CCustomColours::kCount; ++i)
            platform::DeleteRegistryValue(
                platform::RegistryHive::CurrentUser, kKelvaneSettingsKey, ("CustomColour" + std::to_string(i)).c_str());
        CCustomColours::Shared().fill(Grey(255));
    }
    // A missing value leaves the -1 in place, which no colour from 0 to 0xFFFFFF can be mistaken
    // for.
    static int Stored(int index)
    {
        int value = -1;
        GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, ("CustomColour" + std::to_string(index)).c_str(), &value);
        return value;
    }
};

TEST_F(ColourPickerModelTest, StartsWithTheColourAndTheStoredCustomColours)
{
    // Stored before the model is made, since the model is expected to hold it without a further
    // call.
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "CustomColour3", 0x123456);
    CColourPickerModel model(0x00F6C674);
    EXPECT_EQ(model.GetColour(), 0x00F6C674u);
    EXPECT_EQ(model.GetComponent(0), 0x74);
    EXPECT_EQ(model.GetComponent(2), 0xF6);
    EXPECT_EQ(model.GetCustomColours()[3], 0x123456u);
    EXPECT_EQ(model.GetCustomColours()[4], Grey(255)) << "a missing value keeps its colour";
}

// Component 0 is the lowest byte, so " 16 " in component 1 gives 0x10 shifted by eight bits,
// 0x001000. A refused text must leave the starting colour 0.
TEST_F(ColourPickerModelTest, ComponentFieldsTakeOnlyLevels)
{
    const struct {
        int component;
        const char* text;
        bool taken;
        ColourValue colour;
    } cases[] = {
        { 0, "255", true, 0x0000FF },
        { 1, " 16 ", true, 0x001000 },
        { 2, "0", true, 0x000000 },
        { 2, "128", true, 0x800000 },
        { 0, "256", false, 0 },
        { 0, "-1", false, 0 },
        { 0, "1.5", false, 0 },
        { 0, "", false, 0 },
        { 0, "red", false, 0 },
        { 3, "1", false, 0 },
    };
    for (const auto& c : cases) {
        CColourPickerModel model(0);
        EXPECT_EQ(model.SetComponent(c.component, c.text), c.taken) << c.component << " " << c.text;
        EXPECT_EQ(model.GetColour(), c.colour) << c.component << " " << c.text;
    }
}

TEST_F(ColourPickerModelTest, CustomColoursAreStoredOnlyOnAccept)
{
    {
        CColourPickerModel cancelled(0x0000FF);
        cancelled.AddToCustom();
    }
    EXPECT_EQ(Stored(0), -1);
    EXPECT_EQ(CCustomColours::Shared()[0], Grey(255)) << "a cancelled picker changes nothing";

    CColourPickerModel model(0x0000FF);
    model.AddToCustom();
    model.SetColour(0x00FF00);
    model.AddToCustom();
    // Selecting a slot takes over its colour, so the new colour has to be set after it. The first
    // two adds filled slots 0 and 1; this one fills 15, the last, and the next slot is 0 again.
    model.SelectCustom(15);
    model.SetColour(0x808080);
    model.AddToCustom();
    EXPECT_EQ(model.GetCustomSlot(), 0) << "adding goes round the slots";
    model.SelectCustom(1);
    EXPECT_EQ(model.GetColour(), 0x00FF00u);
    ASSERT_TRUE(model.Accept());
    EXPECT_EQ(Stored(0), 0x0000FF);
    EXPECT_EQ(Stored(1), 0x00FF00);
    // Slot 2 was never added to, yet accepting writes its white as well.
    EXPECT_EQ(Stored(2), 0xFFFFFF);
    EXPECT_EQ(Stored(15), 0x808080);
    EXPECT_EQ(CColourPickerModel(0).GetCustomColours()[15], 0x808080u);
}

TEST(PickerPlacementTest, StaysInsideTheWorkArea)
{
    // A 300 by 250 picker in a 1280 by 1000 area: x 1200 would end at 1500, so it moves back to
    // 980.
    const struct {
        int x, y;
        int expectedX, expectedY;
    } cases[] = {
        { 100, 100, 100, 100 },
        { 1200, 100, 1280 - 300, 100 },
        { 100, 900, 100, 1000 - 250 },
        { -40, -10, 0, 0 },
    };
    for (const auto& c : cases) {
        const PickerPosition at = PlacePicker(c.x, c.y, 300, 250, 0, 0, 1280, 1000);
        EXPECT_EQ(at.x, c.expectedX) << c.x;
        EXPECT_EQ(at.y, c.expectedY) << c.y;
    }
}

} // namespace
