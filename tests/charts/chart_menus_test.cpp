// The chart window's menu bar and right-click menus: where the menus sit, the
// per-pane delete items, and the right-click menus' states taken from the chart.
// Every command's state on each kind of chart, in every menu and toolbar, is
// checked against one table in tests/app/chart_command_states_test.cpp.
#include <gtest/gtest.h>

#include <memory>

#include <wx/menu.h>

#include "charts/chart_command_ids.h"
#include "charts/chart_edit_commands.h"
#include "charts/chart_menus.h"
#include "charts/chart_mouse_handler.h"
#include "shell/display_list_dlg.h"
#include "shell/menu_letter.h"
#include "tests/charts/chart_window_fixture.h"
#include "tests/support/wx_window_driving.h"

namespace {

bool Enabled(wxMenu& menu, int id)
{
    wxMenuItem* item = menu.FindItem(id);
    EXPECT_NE(item, nullptr) << id;
    return item && item->IsEnabled();
}

TEST(ChartMenusTest, MenuBarPutsTheIndicatorMenusWhereTheMainFrameLooksForThem)
{
    SetSharedMenuMaker([](SharedMenu which) {
        auto* menu = new wxMenu;
        menu->Append(wxID_ANY, which == SharedMenu::View ? "Toolbars" : "Shared");
        return menu;
    });
    std::unique_ptr<wxMenuBar> bar(MakeChartMenuBar());
    SetSharedMenuMaker(nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 11u);
    EXPECT_EQ(bar->GetMenuLabel(kIndicatorsMenuPosition), kIndicatorsMenuTitle);
    EXPECT_EQ(bar->GetMenuLabel(kMarketIndicatorsMenuPosition), kMarketIndicatorsMenuTitle);
    EXPECT_EQ(bar->GetMenuLabel(1), "&Edit");
    // The shared View menu keeps its items and gets the chart's switches after them.
    wxMenu* view = bar->GetMenu(2);
    EXPECT_EQ(view->FindItemByPosition(0)->GetItemLabelText(), "Toolbars");
    EXPECT_TRUE(view->FindItem(chartcmd::LogScale)->IsCheckable());
    for (int id : { chartcmd::RSI, chartcmd::MACD, chartcmd::Stochastic, chartcmd::PointAndFigure })
        EXPECT_NE(bar->GetMenu(kIndicatorsMenuPosition)->FindItem(id), nullptr) << id;
    EXPECT_NE(bar->GetMenu(kMarketIndicatorsMenuPosition)->FindItem(chartcmd::AllDatabaseAverage), nullptr);
}

TEST(ChartMenusTest, WithoutTheProgramTheChartMenusStandAlone)
{
    std::unique_ptr<wxMenuBar> bar(MakeChartMenuBar());
    ASSERT_EQ(bar->GetMenuCount(), 5u);
    EXPECT_EQ(bar->GetMenuLabel(kIndicatorsMenuPosition - 1), kIndicatorsMenuTitle);
}

TEST(ChartMenusTest, DeleteIndicatorListsThePanesLastFirstAfterAll)
{
    std::vector<std::string> panes = { "RSI 21", "MACD", "Stochastic" };
    std::unique_ptr<wxMenu> menu(MakeChartContextMenu(ChartContextMenu::General, panes));
    wxMenuItem* item = menu->FindItemByPosition(2);
    ASSERT_TRUE(item->IsSubMenu());
    EXPECT_TRUE(item->IsEnabled());
    wxMenu* items = item->GetSubMenu();
    ASSERT_EQ(items->GetMenuItemCount(), 4u);
    const int ids[] = { chartcmd::DeleteAllIndicators, 40002, 40001, 40000 };
    const char* labels[] = { "All", "Stochastic", "MACD", "RSI 21" };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items->FindItemByPosition(i)->GetId(), ids[i]);
        EXPECT_EQ(items->FindItemByPosition(i)->GetItemLabelText(), labels[i]);
    }

    // A pane without a description (the volume pane) gets no item.
    panes = { "RSI 21", "", "Stochastic" };
    menu.reset(MakeChartContextMenu(ChartContextMenu::General, panes));
    items = menu->FindItemByPosition(2)->GetSubMenu();
    ASSERT_EQ(items->GetMenuItemCount(), 3u);
    EXPECT_EQ(items->FindItemByPosition(1)->GetId(), 40002);
    EXPECT_EQ(items->FindItemByPosition(2)->GetId(), 40000);

    panes.clear();
    menu.reset(MakeChartContextMenu(ChartContextMenu::General, panes));
    EXPECT_FALSE(menu->FindItemByPosition(2)->IsEnabled()) << "no panes: greyed";
}

// The right-click menus take their check marks and greying from the chart, as
// the menu bar does: the switches it shows, what it can do, what is selected.
class ChartContextMenuTest : public ChartWindowsTest {
protected:
    // As the menu opens on a right click: the chart is the active one.
    std::unique_ptr<wxMenu> Menu(CKelvaneView* view, ChartContextMenu which)
    {
        EXPECT_TRUE(testsupport::PumpUntil([&] { return m_manager->GetCurrentView() == view; }));
        return std::unique_ptr<wxMenu>(view->MakeContextMenu(which));
    }
};

