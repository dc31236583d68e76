// Chart windows under the virtual display: a document manager and main frame of
// the test's own, charts opened by code, by file and by handed-over curve.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/docmdi.h>
#include <wx/image.h>
#include <wx/prntbase.h>
#include <wx/uiaction.h>

#include "charts/chart_command_ids.h"
#include "charts/chart_doc_template.h"
#include "charts/chart_globals.h"
#include "charts/chart_notices.h"
#include "charts/chart_printout.h"
#include "charts/chart_window.h"
#include "charts/curve_clipboard.h"
#include "charts/cust_doc_manager.h"
#include "database/manual_input_select.h"
#include "database/select_companies_dlg.h"
#include "pricedata/manual_input_data.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/preferences_dlg.h"
#include "tests/charts/chart_window_fixture.h"
#include "tests/support/modal_dialog_script.h"
#include "tests/support/permission_overrides.h"
#include "tests/support/screen_windows.h"
#include "tests/support/wx_pump.h"
#include "tests/support/wx_screenshot.h"

namespace {

TEST_F(ChartWindowsTest, ChartOfACodeOpensInAWindowAndSavesAsAChartFile)
{
    CKelvaneDoc* doc = OpenChartByName("KVA");
    ASSERT_NE(doc, nullptr);
    CKelvaneView* view = doc->GetFirstView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetChartWindow(), nullptr);
    EXPECT_EQ(doc->GetTitle(), "Kelvane Alpha");
    EXPECT_GT(DrawnPixels(view, m_dir.File("kva.png")), 100);

    std::string path = m_dir.File("alpha.cht");
    ASSERT_TRUE(doc->DoSave(path.c_str(), true));
    EXPECT_TRUE(doc->IsFileChart());
    EXPECT_EQ(doc->GetPathName(), path);
    doc->Modify(false);
    ASSERT_TRUE(m_manager->CloseDocument(doc));

    CKelvaneDoc* reopened = OpenChartByName("\"" + path + "\"");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetCurveCount(), 1);
    EXPECT_EQ(reopened->GetPathName(), path);
    EXPECT_TRUE(m_notices.boxes.empty());
    EXPECT_EQ(OpenChartByName(path), reopened) << "no second window for the same file";
    ASSERT_EQ(m_notices.boxes.size(), 1u);
    EXPECT_EQ(m_notices.boxes[0], "Warning, An attempt to open an already open document occurred");
    EXPECT_EQ(m_manager->GetDocumentsVector().size(), 1u);
}

// File > Recent File goes through the framework's own opening: the chart must
// still open as any chart does, in a window that shows, and only once.
TEST_F(ChartWindowsTest, RecentFileOpensTheChartInAWindowThatShows)
{
    CKelvaneDoc* doc = OpenChartByName("KVA");
    ASSERT_NE(doc, nullptr);
    const std::string path = m_dir.File("recent.cht");
    ASSERT_TRUE(doc->DoSave(path.c_str(), true));
    ASSERT_TRUE(m_manager->CloseDocument(doc));
    // The program's list of recent files is the manager's.
    m_manager->AddFileToHistory(path);

    const auto recentFile = [this] {
        wxCommandEvent command(wxEVT_MENU, wxID_FILE1);
        m_manager->ProcessEvent(command);
    };
    recentFile();
    ASSERT_EQ(m_manager->GetDocumentsVector().size(), 1u);
    auto* reopened = dynamic_cast<CKelvaneDoc*>(m_manager->GetDocumentsVector()[0]);
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->IsFileChart());
    EXPECT_EQ(reopened->GetPathName(), path);
    wxWindow* frame = reopened->GetFirstView()->GetFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(m_frame->GetActiveChild(), frame);
    EXPECT_TRUE(m_notices.boxes.empty());

    // Again, with its window hidden: the warning, and the same chart comes to the front.
    // The window is a tab of the main window: wx's Hide of a frame would move
    // it as a window of the screen, which GTK refuses.
    frame->wxWindow::Show(false);
    recentFile();
    EXPECT_EQ(m_manager->GetDocumentsVector().size(), 1u);
    ASSERT_EQ(m_notices.boxes.size(), 1u);
    EXPECT_EQ(m_notices.boxes[0], "Warning, An attempt to open an already open document occurred");
    EXPECT_TRUE(frame->IsShown());
}

