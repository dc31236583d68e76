/*
 * Checks where the browser window may go, first on plain strings and then in a real window fed by
 * a local server with two linked pages. The window tests open a page through the owner and pump
 * events until the window shows it, since loading, moving and closing finish only as events are
 * handled. The owner's Window() turns null once the window has closed, and the tests wait for that
 * before they reopen it or check what closing released. The fixture closes a window still open
 * before the server goes.
 */
#include "web/ui/web_browser_dlg.h"

#include <gtest/gtest.h>

#include <string>

#include <wx/webview.h>

#include "platform/named_mutex.h"
#include "tests/support/fixture_server.h"
#include "tests/support/wx_pump.h"
#include "tests/support/wx_window_driving.h"
#include "web/browser_navigation.h"
#include "web/ui/web_browser_owner.h"

using testsupport::FixtureServer;
using testsupport::PumpUntil;

namespace {

// Two pages that link to each other.
struct Pages {
    FixtureServer server;
    Pages()
    {
        server.Serve("/quote", 200,
            "<html><head><title>Quote</title></head><body><a id='link' href='/other'>other</a></body></html>");
        server.Serve("/other", 200, "<html><head><title>Other</title></head><body>other page</body></html>");
    }
    std::string Url(const char* path) const { return "http://" + server.Host() + path; }
};

// The page has loaded: its address and its title (the page's last word).
bool Shows(CWebBrowserDlg* window, const std::string& url)
{
    // A missing window counts as not loaded yet, so this can be polled at any time.
    if (!window)
        return false;
    wxWebView* browser = window->GetBrowser();
    // The fixture's titles match their paths apart from case: "/quote" gives "quote", and the
    // page's title "Quote" is lowered before comparing.
    const std::string title = url.substr(url.rfind('/') + 1);
    return IsSameWebPage(browser->GetCurrentURL().ToStdString(), url) && !browser->IsBusy()
        && browser->GetCurrentTitle().Lower() == title;
}

void ClickLink(CWebBrowserDlg& window)
{
    // The click comes from inside the page, so it starts a navigation as a user's click on the
    // link would.
    window.GetBrowser()->RunScript("document.getElementById('link').click();");
}

class WebBrowserDlgTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Closing is finished by later events, so they are pumped until no browser window is left;
        // only then are the owner and, after it, the pages destroyed.
        owner.Close();
        PumpUntil([] { return testsupport::FindTopLevel<CWebBrowserDlg>() == nullptr; });
    }
    Pages pages;
    CWebBrowserOwner owner { kPulldockBrowser };
};

} // namespace

TEST(BrowserNavigation, BlockedInputKeepsToTheRequestedPage)
{
    struct Case {
        const char* target;
        bool block;
        bool allowed;
    } cases[] = {
        { "http://q.test/a", true, true },
        { "HTTP://Q.TEST/a#top", true, true },
        { "http://q.test/b", true, false },
        { "http://q.test/b", false, true },
        { "https://q.test/b", false, true },
        { "file:///etc/passwd", false, false },
        { "javascript:alert(1)", false, false },
        { "about:blank", true, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MayNavigate("http://q.test/a", c.target, c.block), c.allowed) << c.target << " " << c.block;
    // A lone slash after the host makes no difference, but the path keeps its letter case.
    EXPECT_TRUE(IsSameWebPage("http://q.test:80", "http://q.test:80/"));
    EXPECT_FALSE(IsSameWebPage("http://q.test/A", "http://q.test/a"));
}

TEST_F(WebBrowserDlgTest, OpensAPageAndReusesTheOpenWindow)
{
    // A refused address must not leave an empty window behind.
    EXPECT_FALSE(owner.Show(nullptr, "file:///etc/passwd", false));
    EXPECT_EQ(owner.Window(), nullptr);
    ASSERT_TRUE(owner.Show(nullptr, pages.Url("/quote"), false));
    CWebBrowserDlg* window = owner.Window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Shows(window, pages.Url("/quote")); }));
    EXPECT_TRUE(platform::NamedMutex::Exists(CWebBrowserDlg::MutexName(kPulldockBrowser), platform::MutexScope::Process));

    ASSERT_TRUE(owner.Show(nullptr, pages.Url("/other"), false));
    // The same pointer shows that the second page went into the open window. The named mutex
    // exists for as long as that window does, and is checked again after closing.
    EXPECT_EQ(owner.Window(), window);
    EXPECT_TRUE(PumpUntil([&] { return Shows(window, pages.Url("/other")); }));
    EXPECT_EQ(window->GetCurrentUrl(), pages.Url("/other"));

    window->Close();
    ASSERT_TRUE(PumpUntil([&] { return owner.Window() == nullptr; }));
    EXPECT_FALSE(platform::NamedMutex::Exists(CWebBrowserDlg::MutexName(kPulldockBrowser), platform::MutexScope::Process));
}

