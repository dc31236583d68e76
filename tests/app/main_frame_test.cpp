// The main window on the virtual display, without the application around it.
#include <gtest/gtest.h>

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/docview.h>
#include <wx/filehistory.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/command_ids.h"
#include "app/frame_state.h"
#include "app/log_history.h"
#include "app/log_msg_window.h"
#include "app/main_frame.h"
#include "app/main_menus.h"
#include "app/toolbar_table.h"
#include "app/update_deferral.h"
#include "charts/chart_command_enabling.h"
#include "charts/chart_command_ids.h"
#include "charts/chart_doc_template.h"
#include "charts/chart_menus.h"
#include "charts/chart_window.h"
#include "charts/cust_doc_manager.h"
#include "charts/dynamic_ma_sweep.h"
#include "charts/kelvane_doc.h"
#include "charts/kelvane_view.h"
#include "database/create_db_dlg.h"
#include "database/select_companies_dlg.h"
#include "foundation/nothing_downloaded_note.h"
#include "foundation/registry_helpers.h"
#include "monitoring/alert_email_sender.h"
#include "monitoring/custom_list_ctrl_watch_list.h"
#include "monitoring/warnings_dlg.h"
#include "monitoring/watch_list_dlg.h"
#include "platform/messages.h"
#include "platform/program_ending.h"
#include "platform/program_message.h"
#include "portfolio/portfolio.h"
#include "pricedata/cpdcurve.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/preferences_dlg.h"
#include "shell/settings_table.h"
#include "shell/window_list_dlg.h"
#include "tests/app/stop_loss_portfolio.h"
#include "tests/foundation/zip_builder.h"
#include "tests/shell/fake_program_services.h"
#include "tests/support/fixture_server.h"
#include "tests/support/menu_mnemonics.h"
#include "tests/support/modal_dialog_script.h"
#include "tests/support/no_box_guard.h"
#include "tests/support/screen_windows.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wx_pump.h"
#include "tests/support/wx_screenshot.h"
#include "tests/support/wx_window_driving.h"

namespace {

namespace fs = std::filesystem;

using testsupport::PumpUntil;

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
            testsupport::DestroyAndPump(m_frame);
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

