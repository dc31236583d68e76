// The main window on the virtual display, without the application around it.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "app/frame_state.h"
#include "app/log_msg_window.h"
#include "app/main_frame.h"
#include "app/preferences_dlg.h"
#include "app/toolbar_table.h"
#include "app/update_deferral.h"
#include "platform/messages.h"
#include "platform/program_message.h"
#include "pricedata/price_data_library.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Handles what arrived for about the given time.
void PumpFor(std::chrono::milliseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!wxTheApp)
            GTEST_SKIP() << "no display";
        // The command ids are the fixed ones other programs post, above the
        // 16-bit range that wx asserts on for the sake of Windows; the program
        // itself runs without wx's debug checks.
        m_assertHandler = wxSetAssertHandler(nullptr);
        m_frame = new CMainFrame(&m_manager, "Kelvane");
        m_frame->Show();
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        PumpFor(std::chrono::milliseconds(50));
        wxSetAssertHandler(m_assertHandler);
    }
    int CountFiles(const fs::path& folder) const
    {
        std::error_code error;
        int count = 0;
        for (auto it = fs::recursive_directory_iterator(folder, error); it != fs::recursive_directory_iterator();
             ++it)
            count += it->is_regular_file() ? 1 : 0;
        return count;
    }

    wxDocManager m_manager;
    CMainFrame* m_frame = nullptr;
    wxAssertHandler_t m_assertHandler = nullptr;
};

TEST_F(MainFrameTest, HasItsToolbarsStatusPanesAndClock)
{
    wxToolBar* bars[12] = {};
    ASSERT_EQ(m_frame->GetToolBars(bars, 12), 9);
    // Each button can be told from the others of its toolbar by its picture's size or its tooltip.
    for (int i = 0; i < 9; ++i) {
        const ToolBarInfo& info = MainFrameToolBars()[i];
        for (const ToolBarButton& button : info.buttons) {
            if (!button.id)
                continue;
            const wxToolBarToolBase* tool = bars[i]->FindById(button.id);
            ASSERT_NE(tool, nullptr) << info.title << " " << button.id;
            EXPECT_TRUE(tool->GetNormalBitmap().IsOk()) << button.id;
            EXPECT_EQ(tool->GetShortHelp(), button.tip);
        }
    }
    wxStatusBar* status = m_frame->GetStatusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetFieldsCount(), 4);
    // "dd/mm/yyyy:hh:mm"
    EXPECT_EQ(status->GetStatusText(CMainFrame::kClockPane).length(), 16u);
}

TEST_F(MainFrameTest, LoggedLinesOpenTheMessageWindowWhichShowsThemAgainWhenReopened)
{
    const std::size_t before = LogMessageHistory().size();
    m_frame->AddLogMessage("first line");
    auto* window = dynamic_cast<CLogMsgWindow*>(wxWindow::FindWindowByLabel("Message Window"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetLine(window->GetLineCount() - 1), "first line");
    m_frame->CloseLogWindow();
    PumpFor(std::chrono::milliseconds(50));
    m_frame->AddLogMessage("second line");
    window = dynamic_cast<CLogMsgWindow*>(wxWindow::FindWindowByLabel("Message Window"));
    ASSERT_NE(window, nullptr);
    ASSERT_GE(window->GetLineCount(), 2);
    EXPECT_EQ(window->GetLine(window->GetLineCount() - 2), "first line");
    EXPECT_EQ(LogMessageHistory().size(), before + 2);
}

TEST_F(MainFrameTest, MarketIndicatorsMenuNeedsDaysOfDataAndStaysGreyedWhileTheMenusAre)
{
    testsupport::TempDir data;
    data.Write("update/pt/1270105.m", "NEWCO,12.34\n");
    ASSERT_TRUE(SetDataDirectory(data.Path().c_str()));
    InitializePriceData(nullptr);
    wxMenuBar* bar = m_frame->GetMenuBar();
    const int market = bar->FindMenu("Market Indicators");
    ASSERT_NE(market, wxNOT_FOUND);

    m_frame->UpdateMenuStates();
    EXPECT_FALSE(bar->IsEnabledTop(market)) << "no days of data yet";
    ASSERT_GT(UpdateShareDataFromLocalDataFiles(nullptr), 0);
    m_frame->UpdateMenuStates();
    EXPECT_TRUE(bar->IsEnabledTop(market));

    wxTheApp->SetTopWindow(m_frame);
    GreyMainMenus(1);
    m_frame->UpdateMenuStates();
    EXPECT_FALSE(bar->IsEnabledTop(market));
    GreyMainMenus(0);
    m_frame->UpdateMenuStates();
    EXPECT_TRUE(bar->IsEnabledTop(market));
    wxTheApp->SetTopWindow(nullptr);
    DeletePriceDataList();
}

// The downloader's "update files ready" must not change the database inside
// an update that is running: it waits for that update to end.
TEST_F(MainFrameTest, UpdateFilesReadyWaitsUntilTheRunningUpdateHasEnded)
{
    testsupport::TempDir data;
    data.Write("update/pt/1270105.m", "NEWCO,12.34\n");
    ASSERT_TRUE(SetDataDirectory(data.Path().c_str()));
    InitializePriceData(nullptr);
    thePreferences.SetStopLossWarningsAfterDataUpdate(0);
    const int waiting = CountFiles(data.Path() / "update" / "pt");
    ASSERT_GT(waiting, 0);
    ASSERT_TRUE(m_frame->StartListening(data.Path().string()));
    const std::string endpoint = platform::EndpointName({ "Kelvane", data.Path().string() });
    {
        const CUpdateRunScope updating;
        ASSERT_TRUE(platform::PostProgramMessage(endpoint, platform::message_id::UpdateFilesReady));
        PumpFor(std::chrono::milliseconds(500));
        EXPECT_EQ(CountFiles(data.Path() / "update" / "pt"), waiting);
    }
    PumpFor(std::chrono::milliseconds(500));
    EXPECT_LT(CountFiles(data.Path() / "update" / "pt"), waiting);
    DeletePriceDataList();
}

} // namespace
