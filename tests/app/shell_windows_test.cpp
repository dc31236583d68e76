// Smoke tests of the shell's small windows on the virtual display.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <string>

#include "app/frame_state.h"
#include "app/log_msg_window.h"
#include "app/splash_wnd.h"
#include "foundation/registry_helpers.h"
#include "platform/registry.h"
#include "shell/settings_table.h"
#include "tests/support/wx_pump.h"

namespace {

// Destroy only schedules a top-level window's deletion. Running the pending events and the idle
// work lets it finish before the next window or test.
void Flush()
{
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

// Stands in for the main window by being the application's top window, since the functions under
// test are handed no frame. Its twelve menus leave two beyond the ten that greying reaches.
class MainFrameStandIn {
public:
    MainFrameStandIn()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Kelvane");
        auto* bar = new wxMenuBar;
        for (int i = 0; i < 12; ++i)
            bar->Append(new wxMenu, wxString::Format("Menu%d", i));
        frame->SetMenuBar(bar);
        // Each bar has a button, a separator and a button at positions 0, 1 and 2, with ids 100
        // and 200 on the first bar, 101 and 201 on the second. The button behind the separator
        // shows whether the whole bar is covered.
        for (int t = 0; t < 2; ++t) {
            auto* toolbar = new wxToolBar(frame, wxID_ANY);
            toolbar->AddTool(100 + t, "A", wxBitmap(16, 16));
            toolbar->AddSeparator();
            toolbar->AddTool(200 + t, "B", wxBitmap(16, 16));
            toolbar->Realize();
            toolbars[t] = toolbar;
        }
        wxTheApp->SetTopWindow(frame);
    }
    ~MainFrameStandIn()
    {
        // With no top window set, wxWidgets falls back to the first top-level window it still has.
        // GetTopWindow therefore gives null only once the frame is destroyed too.
        wxTheApp->SetTopWindow(nullptr);
        testsupport::DestroyAndPump(frame);
    }
    wxFrame* frame;
    wxToolBar* toolbars[2];
};

TEST(FrameStateTest, GreysAndRestoresMenusAndEveryToolbarButton)
{
    MainFrameStandIn main;
    // The two switches run in opposite senses: 1 greys the menus here, while true enables the
    // toolbars below.
    GreyMainMenus(1);
    EXPECT_TRUE(AreMainMenusGreyed());
    wxMenuBar* bar = main.frame->GetMenuBar();
    for (size_t i = 0; i < 10; ++i)
        EXPECT_FALSE(bar->IsEnabledTop(i)) << i;
    EXPECT_TRUE(bar->IsEnabledTop(10)); // only the first ten
    GreyMainMenus(0);
    EXPECT_FALSE(AreMainMenusGreyed());
    for (size_t i = 0; i < 10; ++i)
        EXPECT_TRUE(bar->IsEnabledTop(i)) << i;

    EnableMainFrameToolbars(false);
    for (wxToolBar* toolbar : main.toolbars) {
        EXPECT_FALSE(toolbar->IsEnabled());
        // GetToolEnabled takes an id, so each button is looked up by position first. Bar and
        // buttons are checked apart because each has its own enabled state.
        EXPECT_FALSE(toolbar->GetToolEnabled(toolbar->GetToolByPos(0)->GetId()));
        EXPECT_FALSE(toolbar->GetToolEnabled(toolbar->GetToolByPos(2)->GetId()));
    }
    EnableMainFrameToolbars(true);
    for (wxToolBar* toolbar : main.toolbars) {
        EXPECT_TRUE(toolbar->IsEnabled());
        EXPECT_TRUE(toolbar->GetToolEnabled(toolbar->GetToolByPos(2)->GetId()));
    }
}

TEST(FrameStateTest, WithoutAMainWindowNothingChanges)
{
    {
        MainFrameStandIn main;
        GreyMainMenus(1);
    }
    ASSERT_EQ(wxTheApp->GetTopWindow(), nullptr);
    // The state stays as the last main window left it, whichever way it is asked.
    GreyMainMenus(0);
    EXPECT_TRUE(AreMainMenusGreyed());
    EnableMainFrameToolbars(true);

    MainFrameStandIn next;
    // The new frame's menus start out enabled although the remembered state still says greyed.
    // Restoring has to clear that state as well.
    GreyMainMenus(0);
    EXPECT_FALSE(AreMainMenusGreyed());
    EXPECT_TRUE(next.toolbars[0]->IsEnabled());
}

class LogMsgWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The history outlives the windows and is shared by the tests, and a stored corner would
        // decide where the next window opens. Both are cleared so that no test depends on an
        // earlier one.
        LogMessageHistory().Clear();
        platform::DeleteRegistryValue(
            platform::RegistryHive::CurrentUser, kKelvaneSettingsKey, "MsgWndPosLeft");
        platform::DeleteRegistryValue(
            platform::RegistryHive::CurrentUser, kKelvaneSettingsKey, "MsgWndPosTop");
    }
};

