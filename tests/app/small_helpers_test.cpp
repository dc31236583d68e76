#include <gtest/gtest.h>

#include <wx/app.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "app/about_dlg.h"
#include "app/system_error_text.h"
#include "charts/curve_colour.h"
#include "platform/process.h"
#include "shell/help_viewer.h"

namespace {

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
        if (std::abs(colour - last) < 50) {
            // Only a rotated colour may land close: rotating it back gives a close one too.
            const int unrotated = Blue(colour) + Red(colour) * 256 + Green(colour) * 65536;
            EXPECT_LT(std::abs(unrotated - last), 50) << std::hex << colour << " after " << last;
        }
        last = colour;
    }
}

TEST(SystemErrorTextTest, CopiesAtMostTheBuffer)
{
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
    CAboutDlg dlg(nullptr);
    const wxWindow* version = dlg.FindWindow(CAboutDlg::kVersionTextId);
    ASSERT_NE(version, nullptr);
    EXPECT_TRUE(version->GetLabel().StartsWith("Kelvane Version 1."));
    EXPECT_EQ(dlg.GetTitle(), "About Kelvane");
}

} // namespace