TEST_F(ChartWindowsTest, FailedOpensLeaveNoWindow)
{
    EXPECT_EQ(OpenChartByName("NOPE"), nullptr);
    EXPECT_EQ(OpenChartByName(m_dir.Write("bad.cht", "junk")), nullptr);
    EXPECT_EQ(OpenChartByName(""), nullptr);
    EXPECT_TRUE(m_manager->GetDocumentsVector().empty());
}

// A file that is not a chart, opened over two charts, leaves the chart in front
// the current one: its commands and the buttons that act on it stay working.
TEST_F(ChartWindowsTest, AFailedOpenLeavesTheChartInFrontWorking)
{
    ASSERT_NE(OpenChartByName("KVA"), nullptr);
    CKelvaneDoc* shown = OpenCurveInNewChart(MakeCurve(PDCT_PRICE, 31000, 100), "Other");
    ASSERT_NE(shown, nullptr);
    CKelvaneView* view = shown->GetFirstView();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return m_manager->GetCurrentView() == view; }));

    // The box as the user sees it, modal, answered with OK; meanwhile the new
    // chart's window was made the active one, as the main window's return to
    // the front after the file dialog makes it under a window manager.
    SetChartNotices(nullptr);
    testsupport::ModalDialogScript answer({ [this](wxDialog& box) {
        m_manager->GetDocumentsVector().back()->GetFirstView()->Activate(true);
        box.EndModal(wxID_OK);
    } });
    EXPECT_EQ(OpenChartByName(m_dir.Write("bad.cht", "junk")), nullptr);
    SetChartNotices(&m_notices);
    EXPECT_EQ(answer.Played(), 1u);
    testsupport::PumpEvents();
    EXPECT_EQ(m_manager->GetDocumentsVector().size(), 2u);
    EXPECT_EQ(m_manager->GetCurrentView(), view);
    EXPECT_EQ(m_frame->GetActiveChild(), view->GetFrame());
    for (int command : { chartcmd::Grid, chartcmd::LogScale, chartcmd::RSI }) {
        wxUpdateUIEvent update(command);
        update.SetEventObject(m_frame);
        EXPECT_TRUE(m_frame->ProcessWindowEvent(update) && update.GetEnabled()) << command;
    }
}

TEST_F(ChartWindowsTest, HandedOverCurveOpensUnderItsName)
{
    CPDCurve* curve = MakeCurve(PDCT_RSI, 8000, 40);
    CKelvaneDoc* doc = OpenCurveInNewChart(curve, "Breadth");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetCurve(0), curve);
    EXPECT_EQ(doc->GetTitle(), "Breadth");
    EXPECT_EQ(OpenCurveInNewChart(nullptr, "x"), nullptr);
}

// A curve opened in a chart of its own (a pane's indicator, a market curve) has
// one title from the start: its tab does not change to another text the first
// time the chart is changed, it only gains the mark of a change.
TEST_F(ChartWindowsTest, ACurveInAChartOfItsOwnKeepsItsTabTitleWhenChanged)
{
    CPDCurve* curve = MakeCurve(PDCT_MOMENTUM, 8000, 40);
    curve->SetName("Amberlyn Foods");
    curve->SetDescription("21 day momentum");
    CKelvaneDoc* doc = OpenCurveInNewChart(curve, "Amberlyn Foods 21 day momentum");
    ASSERT_NE(doc, nullptr);
    wxWindow* frame = doc->GetFirstView()->GetFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetLabel().ToStdString(), "Amberlyn Foods 21 day momentum");
    doc->Modify(true);
    EXPECT_EQ(frame->GetLabel().ToStdString(), "Amberlyn Foods 21 day momentum*");
}