    // The program's own, with its recent-file list.
    CCustDocManager m_manager;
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
    m_frame->AddLogMessage("first line");
    auto* window = dynamic_cast<CLogMsgWindow*>(wxWindow::FindWindowByLabel("Message Window"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetLine(window->GetLineCount() - 1), "first line");
    m_frame->CloseLogWindow();
    ASSERT_TRUE(PumpUntil([] { return wxWindow::FindWindowByLabel("Message Window") == nullptr; }));
    m_frame->AddLogMessage("second line");
    window = dynamic_cast<CLogMsgWindow*>(wxWindow::FindWindowByLabel("Message Window"));
    ASSERT_NE(window, nullptr);
    ASSERT_GE(window->GetLineCount(), 2);
    EXPECT_EQ(window->GetLine(window->GetLineCount() - 2), "first line");
    EXPECT_EQ(LogMessageHistory().Lines().back(), "second line");
}

// Alt and a letter reaches one item only: the main menu bar, a chart's (with
// the menus it shares with the main window) and the chart's right-click menus.
TEST_F(MainFrameTest, EveryMenuGivesEachLetterToOneItem)
{
    std::vector<std::string> clashes = testsupport::MenuBarMnemonicClashes(*m_frame->GetMenuBar(), "main");
    std::unique_ptr<wxMenuBar> chartBar(MakeChartMenuBar());
    auto chart = testsupport::MenuBarMnemonicClashes(*chartBar, "chart");
    clashes.insert(clashes.end(), chart.begin(), chart.end());
    for (ChartContextMenu which : { ChartContextMenu::General, ChartContextMenu::Curve, ChartContextMenu::Text,
             ChartContextMenu::Pane, ChartContextMenu::Key, ChartContextMenu::Paste }) {
        std::unique_ptr<wxMenu> menu(MakeChartContextMenu(which, { "RSI 21", "MACD" }));
        auto context = testsupport::MenuMnemonicClashes(*menu, "right-click " + std::to_string(int(which)));
        clashes.insert(clashes.end(), context.begin(), context.end());
    }
    EXPECT_EQ(clashes, std::vector<std::string> {});
}

// The chart's Add Curve menu has letters to spare: each of its items has one.
// Where its curves share a menu with the pane indicators (right-click,
// Indicators) the indicators keep theirs.
TEST_F(MainFrameTest, EveryAddCurveItemHasALetter)
{
    std::unique_ptr<wxMenuBar> chartBar(MakeChartMenuBar());
    const int addCurve = chartBar->FindMenu("Add Curve");
    ASSERT_NE(addCurve, wxNOT_FOUND);
    std::vector<std::string> without;
    for (const wxMenuItem* item : chartBar->GetMenu(addCurve)->GetMenuItems())
        if (!item->IsSeparator() && MenuLabelLetter(item->GetItemLabel()) == 0)
            without.push_back(item->GetItemLabel().ToStdString());
    EXPECT_EQ(without, std::vector<std::string> {});

    std::unique_ptr<wxMenu> general(MakeChartContextMenu(ChartContextMenu::General, {}));
    const wxMenuItem* indicators = general->FindItem(general->FindItem("Indicators"));
    ASSERT_NE(indicators, nullptr);
    ASSERT_NE(indicators->GetSubMenu(), nullptr);
    const wxMenu& both = *indicators->GetSubMenu();
    EXPECT_EQ(both.FindItem(chartcmd::StdDeviation)->GetItemLabel(), "Standard &Deviation...");
    EXPECT_EQ(both.FindItem(chartcmd::DynamicMovingAverage)->GetItemLabel(), "Dynamic Moving Average...");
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

// A close asked again while the first one ends, as a second Quit does, changes
// nothing the first one saved (with the charts closed by then, it would save an
// empty chart list).
TEST_F(MainFrameTest, ASecondCloseLeavesWhatTheFirstSaved)
{
    ASSERT_TRUE(m_frame->Close(false));
    const auto stored = [] {
        int shown = -1;
        GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ToolBarSettings", &shown);
        return shown;
    };
    const int saved = stored();
    EXPECT_NE(saved, -1);
    wxToolBar* bars[12] = {};
    ASSERT_GT(m_frame->GetToolBars(bars, 12), 0);
    bars[0]->Show(!bars[0]->IsShown());
    m_frame->Close(false);
    EXPECT_EQ(stored(), saved);
}

// File > Recent File lists the chart files of the last run again, newest first,
// and none that had left the list before that run ended.
TEST_F(MainFrameTest, RecentChartFilesComeBackAfterARestart)
{
    wxFileHistory* history = m_manager.GetFileHistory();
    ASSERT_NE(history, nullptr);
    const auto runAndRestart = [this, history](const std::vector<std::string>& opened) {
        for (const std::string& file : opened)
            history->AddFileToHistory(file);
        ASSERT_TRUE(m_frame->Close(false));
        std::vector<wxMenu*> menus;
        for (wxList::compatibility_iterator node = history->GetMenus().GetFirst(); node; node = node->GetNext())
            menus.push_back(static_cast<wxMenu*>(node->GetData()));
        for (wxMenu* menu : menus)
            history->RemoveMenu(menu);
        testsupport::DestroyAndPump(m_frame);
        while (history->GetCount() > 0)
            history->RemoveFileFromHistory(0);
        m_frame = new CMainFrame(&m_manager, "Kelvane");
    };
    const auto listed = [history] {
        std::vector<std::string> files;
        for (size_t i = 0; i < history->GetCount(); ++i)
            files.push_back(history->GetHistoryFile(i).ToStdString());
        return files;
    };
    const auto recentItems = [this] {
        wxMenu* file = m_frame->GetMenuBar()->GetMenu(m_frame->GetMenuBar()->FindMenu("File"));
        wxMenuItem* recent = file->FindItem(file->FindItem("Recent File"));
        return recent && recent->GetSubMenu() ? recent->GetSubMenu()->GetMenuItemCount() : 0;
    };

    runAndRestart({ "/charts/a.cht", "/charts/b.cht", "/charts/c.csv" });
    EXPECT_EQ(listed(), (std::vector<std::string> { "/charts/c.csv", "/charts/b.cht", "/charts/a.cht" }));
    EXPECT_EQ(recentItems(), 3u);

    // A run that ends with a shorter list.
    history->RemoveFileFromHistory(2);
    history->RemoveFileFromHistory(1);
    runAndRestart({});
    EXPECT_EQ(listed(), std::vector<std::string> { "/charts/c.csv" });
    EXPECT_EQ(recentItems(), 1u);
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
    const auto applied = [&] { return CountFiles(data.Path() / "update" / "pt") < waiting; };
    ASSERT_TRUE(m_frame->StartListening(data.Path().string()));
    const std::string endpoint = platform::EndpointName({ "Kelvane", data.Path().string() });
    {
        const CUpdateRunScope updating;
        ASSERT_TRUE(platform::PostProgramMessage(endpoint, platform::message_id::UpdateFilesReady));
        EXPECT_FALSE(PumpUntil(applied, std::chrono::milliseconds(500)));
    }
    EXPECT_TRUE(PumpUntil(applied));
    DeletePriceDataList();
}

// Downloaded files applied with the stop-loss window off but its e-mail on:
// the findings go to the relay and no window opens. From the menu (0 s) the
// check never e-mails.
TEST_F(MainFrameTest, UpdateFilesReadyEmailsStopLossFindingsWithoutAWindow)
{
    testsupport::FixtureServer relay;
    relay.Serve(std::string("/") + CAlertEmailSender::kRelayPage, 200, "Message sent");
    ASSERT_EQ(SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ServerHostName", relay.Host().c_str()),
        ERROR_SUCCESS);
    testsupport::TempDir data;
    data.Write("update/pt/1270105.m", "LOWCO,12.34\nHIGHCO,50.00\n");
    ASSERT_TRUE(SetDataDirectory(data.Path().c_str()));
    InitializePriceData(nullptr);
    fs::create_directories(GetPortfolioDirectory());
    for (auto [name, code, stopLoss] : { std::tuple { "Growth", "LOWCO", 1e9 }, std::tuple { "Income", "HIGHCO", 0.0 } })
        ASSERT_TRUE(SaveStopLossPortfolio(std::string(GetPortfolioDirectory()) + "/" + name + ".kvp", code, stopLoss));
    thePreferences.SetStopLossWarningsAfterDataUpdate(0);
    thePreferences.SetAlertsAfterDataUpdate(0);
    thePreferences.SetStopLossNotificationEmailsRequired(1);
    thePreferences.SetStopLossNotificationEmailAddresses("ann.lee@example.com");
    const auto windows = [] { return wxTopLevelWindows.GetCount(); };
    const size_t before = windows();

    ASSERT_TRUE(m_frame->StartListening(data.Path().string()));
    const std::string endpoint = platform::EndpointName({ "Kelvane", data.Path().string() });
    ASSERT_TRUE(platform::PostProgramMessage(endpoint, platform::message_id::UpdateFilesReady));
    ASSERT_TRUE(PumpUntil([&] { return relay.Requests() > 0; }));
    const testsupport::FixtureRequest request = relay.Log().at(0);
    EXPECT_EQ(request.body.rfind("senderEmailAddress=", 0), 0u);
    EXPECT_NE(request.body.find("&subject=Kelvane%20Stop-loss%20Notification&"), std::string::npos);
    const std::string message = request.Param("senderMessage");
    EXPECT_NE(message.find("Portfolio, Security, Code, StopLoss, CurrentPrice\nGrowth, LOWCO plc, LOWCO, "),
        std::string::npos)
        << message;
    EXPECT_EQ(message.find("HIGHCO"), std::string::npos);
    EXPECT_EQ(windows(), before);

    wxCommandEvent check(wxEVT_MENU, cmd::StopLossCheck);
    m_frame->ProcessWindowEvent(check);
    EXPECT_EQ(relay.Requests(), 1);
    thePreferences.SetStopLossNotificationEmailsRequired(0);
    thePreferences.SetStopLossNotificationEmailAddresses("");
    thePreferences.SetStopLossWarningsAfterDataUpdate(1);
    DeletePriceDataList();
}

// The scheduled mode (checks that e-mail and close themselves after 15 s) lasts
// only as long as its update: a download that could not start, a downloader
// that had no files to hand over, or a hand-over that finds the update folder
// empty (after an earlier update that applied files) ends it, and a later check
// from the menu is the user's own.
TEST_F(MainFrameTest, AScheduledUpdateWhoseDownloadIsRefusedEndsTheScheduledMode)
{
    FakeProgramServices services;
    services.mainWindow = m_frame;
    testsupport::FixtureServer relay;
    relay.Serve(std::string("/") + CAlertEmailSender::kRelayPage, 200, "Message sent");
    ASSERT_EQ(SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ServerHostName", relay.Host().c_str()),
        ERROR_SUCCESS);
    testsupport::TempDir data;
    data.Write("update/pt/1270105.m", "LOWCO,12.34\n");
    ASSERT_TRUE(SetDataDirectory(data.Path().c_str()));
    InitializePriceData(nullptr);
    ASSERT_GT(UpdateShareDataFromLocalDataFiles(nullptr), 0);
    fs::create_directories(GetPortfolioDirectory());
    ASSERT_TRUE(SaveStopLossPortfolio(std::string(GetPortfolioDirectory()) + "/Growth.kvp", "LOWCO", 1e9));
    thePreferences.SetStopLossNotificationEmailsRequired(1);
    thePreferences.SetStopLossNotificationEmailAddresses("ann.lee@example.com");
    ASSERT_TRUE(m_frame->StartListening(data.Path().string()));
    const std::string endpoint = platform::EndpointName({ "Kelvane", data.Path().string() });
    const std::string downloader = data.Write("bin/pulldock", "#!/bin/sh\n");
    fs::permissions(downloader, fs::perms::owner_all);

    // The line of the message log that ended the night; empty before it. Each
    // night starts on an empty log.
    const auto ending = [] {
        for (const std::string& line : LogMessageHistory().Lines())
            for (const char* end : { "Scheduled data update ended", "Scheduled data update finished" })
                if (line.find(end) != std::string::npos)
                    return line;
        return std::string();
    };

    struct Case {
        const char* name;
        bool downloaderThere;
        uint32_t handOver; // what the downloader says; 0: nothing
        const char* handedOver; // the file waiting in the update folder, or the downloader's note; null: none
        const char* ending;
    };
    const Case cases[] = {
        { "no downloader to start", false, 0, nullptr,
            "Scheduled data update ended: the data downloader could not be started." },
        { "the downloader had no files", true, platform::message_id::NoUpdateFiles, nullptr,
            "Scheduled data update ended: the downloader had no update files to hand over." },
        { "the downloader had no files and says why", true, platform::message_id::NoUpdateFiles,
            "End of day data: the quote sources answered with server errors",
            "Scheduled data update ended: the downloader had no update files to hand over. End of day data: "
            "the quote sources answered with server errors." },
        { "a hand-over of an empty update folder", true, platform::message_id::UpdateFilesReady, nullptr,
            "Scheduled data update ended: no data could be applied from the downloader's files." },
        // The histories brought the day's close already: the latest prices add only names.
        { "a hand-over of names only", true, platform::message_id::UpdateFilesReady,
            "update/nt/nametable.csv", "Scheduled data update finished." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogMessageHistory().Clear();
        if (c.handedOver != nullptr && c.handOver == platform::message_id::NoUpdateFiles)
            ASSERT_TRUE(LeaveNothingDownloadedNote(data.Path().string(), c.handedOver));
        else if (c.handedOver != nullptr)
            data.Write(c.handedOver, "LOWCO,Lowco plc\n");
        SetRegValue(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane\\Pulldock", "ApplicationPathPulldock",
            c.downloaderThere ? downloader.c_str() : data.File("nowhere/pulldock").c_str());
        ASSERT_TRUE(platform::PostProgramMessage(endpoint, platform::message_id::ScheduledUpdate));
        if (c.handOver != 0) {
            ASSERT_TRUE(PumpUntil([&] { return services.scheduled; }));
            ASSERT_TRUE(platform::PostProgramMessage(endpoint, c.handOver));
        }
        // The first ending says why; a wrong one fails here, not after a wait for the right one.
        ASSERT_TRUE(PumpUntil([&] { return !ending().empty(); }));
        EXPECT_NE(ending().find(c.ending), std::string::npos) << ending();
        EXPECT_EQ(TakeNothingDownloadedNote(data.Path().string()), "") << "a note ends one update only";
        if (c.handedOver != nullptr && c.handOver == platform::message_id::UpdateFilesReady) {
            const auto said = [&](const std::string& text) {
                return std::any_of(services.calls.begin(), services.calls.end(),
                    [&](const std::string& call) { return call.find(text) != std::string::npos; });
            };
            EXPECT_TRUE(said("log: The update files brought no new prices"));
            EXPECT_FALSE(said("The database was not updated."));
        }
        EXPECT_FALSE(services.scheduled);
        EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(CMainFrame::kMessagePane).ToStdString(), c.ending) << "no longer \"started...\"";

        int closesAfterMs = -1;
        testsupport::WhenOpen<CWarningsDlg>([&](CWarningsDlg& window) {
            closesAfterMs = window.GetAutoDismissTime();
            testsupport::PressButton(window, wxID_CANCEL);
        });
        wxCommandEvent check(wxEVT_MENU, cmd::StopLossCheck);
        m_frame->ProcessWindowEvent(check);
        EXPECT_EQ(relay.Requests(), 0);
        EXPECT_NE(closesAfterMs, 15000);
    }
    thePreferences.SetStopLossNotificationEmailsRequired(0);
    thePreferences.SetStopLossNotificationEmailAddresses("");
    DeletePriceDataList();
}

// Charts open in the main window, each a tab with its own document.
class MainFrameChartsTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        if (!m_frame)
            return;
        ASSERT_NE(RegisterChartDocTemplate(&m_manager), nullptr);
        wxTheApp->SetTopWindow(m_frame);
    }
    void TearDown() override
    {
        for (wxDocument* doc : m_manager.GetDocumentsVector())
            doc->Modify(false);
        m_manager.CloseDocuments(true);
        wxTheApp->SetTopWindow(nullptr);
        MainFrameTest::TearDown();
    }
    // A chart of a curve of its own, saved once so that it has a file.
    CKelvaneDoc* OpenSavedChart(const char* name)
    {
        auto* curve = new CPDCurve(PDCT_PRICE, 60);
        for (int i = 0; i < 60; ++i)
            curve->AddPoint(8000 + i, 10.0 + (i % 7) * 0.5);
        curve->SetName(name);
        CKelvaneDoc* doc = OpenCurveInNewChart(curve, name);
        EXPECT_NE(doc, nullptr);
        if (doc) {
            EXPECT_TRUE(doc->DoSave(m_dir.File(std::string(name) + ".cht").c_str(), true));
        }
        return doc;
    }
    void Command(int id) const
    {
        wxCommandEvent command(wxEVT_MENU, id);
        m_frame->ProcessWindowEvent(command);
    }
    // Toolbar buttons and menu items as they stand after the program's idle update.
    bool ButtonEnabled(int id) const
    {
        m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        wxToolBar* bars[9] = {};
        for (int i = 0; i < m_frame->GetToolBars(bars, 9); ++i)
            if (bars[i]->FindById(id))
                return bars[i]->GetToolEnabled(id);
        ADD_FAILURE() << "no button " << id;
        return false;
    }
    bool ItemEnabled(int id) const
    {
        m_frame->GetMenuBar()->UpdateMenus();
        return m_frame->GetMenuBar()->IsEnabled(id);
    }

