// A working-list update against quote sources that hold every request without
// answering: the program's windows keep painting while a request waits, and
// the progress window's Cancel ends the run at once, leaving the other
// securities unasked. The user acts from another thread through the display,
// as a real user's clicks arrive while the program waits.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <thread>

#include <wx/frame.h>

#include "database/web_update.h"
#include "foundation/registry_helpers.h"
#include "tests/pricedata/price_folder_fixture.h"
#include "tests/support/screen_windows.h"
#include "tests/support/wx_pump.h"
#include "tests/web/source_servers.h"

namespace {

constexpr const char* kProgressCaption = "Downloading Data and Updating Database";
constexpr const char* kProbeTitle = "Paint probe of the stalled update";

// A window that counts the times it is drawn.
class PaintProbe : public wxFrame {
public:
    PaintProbe()
        : wxFrame(nullptr, wxID_ANY, kProbeTitle, wxPoint(40, 40), wxSize(240, 120))
    {
        auto* canvas = new wxWindow(this, wxID_ANY);
        canvas->Bind(wxEVT_PAINT, [this, canvas](wxPaintEvent&) {
            wxPaintDC dc(canvas);
            ++paints;
        });
    }
    std::atomic<int> paints { 0 };
};

class StalledWebUpdateTest : public PriceFolderTest {
protected:
    void SetUp() override
    {
        PriceFolderTest::SetUp();
        std::ofstream(Path("CodeNameList.txt"))
            << "VOD,Vodafone\nBARC,Barclays\nTSCO,Tesco\nBP,BP Amoco\nRIO,Rio Tinto\n";
        servers = std::make_unique<webfixtures::SourceServers>();
        servers->maker.Serve("/", 200, "home");
        for (webfixtures::QuoteSource* source : Sources())
            for (const char* path : { "/q", "/table.csv" })
                source->server.Serve(
                    path, testsupport::FixtureReply { .body = "late", .stallMs = testsupport::FixtureReply::kUntilReleased });
        // Far beyond the test's patience: only Cancel can end the first security before the
        // test releases the stall.
        SetRegValueInt(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane", "QuoteSourceTimeoutMs", 3600000);
    }

    std::vector<webfixtures::QuoteSource*> Sources()
    {
        return { &servers->yahoo, &servers->google, &servers->bloomberg, &servers->yahooUK };
    }
    int SourceRequests()
    {
        int n = 0;
        for (webfixtures::QuoteSource* source : Sources())
            n += source->server.Requests();
        return n;
    }
    // Whether any source was asked about a security after the first.
    bool AskedBeyondTheFirst()
    {
        for (webfixtures::QuoteSource* source : Sources())
            for (const testsupport::FixtureRequest& request : source->server.Log())
                for (const char* code : { "BARC", "TSCO", "BP", "RIO" })
                    if (request.target.find(code) != std::string::npos)
                        return true;
        return false;
    }

    std::unique_ptr<webfixtures::SourceServers> servers;
};

TEST_F(StalledWebUpdateTest, WindowsPaintWhileARequestWaitsAndCancelEndsTheRun)
{
    auto* probe = new PaintProbe;
    probe->Show();
    ASSERT_TRUE(testsupport::PumpUntil([probe] { return probe->paints > 0; }));

    std::atomic<bool> repainted { false };
    std::atomic<bool> cancelled { false };
    std::atomic<bool> runEnded { false };
    std::atomic<bool> endedByCancel { false };
    const auto actAsUser = [&] {
        if (!testsupport::Eventually([&] { return SourceRequests() > 0; }))
            return;
        // The display asks for the probe to be drawn again while the request waits.
        const int before = probe->paints;
        repainted = testsupport::Eventually([&] {
            ExposeShownWindowsTitled(kProbeTitle, getpid());
            return probe->paints > before;
        });
        // The progress window's close box is its Cancel.
        cancelled = testsupport::Eventually(
            [] { return CloseShownWindowsTitled(kProgressCaption, getpid()) > 0; });
        // The stall never ends by itself: only Cancel can have ended the run by now.
        endedByCancel = cancelled && testsupport::Eventually([&] { return runEnded.load(); });
    };
    std::thread user([&, sources = Sources()] {
        actAsUser();
        // Whatever the user managed, the stall ends now: the run must not hang.
        for (webfixtures::QuoteSource* source : sources)
            source->server.Release();
    });
    const int updated = UpdateDatabaseFromWeb(nullptr, 1);
    runEnded = true;
    user.join();

    EXPECT_TRUE(repainted) << "the probe was not drawn while the request waited";
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(endedByCancel) << "the run ended only when the sources' stall did";
    EXPECT_EQ(updated, 0);
    EXPECT_FALSE(AskedBeyondTheFirst()) << "the run went on after Cancel";
    EXPECT_TRUE(testsupport::PumpUntil([] { return CountShownWindowsTitled(kProgressCaption, getpid()) == 0; }));
    testsupport::DestroyAndPump(probe);
}

} // namespace