TEST_F(WebBrowserDlgTest, ReopensWhereItWasClosed)
{
    ASSERT_TRUE(owner.Show(nullptr, pages.Url("/quote"), false));
    owner.Window()->Move(123, 145);
    // The move must have taken effect before closing, or the position to be restored might still
    // be the old one.
    ASSERT_TRUE(PumpUntil([&] { return owner.Window()->GetPosition() == wxPoint(123, 145); }));
    owner.Window()->Close();
    ASSERT_TRUE(PumpUntil([&] { return owner.Window() == nullptr; }));
    ASSERT_TRUE(owner.Show(nullptr, pages.Url("/quote"), false));
    EXPECT_TRUE(PumpUntil([&] { return owner.Window()->GetPosition() == wxPoint(123, 145); }))
        << owner.Window()->GetPosition().x << "," << owner.Window()->GetPosition().y;
}

TEST_F(WebBrowserDlgTest, WithInputBlockedALinkLeavesThePageAndBackIsOff)
{
    ASSERT_TRUE(owner.Show(nullptr, pages.Url("/quote"), true));
    CWebBrowserDlg* window = owner.Window();
    ASSERT_TRUE(PumpUntil([&] { return Shows(window, pages.Url("/quote")); }));
    EXPECT_FALSE(window->FindWindow(kPulldockBrowser.backId)->IsEnabled());
    bool asked = false;
    // Bound after the first page has loaded, so only the click can set asked. Without that flag,
    // the count of zero requests below would also pass if the click had done nothing. Skip passes
    // the event on to the window's own handling, which decides on the navigation.
    window->GetBrowser()->Bind(wxEVT_WEBVIEW_NAVIGATING, [&](wxWebViewEvent& event) {
        asked = asked || event.GetURL().EndsWith("/other");
        event.Skip();
    });
    ClickLink(*window);
    ASSERT_TRUE(PumpUntil([&] { return asked; }));
    // The page is still there to be asked, and nothing went to the server.
    ASSERT_TRUE(PumpUntil([&] { return Shows(window, pages.Url("/quote")); }));
    EXPECT_EQ(pages.server.Requests("/other"), 0);
}

TEST_F(WebBrowserDlgTest, BackReturnsToTheRequestedPageAfterALink)
{
    ASSERT_TRUE(owner.Show(nullptr, pages.Url("/quote"), false));
    CWebBrowserDlg* window = owner.Window();
    ASSERT_TRUE(PumpUntil([&] { return Shows(window, pages.Url("/quote")); }));
    ClickLink(*window);
    // The second page must be up before Back is pressed, so that there is a page to return from.
    ASSERT_TRUE(PumpUntil([&] { return Shows(window, pages.Url("/other")); }));
    testsupport::PressButton(*window, kPulldockBrowser.backId);
    EXPECT_TRUE(PumpUntil([&] { return Shows(window, pages.Url("/quote")); }));
}