TEST_F(LogMsgWindowTest, ReopenedWindowShowsTheWholeHistoryAtTheStoredCorner)
{
    bool closed = false;
    auto* window = new CLogMsgWindow(nullptr, [&] { closed = true; });
    window->Show();
    window->AddLine("first");
    window->AddLine("second");
    window->Move(40, 50);
    window->Close();
    Flush();
    EXPECT_TRUE(closed);
    int left = 0;
    EXPECT_EQ(GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MsgWndPosLeft", &left), ERROR_SUCCESS);
    EXPECT_EQ(left, 40);

    const std::string whileClosed = "logged while closed";
    LogMessageHistory().Add(whileClosed);
    auto* reopened = new CLogMsgWindow(nullptr);
    // Two lines came in through the first window and one went straight into the history while no
    // window was open.
    ASSERT_EQ(reopened->GetLineCount(), 3);
    EXPECT_EQ(reopened->GetLine(0), "first");
    EXPECT_EQ(reopened->GetLine(2), "logged while closed");
    EXPECT_EQ(reopened->GetPosition(), wxPoint(40, 50));
    reopened->Destroy();
    Flush();
}

TEST_F(LogMsgWindowTest, LongLineWidensTheScrollRangeAndAShortOneLeavesIt)
{
    auto* window = new CLogMsgWindow(nullptr);
    window->AddLine(std::string(300, 'W').c_str());
    const int wide = window->GetHorizontalExtent();
    EXPECT_GT(wide, 300);
    window->AddLine("short");
    // The extent follows the widest line so far, not the latest one.
    EXPECT_EQ(window->GetHorizontalExtent(), wide);
    window->Destroy();
    Flush();
}

TEST_F(LogMsgWindowTest, HistoryAndListKeepOnlyTheLatestLines)
{
    const std::size_t limit = LogMessageHistory().Capacity();
    // Five lines more than fit push out "early 0" to "early 4", so the oldest one left is "early
    // 5".
    for (std::size_t i = 0; i < limit + 5; ++i)
        LogMessageHistory().Add("early " + std::to_string(i));
    EXPECT_EQ(LogMessageHistory().Size(), limit);
    EXPECT_EQ(LogMessageHistory().Lines().front(), "early 5");

    // Opened on a full history, the window shows it; a line added drops the oldest.
    auto* window = new CLogMsgWindow(nullptr);
    ASSERT_EQ(window->GetLineCount(), static_cast<int>(limit));
    EXPECT_EQ(window->GetLine(0), "early 5");
    // Three more lines push out "early 5" to "early 7", in the list and the history alike, and
    // both stay at the limit.
    for (int i = 0; i < 3; ++i)
        window->AddLine(("late " + std::to_string(i)).c_str());
    ASSERT_EQ(window->GetLineCount(), static_cast<int>(limit));
    EXPECT_EQ(window->GetLine(0), "early 8");
    EXPECT_EQ(window->GetLine(static_cast<int>(limit) - 1), "late 2");
    EXPECT_EQ(LogMessageHistory().Size(), limit);
    EXPECT_EQ(LogMessageHistory().Lines().back(), "late 2");
    window->Destroy();
    Flush();
}

TEST(SplashWndTest, ShowsOnceWhenEnabledAndAKeyHidesItAndIsConsumed)
{
    CSplashWnd::EnableSplashScreen(false);
    CSplashWnd::ShowSplashScreen(nullptr);
    EXPECT_FALSE(CSplashWnd::IsShowing());

    CSplashWnd::EnableSplashScreen(true);
    CSplashWnd::ShowSplashScreen(nullptr);
    EXPECT_TRUE(CSplashWnd::IsShowing());
    // A key event object given a motion type stands for input that is not a key press. It must be
    // passed on and leave the splash up, or the real key below would not be consumed.
    wxKeyEvent move(wxEVT_MOTION);
    EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(move));
    wxKeyEvent key(wxEVT_KEY_DOWN);
    EXPECT_TRUE(CSplashWnd::PreTranslateAppMessage(key));
    EXPECT_FALSE(CSplashWnd::IsShowing());
    EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(key)); // no splash: the key goes on
    Flush();
}

TEST(SplashWndTest, HidesItselfAfterItsTime)
{
    CSplashWnd::EnableSplashScreen(true);
    CSplashWnd::ShowSplashScreen(nullptr);
    ASSERT_TRUE(CSplashWnd::IsShowing());
    // The watch runs from its construction, just after the splash appeared. At least 500 ms shows
    // that the splash stayed up for a while instead of going with the first events pumped.
    wxStopWatch watch;
    EXPECT_TRUE(testsupport::PumpUntil([] { return !CSplashWnd::IsShowing(); }));
    EXPECT_GE(watch.Time(), 500);
    // The switch is static and outlasts the test, so it is turned off again for whatever runs
    // next.
    CSplashWnd::EnableSplashScreen(false);
    Flush();
}

} // namespace