    testsupport::TempDir m_dir;
};

TEST_F(MainFrameChartsTest, ButtonsAndItemsWithNothingToDoAreGreyed)
{
    EXPECT_TRUE(ButtonEnabled(cmd::FileOpen));
    EXPECT_TRUE(ButtonEnabled(cmd::PortfolioManager));
    // Nothing to save, close or print without a chart, and no chart command is built yet.
    for (int id : { cmd::FileSave, cmd::FilePrint, cmd::FilePrintPreview, cmd::WindowCloseAll,
             cmd::WindowActivateNext, cmd::WindowCascade, 32908 /* list curve data */, 32772 /* grid */ })
        EXPECT_FALSE(ButtonEnabled(id)) << id;
    for (int id : { cmd::FileSave, cmd::FileSaveAs, cmd::FileClose, cmd::WindowCloseAll })
        EXPECT_FALSE(ItemEnabled(id)) << id;
    EXPECT_TRUE(ItemEnabled(cmd::FilePrintSetup)) << "the printer's set-up needs no chart";

    OpenSavedChart("First");
    for (int id : { cmd::FileSave, cmd::WindowCloseAll })
        EXPECT_TRUE(ButtonEnabled(id)) << id;
    for (int id : { cmd::FileSave, cmd::FileSaveAs, cmd::FileClose, cmd::WindowCloseAll })
        EXPECT_TRUE(ItemEnabled(id)) << id;
    EXPECT_FALSE(ButtonEnabled(cmd::WindowActivateNext)) << "one chart only";
    for (int id : { cmd::FilePrint, cmd::FilePrintPreview })
        EXPECT_TRUE(ButtonEnabled(id)) << id;
    for (int id : { cmd::FilePrint, cmd::FilePrintPreview, cmd::FilePrintSetup })
        EXPECT_TRUE(ItemEnabled(id)) << id;
    OpenSavedChart("Second");
    EXPECT_TRUE(ButtonEnabled(cmd::WindowActivateNext));
    EXPECT_TRUE(ButtonEnabled(cmd::WindowActivatePrevious));

    // Whatever stays enabled is bound to a handler: the frame's, or the active chart's own.
    const std::set<int> chartCommands(ChartCommandIds().begin(), ChartCommandIds().end());
    m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxToolBar* bars[9] = {};
    ASSERT_EQ(m_frame->GetToolBars(bars, 9), 9);
    for (int i = 0; i < 9; ++i)
        for (const ToolBarButton& button : MainFrameToolBars()[i].buttons)
            if (button.id && bars[i]->GetToolEnabled(button.id)) {
                EXPECT_TRUE(m_frame->IsCommandAvailable(button.id) || chartCommands.count(button.id)) << button.id;
            }
}