TEST_F(ChartContextMenuTest, GeneralMenuShowsTheSwitchesAndWhatTheChartAllows)
{
    CKelvaneDoc* doc = OpenChartByName("KVA");
    ASSERT_NE(doc, nullptr);
    CKelvaneView* view = doc->GetFirstView();
    const bool grid = view->GetAppearance().m_showGrid;
    const bool key = view->GetShowKey();
    const bool wire = view->GetMouse().IsCrossWireOn();
    for (int id : { chartcmd::Grid, chartcmd::CrossWire }) {
        wxCommandEvent command(wxEVT_MENU, id);
        view->ProcessEvent(command);
    }
    view->ZoomExtents();
    std::unique_ptr<wxMenu> menu = Menu(view, ChartContextMenu::General);
    EXPECT_EQ(menu->IsChecked(chartcmd::Grid), !grid);
    EXPECT_EQ(menu->IsChecked(chartcmd::CrossWire), !wire);
    EXPECT_EQ(menu->IsChecked(chartcmd::ShowKey), key);
    EXPECT_FALSE(Enabled(*menu, chartcmd::ZoomExtents)) << "already the whole curve";
    EXPECT_FALSE(Enabled(*menu, chartcmd::ShowHiddenCurves));
    EXPECT_FALSE(Enabled(*menu, chartcmd::InitialViewPosition)) << "chart windows are tabs";

    view->ZoomBy(-1);
    ASSERT_GE(doc->AddCurve(doc->GetCurve(0)->MovingAverage(10, 0)), 1);
    view->GetMouse().SelectCurve(1);
    view->GetEditCommands().HideSelectedCurve();
    menu = Menu(view, ChartContextMenu::General);
    for (int id : { chartcmd::ZoomExtents, chartcmd::ShowHiddenCurves, chartcmd::LogScale })
        EXPECT_TRUE(Enabled(*menu, id)) << id;
}

TEST_F(ChartContextMenuTest, CurveMenuGreysDeleteOnlyForTheMainCurve)
{
    CKelvaneDoc* doc = OpenChartByName("KVA");
    ASSERT_NE(doc, nullptr);
    CKelvaneView* view = doc->GetFirstView();
    ASSERT_GE(doc->AddCurve(doc->GetCurve(0)->MovingAverage(10, 0)), 1);
    view->GetMouse().SelectCurve(1);
    EXPECT_TRUE(Enabled(*Menu(view, ChartContextMenu::Curve), chartcmd::DeleteCurve)) << "an average";
    view->GetMouse().SelectCurve(0);
    std::unique_ptr<wxMenu> menu = Menu(view, ChartContextMenu::Curve);
    EXPECT_FALSE(Enabled(*menu, chartcmd::DeleteCurve)) << "the price curve";
    EXPECT_TRUE(Enabled(*menu, chartcmd::CopyCurve));
}

// A point-and-figure description holds "&": Delete Indicator and List Curve
// Data's heading show it as written, not as the mark of a menu letter.
TEST_F(ChartContextMenuTest, DescriptionsWithAnAmpersandShowAsWritten)
{
    CKelvaneDoc* doc = OpenChartByName("KVA");
    ASSERT_NE(doc, nullptr);
    CKelvaneView* view = doc->GetFirstView();
    ASSERT_EQ(view->AddPointAndFigure(0.07, 3, false, 0x00FF00), 0);
    const std::string description = view->GetPaneList().GetPaneDescription(0);
    ASSERT_EQ(description, "Point & figure, box size 0.07, reversal 3");
    std::unique_ptr<wxMenu> menu = Menu(view, ChartContextMenu::General);
    wxMenuItem* item = menu->FindItem(chartcmd::kDeletePaneFirst);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemLabelText().ToStdString(), description);
    EXPECT_EQ(MenuLabelLetter(item->GetItemLabel()), 0) << "no letter of its own";

    // The same curve as a chart of its own, listed from View > List Curve Data.
    const size_t charts = m_manager->GetDocumentsVector().size();
    view->AddPointAndFigure(0.07, 3, true, 0x00FF00);
    ASSERT_EQ(m_manager->GetDocumentsVector().size(), charts + 1);
    auto* chart = static_cast<CKelvaneDoc*>(m_manager->GetDocumentsVector().back());
    wxCommandEvent list(wxEVT_MENU, chartcmd::ListCurveData);
    chart->GetFirstView()->GetFrame()->GetEventHandler()->ProcessEvent(list);
    auto* shown = testsupport::FindTopLevel<CDisplayListDlg>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(
        static_cast<wxControl*>(shown->FindWindow(CDisplayListDlg::kHeadingId))->GetLabelText().ToStdString(),
        description);
    EXPECT_TRUE(testsupport::TakeScreenshot(*shown, "list_curve_data_point_and_figure"));
    shown->Destroy();
}

} // namespace