TEST_F(ChartWindowsTest, ManualDataSecurityOpensByItsCode)
{
    // As Manual Data Input leaves a new security: its file, three points, the folder read again.
    ManualInputSelect files(GetManuallyEnteredDataDirectory());
    std::string message;
    ASSERT_EQ(files.AddNewDataFile("Test plc", "TST", &message), 0) << message;
    CPDCurve points(PDCT_PRICE);
    points.SetCode("TST");
    points.SetName("Test plc");
    for (const char* day : { "04/03/2024", "05/03/2024", "06/03/2024" })
        points.AddPoint(CDate(day), 10.0 + points.Size());
    ASSERT_TRUE(files.Save(0, points, &message)) << message;
    GetManualInputData()->InitializeFromDirectory(GetManuallyEnteredDataDirectory());

    CKelvaneDoc* doc = OpenChartByName("TST");
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->GetCurve(0), nullptr);
    EXPECT_EQ(doc->GetCurve(0)->Size(), 3);
    EXPECT_STREQ(doc->GetCurve(0)->GetCode(), "TST");
}

// Another data folder's database in place of the one the charts came from: a
// chart of a security it does not hold closes instead of keeping the old
// folder's prices; a chart saved to a file keeps its own curves.
TEST_F(ChartWindowsTest, ChartsOfSecuritiesTheNewDatabaseLacksClose)
{
    CKelvaneDoc* saved = OpenChartByName("KVA");
    ASSERT_NE(saved, nullptr);
    ASSERT_TRUE(saved->DoSave(m_dir.File("kept.cht").c_str(), true));
    ASSERT_NE(OpenChartByName("KVA"), nullptr);
    const size_t open = m_manager->GetDocumentsVector().size();
    ASSERT_EQ(open, 2U);

    DeletePriceDataList();
    std::filesystem::create_directories(m_dir.Path() / "other");
    ASSERT_TRUE(SetDataDirectory((m_dir.Path() / "other").c_str()));
    InitializePriceData(nullptr);
    EXPECT_EQ(CloseChartsMissingFromDatabase(), std::vector<std::string> { "KVA" });
    EXPECT_EQ(m_manager->GetDocumentsVector().size(), open - 1);
    EXPECT_EQ(CloseChartsMissingFromDatabase(), std::vector<std::string> {});
}

TEST_F(ChartWindowsTest, SaveToAReadOnlyFolderFailsAndKeepsTheOldFile)
{
    CKelvaneDoc* doc = OpenChartByName("KVA");
    ASSERT_NE(doc, nullptr);
    std::filesystem::create_directories(m_dir.Path() / "locked");
    std::string path = m_dir.File("locked/alpha.cht");
    ASSERT_TRUE(doc->DoSave(path.c_str(), true));
    std::string before = m_dir.Read("locked/alpha.cht");
    ASSERT_EQ(chmod(m_dir.File("locked").c_str(), 0555), 0);
    doc->GetFirstView()->SetChartTitle("Changed");
    bool saved;
    {
        testsupport::WithoutPermissionOverrides asAnyUser;
        ASSERT_EQ(std::fopen(m_dir.File("locked/probe").c_str(), "w"), nullptr) << "the folder must refuse files";
        saved = doc->DoSave(path.c_str(), true);
    }
    chmod(m_dir.File("locked").c_str(), 0755);
    EXPECT_FALSE(saved);
    ASSERT_EQ(m_notices.boxes.size(), 1u);
    EXPECT_EQ(m_notices.boxes[0], "Cannot save the file " + path + ".\n" + std::strerror(EACCES));
    EXPECT_EQ(m_dir.Read("locked/alpha.cht"), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.Path() / "locked"), {}), 1)
        << "no temporary file is left behind";
}

TEST_F(ChartWindowsTest, MainChartTakesItsShareOfTheWindowOnceTheWindowHasItsSize)
{
    // A chart window is made small and sized afterwards: the share of the
    // height must come from the real size, not from the first tiny one.
    thePreferences.Set(CPreferencesDlg::kDisplayRSI, 1);
    CKelvaneDoc* doc = OpenChartByName("KVA");
    ASSERT_NE(doc, nullptr);
    CKelvaneView* view = doc->GetFirstView();
    ASSERT_EQ(view->GetPaneList().GetCount(), 1);
    DrawnPixels(view, m_dir.File("panes.png"));
    const int height = view->GetClientSize().y;
    const int fixed = static_cast<int>((height - CKelvaneView::GetPlotTop()) * 0.6f);
    EXPECT_EQ(view->GetPaneList().GetFixedMainHeight(), fixed);
    EXPECT_EQ(view->GetScaling().m_plotHeight, fixed);

    wxWindow* frame = view->GetFrame();
    frame->SetSize(frame->GetSize().x, frame->GetSize().y - 100);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return view->GetClientSize().y != height; }));
    const int smaller = view->GetClientSize().y;
    ASSERT_NE(smaller, height);
    EXPECT_EQ(view->GetPaneList().GetFixedMainHeight(), static_cast<int>(smaller * (double(fixed) / height)))
        << "the main chart keeps its share of the height";
}

