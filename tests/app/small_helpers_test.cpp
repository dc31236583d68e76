/*
 * Exercises small helpers of the application: curve colours and their contrast, system error text,
 * help topic lookup and the about box. A colour travels as one integer with red in the lowest
 * byte, and the three helpers at the top take it apart for the range and rotation checks. The
 * contrast tests first pin the scale of ContrastRatio and then use it to judge what ReadableOn and
 * NextChartCurveColour return. One of them changes the background in thePreferences and sets it
 * back after its loop.
 */
#include <gtest/gtest.h>

#include <wx/app.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/about_dlg.h"
#include "app/pref_colour_schemes.h"
#include "app/system_error_text.h"
#include "charts/curve_colour.h"
#include "platform/process.h"
#include "shell/help_viewer.h"
#include "shell/preferences_dlg.h"

namespace {

// Red is the lowest byte, then green, then blue: 0x3A353B splits into red 0x3B (59), green 0x35
// (53) and blue 0x3A (58).
int Red(int colour)
{
    return colour & 0xFF;
}
int Green(int colour)
{
    return (colour >> 8) & 0xFF;
}
int Blue(int colour)
{
    return (colour >> 16) & 0xFF;
}

TEST(CurveColourTest, ComponentsStayInTheirKindsRange)
{
    struct Case {
        int kind;
        int low;
        int high;
    };
    // Bounds are inclusive and hold for each component alone; the last row accepts the whole range
    // of a byte.
    for (const Case& c :
        { Case { 1, 50, 254 }, Case { 2, 127, 254 }, Case { 3, 0, 127 }, Case { 9, 0, 255 } }) {
        for (int i = 0; i < 500; ++i) {
            const int colour = NextRandomCurveColour(c.kind);
            for (int component : { Red(colour), Green(colour), Blue(colour) }) {
                EXPECT_GE(component, c.low) << c.kind;
                EXPECT_LE(component, c.high) << c.kind;
            }
        }
    }
}

TEST(CurveColourTest, ConsecutiveColoursAreNotNearlyTheSameUnlessTheRotationIsToo)
{
    int last = NextRandomCurveColour(3);
    for (int i = 0; i < 2000; ++i) {
        const int colour = NextRandomCurveColour(3);
        // The packed numbers are compared, so a step of green weighs 256 and one of blue 65536.
        // Kind 3 keeps components at 127 or below, so a difference under 50 means equal green and
        // blue, and reds less than 50 apart.
        if (std::abs(colour - last) < 50) {
            // Only a rotated colour may land close: rotating it back gives a close one too.
            const int unrotated = Blue(colour) + Red(colour) * 256 + Green(colour) * 65536;
            EXPECT_LT(std::abs(unrotated - last), 50) << std::hex << colour << " after " << last;
        }
        last = colour;
    }
}

TEST(CurveColourTest, ContrastRatioRunsFromOneToTwentyOne)
{
    // Swapping the two colours must not change the ratio, hence both orders of black and white.
    EXPECT_DOUBLE_EQ(ContrastRatio(0x000000, 0xFFFFFF), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(0xFFFFFF, 0x000000), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(0x3A353B, 0x3A353B), 1.0);
    // The curve Chart All drew, RGB (59,53,58), on the dark background: hardly there.
    EXPECT_LT(ContrastRatio(0x3A353B, 0x0A0A0A), 2.0);
}

// Every colour an added curve may be given reads on every background a chart
// may have: the settings' default, each colour scheme's, and the hardest ones
// (a grey as far from white as from black, full colours).
TEST(CurveColourTest, EveryCurveColourReadsOnEveryBackground)
{
    // These are in the same byte order as the curve colours: 0x0000FF is full red, 0xFF0000 full
    // blue and 0x00FFFF yellow.
    std::vector<ChartColour> backgrounds { 0x0A0A0A, 0x000000, 0xFFFFFF, 0x808080, 0x767676, 0x0000FF, 0x00FF00,
        0xFF0000, 0x00FFFF };
    for (ColourScheme scheme : { ColourScheme::White, ColourScheme::Black, ColourScheme::Grey })
        backgrounds.push_back(static_cast<ChartColour>(SchemeColours(scheme)[0]));
    for (ChartColour background : backgrounds) {
        int moved = 0;
        // Steps of 15 reach both 0 and 255, which gives 18 values a component and 5832 colours for
        // each background.
        for (int red = 0; red < 256; red += 15)
            for (int green = 0; green < 256; green += 15)
                for (int blue = 0; blue < 256; blue += 15) {
                    const ChartColour colour = static_cast<ChartColour>(red | green << 8 | blue << 16);
                    const ChartColour readable = ReadableOn(colour, background);
                    ASSERT_GE(ContrastRatio(readable, background), kMinCurveContrast)
                        << std::hex << colour << " on " << background;
                    if (ContrastRatio(colour, background) >= kMinCurveContrast) {
                        ASSERT_EQ(readable, colour) << "a readable colour stays as it is";
                    }
                    moved += readable != colour ? 1 : 0;
                }
        // Without a colour that had to change, the loop would have shown nothing about how
        // ReadableOn adjusts one.
        EXPECT_GT(moved, 0) << std::hex << background;
    }
}

// The colours Chart All and the value chart's markers take follow the
// background the charts are drawn on.
TEST(CurveColourTest, AddedCurvesReadOnTheChartsBackgroundSetting)
{
    const int kept = thePreferences.GetBackGroundColour();
    for (ColourScheme scheme : { ColourScheme::White, ColourScheme::Black, ColourScheme::Grey }) {
        const ChartColour background = static_cast<ChartColour>(SchemeColours(scheme)[0]);
        thePreferences.SetBackGroundColour(static_cast<int>(background));
        for (int i = 0; i < 500; ++i) {
            // The background is not passed in, so the colour can only fit it if the call takes the
            // preference set above into account.
            const ChartColour colour = NextChartCurveColour(kLightCurveColour);
            ASSERT_GE(ContrastRatio(colour, background), kMinCurveContrast) << std::hex << colour;
        }
    }
    thePreferences.SetBackGroundColour(kept);
}

TEST(SystemErrorTextTest, CopiesAtMostTheBuffer)
{
    // Room for five characters and the terminator. The x's would show up in the comparison with
    // the whole text if nothing were written.
    char small[6] = "xxxxx";
    EXPECT_EQ(GetSystemErrorText(ENOENT, small, sizeof small), ENOENT);
    EXPECT_EQ(std::strlen(small), 5u);
    char whole[256];
    GetSystemErrorText(ENOENT, whole, sizeof whole);
    EXPECT_EQ(std::string(whole).substr(0, 5), small);
    EXPECT_EQ(GetSystemErrorText(EACCES, nullptr, 10), EACCES);
}

TEST(HelpViewerTest, TopicsStayInsideTheHelpFolder)
{
    // A row with a zero id ends the table. An id that is not found comes back unchanged, so 77
    // stays 77, and the 9 beside the closing zero is not used.
    const HelpContextPair table[] = { { 1001, 5 }, { 1002, 6 }, { 0, 0 } };
    EXPECT_EQ(LookupHelpContextId(1002, table), 6u);
    EXPECT_EQ(LookupHelpContextId(77, table), 77u);
    const HelpContextPair empty[] = { { 0, 9 } };
    EXPECT_EQ(LookupHelpContextId(77, empty), 77u);

    EXPECT_EQ(std::string(GetHelpFilePath()), platform::OwnProgramFolder() + "/help");
    EXPECT_EQ(HelpTopicPath("/../../etc/passwd"), "");
    EXPECT_EQ(HelpTopicPath("/KelvaneHtmlHelpFiles/missing.html"), "");
    EXPECT_EQ(HelpTopicPath(nullptr), "");
}

TEST(AboutDlgTest, ShowsTheVersionLine)
{
    // The dialog is built without a parent and is not shown; its label can be read as soon as the
    // constructor has run.
    CAboutDlg dlg(nullptr);
    const wxWindow* version = dlg.FindWindow(CAboutDlg::kVersionTextId);
    ASSERT_NE(version, nullptr);
    EXPECT_TRUE(version->GetLabel().StartsWith("Kelvane Version 1."));
    EXPECT_EQ(dlg.GetTitle(), "About Kelvane");
}

} // namespace
