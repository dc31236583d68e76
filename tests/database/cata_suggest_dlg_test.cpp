// The data suggestions under the virtual display: which buttons close it, and
// the QIF import handed to the main window after it has gone.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include "database/cata_suggest_dlg.h"
#include "tests/database/fake_database_host.h"
#include "tests/support/wx_screenshot.h"
#include "tests/support/wx_window_driving.h"

namespace {

using testsupport::PressButton;
using testsupport::WhenOpen;

// A host with a real main window that counts the QIF import commands it receives.
class MainWindowHost : public FakeDatabaseHost {
public:
    MainWindowHost()
        : m_frame(new wxFrame(nullptr, wxID_ANY, "Kelvane"))
    {
        // The import command arrives here as an ordinary menu event, so the count shows what the
        // frame received, not what the dialog recorded.
        m_frame->Bind(wxEVT_MENU, [this](wxCommandEvent&) { ++imports; }, CataSuggestDlg::kImportQifCommand);
    }
    ~MainWindowHost() override { m_frame->Destroy(); }
    wxWindow* MainWindow() override { return m_frame; }

    int imports = 0;

private:
    wxFrame* m_frame;
};

class CataSuggestDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running; without an application object no
        // frame or dialog can be created.
        if (!wxTheApp)
            GTEST_SKIP() << "no display";
    }
};

} // namespace

TEST_F(CataSuggestDlgTest, HelpersKeepItOpenAndTheQifImportComesAfterItCloses)
{
    MainWindowHost host;
    CataSuggestDlg dialog(nullptr);
    bool stillOpen = false;
    // Set up before ShowModal, which does not return until the dialog closes; the presses have to
    // run inside its modal loop.
    WhenOpen<CataSuggestDlg>([&](CataSuggestDlg& shown) {
        EXPECT_TRUE(testsupport::TakeScreenshot(shown, "database_data_suggestions"));
        PressButton(shown, CataSuggestDlg::kEditSecuritiesListId);
        PressButton(shown, CataSuggestDlg::kCitifeedSiteId);
        PressButton(shown, CataSuggestDlg::kCitifeedAccountId);
        // Read after the three helper buttons but before the import button, which ends the modal
        // loop.
        stillOpen = shown.IsModal();
        PressButton(shown, CataSuggestDlg::kImportQifId);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(host.Saw("pulldock: /EDT_WORKING_SCRTY_LIST"));
    EXPECT_TRUE(host.Saw("preferences: 4"));
    ASSERT_TRUE(host.Saw("open: http"));
    // The working-list button is pressed first and takes event 0, so the page opened by the next
    // button is event 1.
    EXPECT_NE(host.events.at(1).find("/citifeed.html"), std::string::npos) << host.events.at(1);
    EXPECT_EQ(host.imports, 0); // nothing starts while the dialog is up
    // The count is 0 after ShowModal and 1 after the flush: the command waits in the event queue
    // and is not handled inside the dialog.
    testsupport::Flush();
    EXPECT_EQ(host.imports, 1);
}

TEST_F(CataSuggestDlgTest, BothDataButtonsAskForTheDownloadAndEscapeDoesNot)
{
    MainWindowHost host;
    for (int id : { CataSuggestDlg::kGetFreeDataId, CataSuggestDlg::kGetDefaultDataId }) {
        CataSuggestDlg dialog(nullptr);
        WhenOpen<CataSuggestDlg>([id](CataSuggestDlg& shown) { PressButton(shown, id); });
        EXPECT_EQ(dialog.ShowModal(), wxID_OK) << id;
    }
    CataSuggestDlg dialog(nullptr);
    WhenOpen<CataSuggestDlg>([](CataSuggestDlg& shown) { testsupport::PressEscape(shown); });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    // Flushed first so that an import command left waiting by one of the three dialogs would be
    // counted.
    testsupport::Flush();
    EXPECT_EQ(host.imports, 0);
}