// A chart's moving-average sweep greys what could pull the chart away and
// gives it all back when it ends.
TEST_F(MainFrameChartsTest, SweepGreysMenusAndToolbarsUntilItEnds)
{
    CKelvaneDoc* doc = OpenSavedChart("Swept");
    ASSERT_NE(doc, nullptr);
    CKelvaneView* view = doc->GetFirstView();
    wxToolBar* bars[9] = {};
    ASSERT_EQ(m_frame->GetToolBars(bars, 9), 9);
    ASSERT_TRUE(view->StartDynamicAverage(10000000));
    EXPECT_TRUE(AreMainMenusGreyed());
    EXPECT_EQ(IsDynamicAverageDragActive(), 1);
    for (wxToolBar* bar : bars)
        EXPECT_FALSE(bar->IsEnabled());
    EXPECT_FALSE(doc->OnCloseDocument()) << "the chart stays while the sweep runs";
    view->StopDynamicAverage(false);
    EXPECT_FALSE(AreMainMenusGreyed());
    EXPECT_EQ(IsDynamicAverageDragActive(), 0);
    for (wxToolBar* bar : bars)
        EXPECT_TRUE(bar->IsEnabled());
}

// Closing the program mid-sweep ends the sweep first, then every chart goes.
TEST_F(MainFrameChartsTest, ClosingTheProgramEndsARunningSweep)
{
    CKelvaneDoc* doc = OpenSavedChart("Swept");
    ASSERT_NE(doc, nullptr);
    CKelvaneView* view = doc->GetFirstView();
    view->OnDynamicMovingAverage();
    ASSERT_NE(view->GetDynamicAverageDlg(), nullptr);
    ASSERT_TRUE(view->StartDynamicAverage(0));
    EXPECT_TRUE(
        PumpUntil([] { return DynamicMaSweep::Running() && DynamicMaSweep::Running()->GetPeriod() > 4; }));
    ASSERT_TRUE(m_frame->Close(false));
    EXPECT_EQ(DynamicMaSweep::Running(), nullptr);
    EXPECT_TRUE(m_manager.GetDocumentsVector().empty());
    EXPECT_FALSE(AreMainMenusGreyed());
    EXPECT_TRUE(PumpUntil([this] { return wxTopLevelWindows.Find(m_frame) == nullptr; }));
    m_frame = nullptr;
}

// File > Recent File in every window, the main one and each chart's, opened
// before or after the files were listed, holds the whole list, newest as 1.
TEST_F(MainFrameChartsTest, EveryWindowsRecentFileMenuListsTheWholeList)
{
    wxFileHistory* history = m_manager.GetFileHistory();
    ASSERT_NE(history, nullptr);
    const auto recentMenu = [](wxMenuBar* bar) -> wxMenu* {
        wxMenu* file = bar ? bar->GetMenu(bar->FindMenu("File")) : nullptr;
        wxMenuItem* recent = file ? file->FindItem(file->FindItem("Recent File")) : nullptr;
        return recent ? recent->GetSubMenu() : nullptr;
    };
    const auto labels = [&](wxMenuBar* bar) {
        std::vector<std::string> items;
        if (wxMenu* recent = recentMenu(bar))
            for (wxMenuItem* item : recent->GetMenuItems())
                items.push_back(item->GetItemLabel().ToStdString());
        return items;
    };
    // "&1 <newest>", "&2 <the one before>", ... (a folder shown where it differs from the newest's).
    const auto inHistoryOrder = [history](const std::vector<std::string>& items) {
        if (items.size() != history->GetCount())
            return false;
        for (size_t i = 0; i < items.size(); ++i) {
            const std::string number = "&" + std::to_string(i + 1) + " ";
            const std::string name = fs::path(history->GetHistoryFile(i).ToStdString()).filename().string();
            if (items[i].rfind(number, 0) != 0 || !items[i].ends_with(name))
                return false;
        }
        return true;
    };
    const auto chartBar = [](CKelvaneDoc* doc) {
        auto* frame = dynamic_cast<wxFrame*>(doc->GetFirstView()->GetFrame());
        return frame ? frame->GetMenuBar() : nullptr;
    };

    // Files opened and saved before and between the chart windows' openings.
    history->AddFileToHistory("/charts/a.cht");
    CKelvaneDoc* first = OpenSavedChart("First");
    ASSERT_NE(first, nullptr);
    history->AddFileToHistory("/charts/b.cht");
    CKelvaneDoc* second = OpenSavedChart("Second");
    ASSERT_NE(second, nullptr);
    history->AddFileToHistory("/charts/c.cht");
    ASSERT_GE(history->GetCount(), 3u);
    const std::vector<std::string> main = labels(m_frame->GetMenuBar());
    EXPECT_TRUE(inHistoryOrder(main)) << testing::PrintToString(main);
    EXPECT_EQ(labels(chartBar(first)), main);
    EXPECT_EQ(labels(chartBar(second)), main);

    // A chart window's entry opens its file.
    const std::string firstFile = first->GetPathName();
    ASSERT_TRUE(m_manager.CloseDocument(first));
    wxMenu* recent = recentMenu(chartBar(second));
    ASSERT_NE(recent, nullptr);
    const wxMenuItemList& entries = recent->GetMenuItems();
    const auto entry = std::ranges::find_if(
        entries, [](wxMenuItem* item) { return item->GetItemLabel().EndsWith("First.cht"); });
    ASSERT_NE(entry, entries.end());
    wxCommandEvent open(wxEVT_MENU, (*entry)->GetId());
    second->GetFirstView()->GetFrame()->ProcessWindowEvent(open);
    EXPECT_TRUE(std::ranges::any_of(m_manager.GetDocumentsVector(),
        [&](wxDocument* doc) { return doc->GetFilename().ToStdString() == firstFile; }));
}