TEST_F(ChartWindowsTest, ScrollBarStandsForTheWholeCurveAndMovesTheDates)
{
    CKelvaneDoc* doc = OpenChartByName("KVA");
    ASSERT_NE(doc, nullptr);
    CKelvaneView* view = doc->GetFirstView();
    ChartWindow* window = view->GetChartWindow();
    DrawnPixels(view, m_dir.File("scroll.png"));
    const CPDCurve& main = *doc->GetCurve(0);
    const int width = view->GetClientSize().x;
    EXPECT_EQ(window->GetScrollRange(wxHORIZONTAL), width) << "the whole curve is shown";

    // Keys reach the view through the window: each up arrow narrows by a day at both ends.
    for (int i = 0; i < 25; ++i) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_UP;
        window->GetEventHandler()->ProcessEvent(key);
    }
    EXPECT_EQ(view->GetStartDate(), main.StartDateInt() + 25);
    EXPECT_EQ(view->GetEndDate(), main.EndDateInt() - 25);
    const int range = window->GetScrollRange(wxHORIZONTAL);
    const int span = main.EndDateInt() - main.StartDateInt();
    EXPECT_NEAR(range, width * span / double(span - 50), 1.0);
    EXPECT_NEAR(window->GetScrollThumb(wxHORIZONTAL), width, 1);
    EXPECT_NEAR(window->GetScrollPos(wxHORIZONTAL), 25.0 * range / span, 1.0);

    // Dragging the thumb to the start shows the curve's first days, the span kept.
    wxScrollWinEvent drag(wxEVT_SCROLLWIN_THUMBTRACK, 0, wxHORIZONTAL);
    window->GetEventHandler()->ProcessEvent(drag);
    EXPECT_EQ(view->GetStartDate(), main.StartDateInt());
    EXPECT_EQ(view->GetEndDate(), main.StartDateInt() + span - 50);
    EXPECT_TRUE(view->GetScaling().m_thumbTracking);
    wxScrollWinEvent release(wxEVT_SCROLLWIN_THUMBRELEASE, 0, wxHORIZONTAL);
    window->GetEventHandler()->ProcessEvent(release);
    EXPECT_FALSE(view->GetScaling().m_thumbTracking);
}

// A chart that opens on part of its dates shows its scroll bar once the window
// has its size: a scroll bar given a window not yet sized drew at a negative
// size, which GTK complains about (and the complaint fails the test).
TEST_F(ChartWindowsTest, AChartOpenedOnPartOfItsDatesShowsItsScrollBar)
{
    const PDCurvePtr prices(GetPriceDataList()->GetCurve("KVA"));
    ASSERT_NE(prices, nullptr);
    CDate start;
    start.FromIntValue((prices->StartDateInt() + prices->EndDateInt()) / 2);
    thePreferences.SetChartDefaultStartDate(start);
    thePreferences.SetOpenChartWithDefaultStartDate(1);

    CKelvaneDoc* doc = OpenChartByName("KVA");
    ASSERT_NE(doc, nullptr);
    CKelvaneView* view = doc->GetFirstView();
    EXPECT_EQ(view->GetStartDate(), start.ToIntValue());
    DrawnPixels(view, m_dir.File("part.png"));
    testsupport::TakeScreenshot(*m_frame, "chart_part_of_its_dates");
    ChartWindow* window = view->GetChartWindow();
    EXPECT_EQ(window->GetScrollThumb(wxHORIZONTAL), view->GetClientSize().x);
    EXPECT_GT(window->GetScrollRange(wxHORIZONTAL), window->GetScrollThumb(wxHORIZONTAL));
    thePreferences.SetOpenChartWithDefaultStartDate(0);
}

