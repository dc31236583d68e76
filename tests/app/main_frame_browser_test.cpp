// The main window's own browser window.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/docview.h>

#include "app/main_frame.h"
#include "platform/named_mutex.h"
#include "tests/support/fixture_server.h"
#include "tests/support/wx_pump.h"
#include "tests/support/wx_window_driving.h"
#include "web/ui/web_browser_dlg.h"

using testsupport::FindTopLevel;
using testsupport::PumpUntil;

// Takes one browser window from a refused address through loading to its close by the frame,
// checking at each stage both the top-level windows and the named mutex.
TEST(MainFrameBrowser, ABlockedPageHasNoBackAndTheFrameClosesTheWindow)
{
    if (!wxTheApp)
        GTEST_SKIP() << "no display";
    // The frame's command ids are above the 16-bit range wx checks for.
    wxAssertHandler_t assertHandler = wxSetAssertHandler(nullptr);
    testsupport::FixtureServer server;
    server.Serve("/quote", 200, "<html><head><title>Quote</title></head><body>VOD</body></html>");
    wxDocManager manager;
    auto* frame = new CMainFrame(&manager, "Kelvane");
    frame->Show();

    // The refused address must leave no window behind, so the lookup after the next call can only
    // find the one that call opened.
    EXPECT_FALSE(frame->OpenWebBrowser(true, "file:///etc/passwd"));
    EXPECT_EQ(FindTopLevel<CWebBrowserDlg>(), nullptr);
    ASSERT_TRUE(frame->OpenWebBrowser(true, ("http://" + server.Host() + "/quote").c_str()));
    CWebBrowserDlg* window = FindTopLevel<CWebBrowserDlg>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsInputBlocked());
    EXPECT_FALSE(window->FindWindow(kKelvaneBrowser.backId)->IsEnabled());
    const std::string mutex = CWebBrowserDlg::MutexName(kKelvaneBrowser);
    EXPECT_TRUE(platform::NamedMutex::Exists(mutex, platform::MutexScope::Process));
    // Waiting for a request proves the window really fetched the page, not just that it opened.
    EXPECT_TRUE(PumpUntil([&] { return server.Requests("/quote") > 0; }));

    frame->CloseWebBrowser();
    // The window may go only once pending events run, so the mutex is checked after it has gone.
    EXPECT_TRUE(PumpUntil([] { return FindTopLevel<CWebBrowserDlg>() == nullptr; }));
    EXPECT_FALSE(platform::NamedMutex::Exists(mutex, platform::MutexScope::Process));
    // The frame holds a pointer to the local manager, so it is destroyed before that goes out of
    // scope.
    testsupport::DestroyAndPump(frame);
    wxSetAssertHandler(assertHandler);
}