// File > Recent File keeps sixteen chart files, newest first: the oldest goes
// when a seventeenth comes, every window's menu lists all of them, the last
// entry opens its file, and the list is stored as "File1" to "File16".
TEST_F(MainFrameChartsTest, RecentFileKeepsSixteenFilesInEveryWindow)
{
    wxFileHistory* history = m_manager.GetFileHistory();
    ASSERT_NE(history, nullptr);
    // A chart window whose menu was made before the files were listed.
    auto* curve = new CPDCurve(PDCT_PRICE, 60);
    for (int i = 0; i < 60; ++i)
        curve->AddPoint(8000 + i, 10.0 + i % 5);
    CKelvaneDoc* viewer = OpenCurveInNewChart(curve, "Viewer");
    ASSERT_NE(viewer, nullptr);
    history->AddFileToHistory("/charts/chart1.cht");
    // Saving lists the chart's file: the second of seventeen, the last of sixteen kept.
    CKelvaneDoc* saved = OpenSavedChart("Second");
    ASSERT_NE(saved, nullptr);
    const std::string savedFile = saved->GetFilename().ToStdString();
    ASSERT_TRUE(m_manager.CloseDocument(saved));
    for (int i = 3; i <= 17; ++i)
        history->AddFileToHistory("/charts/chart" + std::to_string(i) + ".cht");
    ASSERT_EQ(history->GetCount(), 16u);
    EXPECT_EQ(history->GetHistoryFile(0), "/charts/chart17.cht");
    EXPECT_EQ(history->GetHistoryFile(15).ToStdString(), savedFile);

    const auto recentMenu = [](wxMenuBar* bar) -> wxMenu* {
        wxMenu* file = bar ? bar->GetMenu(bar->FindMenu("File")) : nullptr;
        wxMenuItem* recent = file ? file->FindItem(file->FindItem("Recent File")) : nullptr;
        return recent ? recent->GetSubMenu() : nullptr;
    };
    auto* viewerFrame = dynamic_cast<wxFrame*>(viewer->GetFirstView()->GetFrame());
    ASSERT_NE(viewerFrame, nullptr);
    for (wxMenuBar* bar : { m_frame->GetMenuBar(), viewerFrame->GetMenuBar() }) {
        wxMenu* recent = recentMenu(bar);
        ASSERT_NE(recent, nullptr);
        EXPECT_EQ(recent->GetMenuItemCount(), 16u);
    }

    // The sixteenth entry opens its file, from a chart window's menu.
    wxMenuItem* last = recentMenu(viewerFrame->GetMenuBar())->FindItemByPosition(15);
    ASSERT_TRUE(last->GetItemLabelText().EndsWith("Second.cht")) << last->GetItemLabelText();
    wxCommandEvent open(wxEVT_MENU, last->GetId());
    viewerFrame->ProcessWindowEvent(open);
    EXPECT_TRUE(std::ranges::any_of(m_manager.GetDocumentsVector(),
        [&](wxDocument* doc) { return doc->GetFilename().ToStdString() == savedFile; }));

    ASSERT_TRUE(m_frame->Close(false));
    const auto stored = [](int n) {
        char path[512] = "";
        unsigned long size = sizeof path;
        const std::string name = "File" + std::to_string(n);
        return GetRegValue(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane\\Recent File List", name.c_str(),
                   path, &size)
                == ERROR_SUCCESS
            ? std::string(path)
            : std::string("(none)");
    };
    EXPECT_EQ(stored(1), savedFile) << "opened again: the newest";
    EXPECT_EQ(stored(16), "/charts/chart3.cht");
    EXPECT_EQ(stored(17), "(none)");
}

// Letters typed over a chart at once, as a quick typist's reach the program
// before Select Security can appear: the first three ask for it, and it opens
// with all of them. A key pressed while it comes up, before it has the focus,
// still continues the text.
TEST_F(MainFrameChartsTest, TypeAheadKeepsEveryLetterTypedBeforeSelectSecurityAppeared)
{
    CKelvaneDoc* doc = OpenSavedChart("Typed");
    ASSERT_NE(doc, nullptr);
    wxWindow* chart = doc->GetFirstView()->GetFrame();
    wxString shownWith, typedOn;
    bool dialogShown = false;
    testsupport::ModalDialogScript script({ [&](wxDialog& shown) {
        auto* dialog = dynamic_cast<CSelectCompaniesDlg*>(&shown);
        if (!dialog) {
            ADD_FAILURE() << "another dialog opened: " << shown.GetTitle();
            shown.EndModal(wxID_CANCEL);
            return;
        }
        shownWith = dialog->NameFilter()->GetValue();
        {
            // Through the main window, which has the focus still.
            KeyboardHold hold(wxGetX11Display(), m_frame->GetTitle().ToStdString(), getpid());
            if (hold.Held())
                wxUIActionSimulator().Char('e');
        }
        PumpUntil([&] { return dialog->NameFilter()->GetValue() != shownWith; });
        typedOn = dialog->NameFilter()->GetValue();
        dialogShown = true;
        dialog->EndModal(wxID_CANCEL);
    } });
    {
        m_frame->Raise();
        KeyboardHold hold(wxGetX11Display(), m_frame->GetTitle().ToStdString(), getpid());
        ASSERT_TRUE(hold.Held());
        hold.TakeFocus();
        chart->SetFocus();
        ASSERT_TRUE(PumpUntil([chart] {
            const wxWindow* focus = wxWindow::FindFocus();
            return focus && (focus == chart || chart->IsDescendant(const_cast<wxWindow*>(focus)));
        }));
        wxUIActionSimulator().Text("Orcl");
    }
    ASSERT_TRUE(PumpUntil([&] { return dialogShown; }));
    EXPECT_EQ(shownWith, "Orcl");
    EXPECT_EQ(typedOn, "Orcle");
}