// Keys typed as a user types them: the chart keeps the keyboard after the first one.
TEST_F(ChartWindowsTest, ArrowKeysKeepMovingTheChartAndTheFocusStaysOnIt)
{
    CKelvaneDoc* doc = OpenChartByName("KVA");
    ASSERT_NE(doc, nullptr);
    CKelvaneView* view = doc->GetFirstView();
    ChartWindow* window = view->GetChartWindow();
    DrawnPixels(view, m_dir.File("keys.png"));
    // The display is shared with other test programs: their menus would hold
    // the keyboard, and a window they bring forward takes it for a moment (a
    // key that went to it is typed again).
    m_frame->Raise();
    KeyboardHold hold(wxGetX11Display(), m_frame->GetTitle().ToStdString(), getpid());
    ASSERT_TRUE(hold.Held());
    const auto focus = [&] {
        m_frame->Raise();
        hold.TakeFocus();
        window->SetFocus();
        return testsupport::PumpUntil([window] { return wxWindow::FindFocus() == window; });
    };
    ASSERT_TRUE(focus());
    const int start = view->GetStartDate();
    wxUIActionSimulator keyboard;
    for (int typed = 1; typed <= 3; ++typed) {
        bool moved = false;
        for (int attempt = 0; attempt < 5 && !moved; ++attempt) {
            focus();
            keyboard.Char(WXK_UP);
            moved = testsupport::PumpUntil(
                [&] { return view->GetStartDate() != start + typed - 1; }, std::chrono::seconds(5));
        }
        EXPECT_EQ(view->GetStartDate(), start + typed) << "key " << typed;
        // No other control of ours took the keyboard; another program's window
        // may hold it for a moment, which leaves none of ours with it.
        wxWindow* focused = wxWindow::FindFocus();
        EXPECT_TRUE(focused == window || focused == nullptr)
            << "key " << typed << " moved the keyboard to " << focused->GetName();
    }
}

// A chart opened through Select Security (Ctrl+O) takes the keyboard from the
// chart that had it: Ctrl+V typed right after pastes the copied curve into
// the new chart, with no click in it first.
TEST_F(ChartWindowsTest, AChartOpenedThroughSelectSecurityTakesTheKeyboard)
{
    CKelvaneDoc* first = OpenCurveInNewChart(MakeCurve(PDCT_PRICE, 31000, 100), "Other");
    ASSERT_NE(first, nullptr);
    m_frame->Raise();
    KeyboardHold hold(wxGetX11Display(), m_frame->GetTitle().ToStdString(), getpid());
    ASSERT_TRUE(hold.Held());
    hold.TakeFocus();
    ChartWindow* firstWindow = first->GetFirstView()->GetChartWindow();
    firstWindow->SetFocus();
    ASSERT_TRUE(testsupport::PumpUntil([firstWindow] { return wxWindow::FindFocus() == firstWindow; }));
    CurveClipboard::Get().SetCurve(MakeCurve(PDCT_PRICE, 31000, 100, 25.0));

    testsupport::ModalDialogScript choose({ [](wxDialog& shown) {
        auto* dialog = dynamic_cast<CSelectCompaniesDlg*>(&shown);
        ASSERT_NE(dialog, nullptr) << shown.GetTitle();
        dialog->CodeFilter()->SetValue("KVA");
        if (dialog->Accept())
            dialog->EndModal(wxID_OK);
    } });
    wxCommandEvent fileNew(wxEVT_MENU, wxID_NEW);
    m_manager->ProcessEvent(fileNew);
    ASSERT_EQ(choose.Played(), 1u);
    CKelvaneDoc* opened = nullptr;
    for (wxDocument* doc : m_manager->GetDocumentsVector())
        if (doc != first)
            opened = wxDynamicCast(doc, CKelvaneDoc);
    ASSERT_NE(opened, nullptr);
    ChartWindow* window = opened->GetFirstView()->GetChartWindow();
    EXPECT_TRUE(testsupport::PumpUntil([window] { return wxWindow::FindFocus() == window; }));

    hold.TakeFocus();
    wxUIActionSimulator().Char('V', wxMOD_CONTROL);
    EXPECT_TRUE(testsupport::PumpUntil([opened] { return opened->GetCurveCount() == 2; }));
    EXPECT_EQ(first->GetCurveCount(), 1);
}