TEST_F(MainFrameChartsTest, CtrlSSavesTheActiveChartToItsFile)
{
    wxMenuItem* save = m_frame->GetMenuBar()->FindItem(cmd::FileSave);
    ASSERT_NE(save, nullptr);
    std::unique_ptr<wxAcceleratorEntry> accel(save->GetAccel());
    ASSERT_TRUE(accel);
    EXPECT_EQ(accel->GetFlags(), wxACCEL_CTRL);
    EXPECT_EQ(accel->GetKeyCode(), 'S');

    CKelvaneDoc* doc = OpenSavedChart("Saved");
    ASSERT_NE(doc, nullptr);
    const fs::path file = doc->GetPathName();
    const auto before = fs::file_size(file);
    ASSERT_GE(doc->AddTextAnnotation(new CChartTextAnnotation), 0);
    ASSERT_TRUE(doc->IsModified());
    Command(cmd::FileSave);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_GT(fs::file_size(file), before) << "the annotation was written";
}

TEST_F(MainFrameChartsTest, WindowCommandsMoveBetweenAndCloseTheCharts)
{
    CKelvaneDoc* first = OpenSavedChart("First");
    CKelvaneDoc* second = OpenSavedChart("Second");
    ASSERT_TRUE(first && second);
    ASSERT_EQ(m_frame->GetActiveChartDoc(), second);
    Command(cmd::WindowActivateNext);
    EXPECT_EQ(m_frame->GetActiveChartDoc(), first);
    Command(cmd::WindowActivatePrevious);
    EXPECT_EQ(m_frame->GetActiveChartDoc(), second);

    Command(cmd::FileClose);
    ASSERT_EQ(m_manager.GetDocumentsVector().size(), 1u);
    EXPECT_EQ(m_manager.GetDocumentsVector()[0], first);
    EXPECT_EQ(m_frame->CountChartFrames(), 1);
    OpenSavedChart("Third");
    Command(cmd::WindowCloseAll);
    EXPECT_TRUE(m_manager.GetDocumentsVector().empty());
    m_frame->Update();
    wxTheApp->ProcessIdle();
    EXPECT_EQ(m_frame->CountChartFrames(), 0);
}

TEST_F(MainFrameChartsTest, WindowListActivatesAndClosesChartsButDoesNotTileTabs)
{
    CKelvaneDoc* first = OpenSavedChart("First");
    CKelvaneDoc* second = OpenSavedChart("Second");
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(ItemEnabled(cmd::WindowList));
    std::vector<std::string> titles;
    bool tilingOff = false;
    CKelvaneDoc* activated = nullptr;
    std::vector<std::string> afterClosing;
    testsupport::WhenOpen<CWindowListDlg>([&](CWindowListDlg& list) {
        wxListBox& rows = *list.List();
        for (unsigned i = 0; i < rows.GetCount(); ++i)
            titles.push_back(rows.GetString(i).ToStdString());
        rows.SetSelection(0);
        rows.SetSelection(1);
        list.UpdateButtons();
        tilingOff = !list.FindWindow(CWindowListDlg::kTileVerticallyId)->IsEnabled()
            && !list.FindWindow(CWindowListDlg::kTileHorizontallyId)->IsEnabled();
        rows.SetSelection(wxNOT_FOUND);
        rows.SetSelection(0);
        list.UpdateButtons();
        testsupport::PressButton(list, CWindowListDlg::kActivateId);
        activated = m_frame->GetActiveChartDoc();
        testsupport::PressButton(list, CWindowListDlg::kCloseId);
        for (unsigned i = 0; i < rows.GetCount(); ++i)
            afterClosing.push_back(rows.GetString(i).ToStdString());
        testsupport::PressEscape(list);
    });
    Command(cmd::WindowList);
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_TRUE(tilingOff) << "tabs are not tiled";
    EXPECT_EQ(activated, first);
    EXPECT_EQ(afterClosing, std::vector<std::string> { titles[1] });
    ASSERT_EQ(m_manager.GetDocumentsVector().size(), 1u);
    EXPECT_EQ(m_manager.GetDocumentsVector()[0], second);
}

TEST_F(MainFrameChartsTest, DateAndPriceUnderTheMouseGoToTheWidePaneAndGoWithTheirChart)
{
    OpenSavedChart("First");
    CKelvaneView* first = m_frame->GetActiveChartView();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(PumpUntil([first] { return first->GetClientSize().x >= 200; }));
    wxMouseEvent move(wxEVT_MOTION);
    move.m_x = first->GetClientSize().x / 2;
    move.m_y = 40;
    first->GetChartWindow()->GetEventHandler()->ProcessEvent(move);
    const wxStatusBar* status = m_frame->GetStatusBar();
    const std::string datePrice = first->DatePricePaneText(move.m_x);
    ASSERT_FALSE(datePrice.empty());
    EXPECT_EQ(status->GetStatusText(CMainFrame::kChartInfoPane), datePrice);
    EXPECT_EQ(status->GetStatusText(CMainFrame::kChartValuePane), first->RangePaneText());

    OpenSavedChart("Second");
    CKelvaneView* second = m_frame->GetActiveChartView();
    ASSERT_NE(second, first);
    EXPECT_EQ(status->GetStatusText(CMainFrame::kChartInfoPane), "") << "the other chart's point is gone";
    EXPECT_EQ(status->GetStatusText(CMainFrame::kChartValuePane), second->RangePaneText());
}

// Data > Edit Database: the first security chosen, OK, then the question
// "Are you sure...?" answered by Escape (kept) or Yes (deleted).
TEST_F(MainFrameTest, EscapeOnTheEditDatabaseQuestionDeletesNothing)
{
    testsupport::TempDir data;
    data.Write("update/pt/1270105.m", "AAA,1.50\nBBB,2.50\n");
    ASSERT_TRUE(SetDataDirectory(data.Path().c_str()));
    InitializePriceData(nullptr);
    ASSERT_GT(UpdateShareDataFromLocalDataFiles(nullptr), 0);
    const auto chooseFirst = [](wxDialog& dialog) {
        auto& select = dynamic_cast<CSelectCompaniesDlg&>(dialog);
        select.List()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        testsupport::PressButton(dialog, select.OkButton()->GetId());
    };
    const auto editDatabase = [this] {
        wxCommandEvent command(wxEVT_MENU, cmd::EditDatabase);
        m_frame->ProcessWindowEvent(command);
    };
    {
        testsupport::ModalDialogScript script({ chooseFirst, testsupport::PressEscape });
        editDatabase();
        EXPECT_EQ(script.Played(), 2u);
    }
    EXPECT_EQ(GetPriceDataList()->NumberOfCompanies(), 2);
    {
        const auto yes = [](wxDialog& dialog) { testsupport::PressButton(dialog, wxID_YES); };
        testsupport::ModalDialogScript script({ chooseFirst, yes });
        editDatabase();
        EXPECT_EQ(script.Played(), 2u);
    }
    EXPECT_EQ(GetPriceDataList()->NumberOfCompanies(), 1);
    DeletePriceDataList();
}

// Data > Create Database from Files..., above Edit Database: a folder of day
// files with a sub-folder and zip archives becomes the database; an archive
// entry that names a place outside the folder is refused.
TEST_F(MainFrameTest, CreateDatabaseFromFilesReadsSubFoldersAndArchivesButNoEscapingEntry)
{
    std::unique_ptr<wxMenu> data(MakeMainMenu(SharedMenu::Data, nullptr));
    const int create = data->FindItem("Create Database from Files...");
    ASSERT_EQ(create, cmd::CreateDatabaseFromFiles);
    const wxMenuItemList& items = data->GetMenuItems();
    for (size_t i = 0; i + 1 < items.size(); ++i)
        if (items[i]->GetId() == create) {
            EXPECT_EQ(items[i + 1]->GetId(), cmd::EditDatabase);
        }

    testsupport::TempDir dataFolder;
    ASSERT_TRUE(SetDataDirectory(dataFolder.Path().c_str()));
    InitializePriceData(nullptr);
    testsupport::TempDir files;
    files.Write("closes/1240304.m", "AAA,1.50\nBBB,2.50\n");
    files.Write("closes/more/1240305.m", "AAA,1.60\n");
    const fs::path closes = files.Path() / "closes";
    ASSERT_TRUE(testsupport::WriteZip((closes / "week.zip").string(), { { "1240306.m", "AAA,1.70\n" } }));
    ASSERT_TRUE(testsupport::WriteZip((closes / "more/inner.zip").string(), { { "1240307.m", "BBB,2.70\n" } }));
    ASSERT_TRUE(testsupport::WriteZip((closes / "bad.zip").string(), { { "../../1240308.m", "ZZZ,9.99\n" } }));

    std::vector<std::string> boxes;
    const auto chooseFolder = [&closes](wxDialog& dialog) {
        auto& create = dynamic_cast<CCreateDBDlg&>(dialog);
        create.FolderEdit()->SetValue(closes.string());
        testsupport::PressButton(dialog, create.OkButton()->GetId());
    };
    const auto read = [&boxes](wxDialog& dialog) {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(&dialog))
            boxes.push_back(box->GetMessage().ToStdString());
        dialog.EndModal(wxID_OK);
    };
    {
        testsupport::ModalDialogScript script({ chooseFolder, read, read });
        wxCommandEvent command(wxEVT_MENU, cmd::CreateDatabaseFromFiles);
        m_frame->ProcessWindowEvent(command);
        EXPECT_GE(script.Played(), 2u);
    }
    const CPriceDataList* list = GetPriceDataList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Size(), 4) << "the top folder, its sub-folder and both safe archives";
    EXPECT_TRUE(list->DataExists("BBB"));
    EXPECT_FALSE(list->DataExists("ZZZ"));
    for (const fs::path& outside : { files.Path() / "1240308.m", files.Path().parent_path() / "1240308.m" })
        EXPECT_FALSE(fs::exists(outside)) << outside;
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(std::find_if(boxes.begin(), boxes.end(),
                  [](const std::string& box) { return box.rfind("Database has been created.", 0) == 0; }),
        boxes.end());
    DeletePriceDataList();
}

// Update Via Citifeed without account details: one box, which promises no
// window that does not open, and no check's notice after it.
TEST_F(MainFrameTest, UpdateViaCitifeedWithoutAnAccountShowsOneTrueBox)
{
    testsupport::TempDir data;
    ASSERT_TRUE(SetDataDirectory(data.Path().c_str()));
    InitializePriceData(nullptr);
    thePreferences.SetCitifeedCustomerId("");
    thePreferences.SetStopLossWarningsAfterDataUpdate(1);
    std::vector<std::string> shown;
    const auto read = [&shown](wxDialog& dialog) {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(&dialog))
            shown.push_back(box->GetMessage().ToStdString());
        dialog.EndModal(wxID_OK);
    };
    {
        testsupport::ModalDialogScript script({ read, read });
        wxCommandEvent command(wxEVT_MENU, cmd::UpdateViaCitifeed);
        m_frame->ProcessWindowEvent(command);
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Citifeed account details"), std::string::npos) << shown[0];
    EXPECT_EQ(shown[0].find("will now be displayed"), std::string::npos) << shown[0];
    thePreferences.SetStopLossWarningsAfterDataUpdate(0);
    DeletePriceDataList();
}

// Compact 16-pixel pictures: the nine toolbars take two rows of a wide window
// and leave a smaller one most of its height for the chart.
TEST_F(MainFrameChartsTest, ToolbarsLeaveTheChartMostOfTheWindow)
{
    wxToolBar* bars[9] = {};
    ASSERT_EQ(m_frame->GetToolBars(bars, 9), 9);
    for (int i = 0; i < 9; ++i)
        for (const ToolBarButton& button : MainFrameToolBars()[i].buttons) {
            if (button.id) {
                EXPECT_EQ(bars[i]->FindById(button.id)->GetNormalBitmap().GetSize(), wxSize(16, 16)) << button.id;
            }
        }
    OpenSavedChart("Layout");
    const auto rows = [&bars] {
        std::set<int> tops;
        for (const wxToolBar* bar : bars)
            tops.insert(bar->GetPosition().y);
        return tops.size();
    };
    struct Case {
        wxSize size;
        std::size_t maxRows;
        const char* screenshot;
    };
    for (const Case& c : { Case { { 1600, 1000 }, 2, "main_window_1600" }, Case { { 1000, 700 }, 3, "main_window_1000" } }) {
        m_frame->SetSize(c.size);
        PumpUntil([&] { return m_frame->GetSize() == c.size; });
        ASSERT_EQ(m_frame->GetSize(), c.size);
        EXPECT_LE(rows(), c.maxRows) << c.size.x;
        EXPECT_GE(m_frame->GetClientWindow()->GetSize().y, c.size.y / 2) << "the chart's share at " << c.size.x;
        EXPECT_TRUE(testsupport::TakeScreenshot(*m_frame, c.screenshot));
    }
}

} // namespace

namespace {

// Runs the program's main loop, as the running program does, until the
// condition holds or the tests' patience runs out; whether it held.
bool RunMainLoopUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kPatience;
    wxTimer check;
    check.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (condition() || std::chrono::steady_clock::now() > deadline)
            wxTheApp->ExitMainLoop();
    });
    check.Start(20);
    wxTheApp->MainLoop();
    return condition();
}

// A watch list of one entry in the watch-list folder; its path.
std::string SaveWatchListOfOne(const std::string& fileName, const char* name, const char* code)
{
    fs::create_directories(GetWatchListDirectory());
    const std::string path = std::string(GetWatchListDirectory()) + "/" + fileName;
    CWatchList list;
    CWatchRecord entry;
    entry.Set(name, code, nullptr, CDate("01/03/2007"));
    list.Add(entry);
    EXPECT_NE(list.Save(path.c_str()), 0);
    return path;
}

} // namespace