// A chart whose tab is clicked takes the keyboard: the next arrow key moves it,
// with no click inside it first.
TEST_F(ChartWindowsTest, AChartWhoseTabIsClickedTakesTheKeyboard)
{
    CKelvaneDoc* first = OpenChartByName("KVA");
    ASSERT_NE(first, nullptr);
    CKelvaneDoc* second = OpenCurveInNewChart(MakeCurve(PDCT_PRICE, 31000, 100), "Other");
    ASSERT_NE(second, nullptr);
    CKelvaneView* view = first->GetFirstView();
    ChartWindow* window = view->GetChartWindow();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return m_frame->GetActiveChild() == second->GetFirstView()->GetFrame(); }));
    m_frame->Raise();
    KeyboardHold hold(wxGetX11Display(), m_frame->GetTitle().ToStdString(), getpid());
    ASSERT_TRUE(hold.Held());
    hold.TakeFocus();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return wxWindow::FindFocus() == second->GetFirstView()->GetChartWindow(); }));

    // On a busy machine the active chart's menu bar can take its height after
    // the charts have opened, moving the tabs down under a click aimed where
    // they were: aim once the tabs lie below it.
    wxWindow* client = m_frame->GetClientWindow();
    const wxFrame* active = wxDynamicCast(second->GetFirstView()->GetFrame(), wxFrame);
    ASSERT_NE(active, nullptr);
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        const wxMenuBar* bar = active->GetMenuBar();
        return bar && bar->IsShownOnScreen() && bar->GetSize().y > 1
            && client->GetScreenPosition().y >= m_frame->GetScreenPosition().y + bar->GetSize().y;
    }));
    testsupport::TakeScreenshot(*m_frame, "chart_tabs");
    // The first tab lies at the left of the row of tabs over the charts.
    const wxPoint tab = client->GetScreenPosition() + wxPoint(25, 12);
    wxUIActionSimulator mouse;
    mouse.MouseMove(tab);
    testsupport::PumpEvents();
    mouse.MouseClick();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return m_frame->GetActiveChild() == view->GetFrame(); }));
    EXPECT_TRUE(testsupport::PumpUntil([window] { return wxWindow::FindFocus() == window; }))
        << "the keyboard is with " << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName() : "none");
    const int start = view->GetStartDate();
    hold.TakeFocus();
    wxUIActionSimulator().Char(WXK_UP);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return view->GetStartDate() == start + 1; }));
}

// File > Print Preview opens with the keyboard in the preview, over the main
// window it greys: Escape closes it at once, with no click in it first.
TEST_F(ChartWindowsTest, APrintPreviewTakesTheKeyboardAndEscapeClosesIt)
{
    CKelvaneDoc* doc = OpenChartByName("KVA");
    ASSERT_NE(doc, nullptr);
    CKelvaneView* view = doc->GetFirstView();
    DrawnPixels(view, m_dir.File("before_preview.png"));
    m_frame->Raise();
    KeyboardHold hold(wxGetX11Display(), m_frame->GetTitle().ToStdString(), getpid());
    ASSERT_TRUE(hold.Held());
    hold.TakeFocus();
    ChartWindow* window = view->GetChartWindow();
    window->SetFocus();
    ASSERT_TRUE(testsupport::PumpUntil([window] { return wxWindow::FindFocus() == window; }));
    // The user's last key before the preview, as the menu's key or click is:
    // the window system weighs the preview's request for the keyboard by it.
    const int start = view->GetStartDate();
    wxUIActionSimulator().Char(WXK_UP);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return view->GetStartDate() != start; }));

    PreviewChart(*view, m_frame);
    wxPreviewFrame* preview = nullptr;
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* found = dynamic_cast<wxPreviewFrame*>(top))
            preview = found;
    ASSERT_NE(preview, nullptr);
    const auto inPreview = [preview] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus && wxGetTopLevelParent(focus) == preview;
    };
    EXPECT_TRUE(testsupport::PumpUntil(inPreview))
        << "the keyboard is with " << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName() : "none");
    testsupport::TakeScreenshot(*preview, "chart_print_preview_keyboard");
    wxUIActionSimulator().Char(WXK_ESCAPE);
    EXPECT_TRUE(testsupport::PumpUntil([preview] { return wxTopLevelWindows.Find(preview) == nullptr; }));
}

} // namespace