// Quit from another program or a signal, or a close that cannot be refused
// (the session's end), with the watch list's changes not saved: nobody may be
// there to answer (a question would get No), so the changes are kept beside
// the list for its next opening and the program ends.
TEST_F(MainFrameTest, EndingKeepsTheWatchListsUnsavedChangesWithoutAsking)
{
    const auto answer = [](int button) { return [button](wxDialog& box) { box.EndModal(button); }; };
    const struct {
        const char* name;
        std::function<bool(CMainFrame&)> end; // true once the frame has gone
    } cases[] = {
        { "Quit",
            [](CMainFrame& frame) {
                const wxWeakRef<CMainFrame> alive(&frame);
                frame.OnStartupFinished();
                frame.RequestQuit();
                return RunMainLoopUntil([&alive] { return !alive; });
            } },
        { "a close that cannot be refused",
            [](CMainFrame& frame) {
                const wxWeakRef<CMainFrame> alive(&frame);
                frame.Close(true);
                return PumpUntil([&alive] { return !alive; });
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!m_frame) {
            m_frame = new CMainFrame(&m_manager, "Kelvane");
            m_frame->Show();
        }
        testsupport::TempDir data;
        ASSERT_TRUE(SetDataDirectory(data.Path().c_str()));
        InitializePriceData(nullptr);
        const std::string path = SaveWatchListOfOne("Mine.wl", "Mine Co", "MIN");
        m_frame->OpenWatchList(path.c_str());
        CWatchListDlg* window = testsupport::FindTopLevel<CWatchListDlg>();
        ASSERT_NE(window, nullptr);
        window->GetList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        {
            testsupport::ModalDialogScript remove({ answer(wxID_YES) });
            window->DeleteSelected();
        }
        ASSERT_TRUE(window->IsChanged());

        bool ended = false;
        {
            const testsupport::NoBoxGuard noQuestion;
            ended = c.end(*m_frame);
        }
        if (ended)
            m_frame = nullptr;
        EXPECT_TRUE(ended) << "the program stayed open";
        CWatchList saved, kept;
        ASSERT_EQ(saved.Load(path.c_str()), WatchListLoad::Loaded);
        EXPECT_EQ(saved.GetCount(), 1);
        ASSERT_EQ(kept.Load((path + ".unsaved").c_str()), WatchListLoad::Loaded);
        EXPECT_EQ(kept.GetCount(), 0);
        DeletePriceDataList();
    }
}

// A scheduled update still running when the program ends (its download under
// way) ends with it: the message log, which the launcher's log keeps for a
// program the schedule started, says how.
TEST_F(MainFrameTest, AScheduledUpdateRunningWhenTheProgramEndsSaysHowItEnded)
{
    FakeProgramServices services;
    services.mainWindow = m_frame;
    testsupport::TempDir data;
    const std::string downloader = data.Write("bin/pulldock", "#!/bin/sh\n");
    fs::permissions(downloader, fs::perms::owner_all);
    SetRegValue(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane\\Pulldock", "ApplicationPathPulldock",
        downloader.c_str());
    const struct {
        const char* name;
        std::function<void(CMainFrame&)> end;
        const char* ending;
    } cases[] = {
        { "closed by the user", [](CMainFrame& frame) { frame.Close(false); },
            "Scheduled data update ended: Kelvane was closed." },
        { "told to quit",
            [](CMainFrame& frame) {
                frame.OnStartupFinished();
                frame.RequestQuit();
            },
            "Scheduled data update ended: Kelvane was told to quit." },
        { "ended by the system",
            [](CMainFrame& frame) {
                frame.OnStartupFinished();
                // As the signal's handler does, before the Quit it sends reaches the frame.
                platform::MarkProgramEnding(SIGTERM);
                frame.RequestQuit();
            },
            "Scheduled data update ended: Kelvane was ended by SIGTERM." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is a life of the program of its own.
        platform::ForgetProgramEnding();
        if (!m_frame) {
            m_frame = new CMainFrame(&m_manager, "Kelvane");
            m_frame->Show();
            services.mainWindow = m_frame;
        }
        m_frame->OnScheduledUpdate();
        ASSERT_TRUE(services.scheduled);
        const wxWeakRef<CMainFrame> alive(m_frame);
        c.end(*m_frame);
        ASSERT_TRUE(RunMainLoopUntil([&alive] { return !alive; }));
        m_frame = nullptr;
        ASSERT_FALSE(LogMessageHistory().Lines().empty());
        EXPECT_NE(LogMessageHistory().Lines().back().find(c.ending), std::string::npos)
            << LogMessageHistory().Lines().back();
        EXPECT_FALSE(services.scheduled);
    }
}

// One watch-list window: a second request raises it and leaves its list; its
// question about changes can keep it, and the program, open.
TEST_F(MainFrameTest, WatchListOpensOnceAndItsChangesAreAskedAboutBeforeItCloses)
{
    testsupport::TempDir data;
    ASSERT_TRUE(SetDataDirectory(data.Path().c_str()));
    InitializePriceData(nullptr);
    const std::string other = SaveWatchListOfOne("Other.wl", "Other Co", "OTH");

    wxCommandEvent command(wxEVT_MENU, cmd::WatchList);
    m_frame->ProcessWindowEvent(command);
    CWatchListDlg* window = testsupport::FindTopLevel<CWatchListDlg>();
    ASSERT_NE(window, nullptr);
    m_frame->OpenWatchList(other.c_str());
    EXPECT_EQ(testsupport::FindTopLevel<CWatchListDlg>(), window);
    EXPECT_EQ(window->GetWatchList().GetCount(), 0);
    m_frame->CloseWatchList();
    ASSERT_TRUE(PumpUntil([] { return testsupport::FindTopLevel<CWatchListDlg>() == nullptr; }));

    m_frame->OpenWatchList(other.c_str());
    window = testsupport::FindTopLevel<CWatchListDlg>();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetWatchList().GetCount(), 1);
    window->GetList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    const auto answer = [](int button) { return [button](wxDialog& box) { box.EndModal(button); }; };
    {
        testsupport::ModalDialogScript script({ answer(wxID_YES), answer(wxID_NO), answer(wxID_YES) });
        window->DeleteSelected();
        // Quitting is refused by the watch list's question.
        EXPECT_FALSE(m_frame->Close(false));
        EXPECT_EQ(testsupport::FindTopLevel<CWatchListDlg>(), window);
        m_frame->CloseWatchList();
        EXPECT_EQ(script.Played(), 3u);
    }
    ASSERT_TRUE(PumpUntil([] { return testsupport::FindTopLevel<CWatchListDlg>() == nullptr; }));
    CWatchList kept;
    ASSERT_EQ(kept.Load(other.c_str()), WatchListLoad::Loaded);
    EXPECT_EQ(kept.GetCount(), 1);
    m_frame->OpenWatchList();
    EXPECT_NE(testsupport::FindTopLevel<CWatchListDlg>(), nullptr);
    m_frame->CloseWatchList();
    ASSERT_TRUE(PumpUntil([] { return testsupport::FindTopLevel<CWatchListDlg>() == nullptr; }));
    DeletePriceDataList();
}
