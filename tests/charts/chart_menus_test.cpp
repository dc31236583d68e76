// The chart window's menu bar and right-click menus: where the menus sit, which
// items the chart's kind greys, and the per-pane delete items.
#include <gtest/gtest.h>

#include <memory>

#include <wx/menu.h>

#include "charts/chart_command_ids.h"
#include "charts/chart_menus.h"
#include "pricedata/pd_curve_type.h"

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
    ChartMenuFacts facts;
    facts.mainCurveType = PDCT_PRICE;
    facts.paneDescriptions = { "RSI 21", "MACD", "Stochastic" };
    std::unique_ptr<wxMenu> menu(MakeChartContextMenu(ChartContextMenu::General, facts));
    wxMenuItem* item = menu->FindItemByPosition(2);
    ASSERT_TRUE(item->IsSubMenu());
    EXPECT_TRUE(item->IsEnabled());
    wxMenu* panes = item->GetSubMenu();
    ASSERT_EQ(panes->GetMenuItemCount(), 4u);
    const int ids[] = { chartcmd::DeleteAllIndicators, 40002, 40001, 40000 };
    const char* labels[] = { "All", "Stochastic", "MACD", "RSI 21" };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(panes->FindItemByPosition(i)->GetId(), ids[i]);
        EXPECT_EQ(panes->FindItemByPosition(i)->GetItemLabelText(), labels[i]);
    }

    // A pane without a description (the volume pane) gets no item.
    facts.paneDescriptions = { "RSI 21", "", "Stochastic" };
    menu.reset(MakeChartContextMenu(ChartContextMenu::General, facts));
    panes = menu->FindItemByPosition(2)->GetSubMenu();
    ASSERT_EQ(panes->GetMenuItemCount(), 3u);
    EXPECT_EQ(panes->FindItemByPosition(1)->GetId(), 40002);
    EXPECT_EQ(panes->FindItemByPosition(2)->GetId(), 40000);

    facts.paneDescriptions.clear();
    menu.reset(MakeChartContextMenu(ChartContextMenu::General, facts));
    EXPECT_FALSE(menu->FindItemByPosition(2)->IsEnabled()) << "no panes: greyed";
}

TEST(ChartMenusTest, GeneralMenuGreysByTheChartsKind)
{
    struct Case {
        const char* what;
        int type;
        bool portfolio;
        std::vector<int> greyed;
        std::vector<int> enabled;
    };
    using namespace chartcmd;
    const Case cases[] = {
        { "price chart", PDCT_PRICE, false, {},
            { DisplayedDateRange, DrawLine, BollingerBands, CentredAverage, MovingAverage, FillUnderCurve,
                LatestData, FurtherInformation, AdvanceDeclineLine } },
        { "point and figure", PDCT_POINT_AND_FIGURE, false,
            { DisplayedDateRange, DrawLine, BollingerBands, PriceEnvelopeBands, BestFitLine, OtherEquity,
                CentredAverage, FillUnderCurve, LatestData },
            { MovingAverage, DynamicMovingAverage, RSI, AdvanceDeclineLine, Preferences } },
        { "portfolio", PDCT_PRICE, true,
            { BollingerBands, PriceEnvelopeBands, BestFitLine, CentredAverage, MovingAverage,
                DynamicMovingAverage, FillUnderCurve },
            { DisplayedDateRange, DrawLine, OtherEquity, RSI, Preferences } },
        { "volume", PDCT_VOLUME, false, { FillUnderCurve, LatestData }, { DrawLine } },
    };
    for (const Case& c : cases) {
        ChartMenuFacts facts;
        facts.mainCurveType = c.type;
        facts.portfolioChart = c.portfolio;
        std::unique_ptr<wxMenu> menu(MakeChartContextMenu(ChartContextMenu::General, facts));
        for (int id : c.greyed)
            EXPECT_FALSE(Enabled(*menu, id)) << c.what << " " << id;
        for (int id : c.enabled)
            EXPECT_TRUE(Enabled(*menu, id)) << c.what << " " << id;
    }
}

TEST(ChartMenusTest, GeneralMenuShowsTheSwitchesAndWhatTheChartAllows)
{
    ChartMenuFacts facts;
    facts.mainCurveType = PDCT_PRICE;
    facts.showGrid = true;
    facts.crossWire = true;
    facts.mainNotPositive = true;
    facts.showingWholeCurve = true;
    std::unique_ptr<wxMenu> menu(MakeChartContextMenu(ChartContextMenu::General, facts));
    EXPECT_TRUE(menu->IsChecked(chartcmd::Grid));
    EXPECT_TRUE(menu->IsChecked(chartcmd::CrossWire));
    EXPECT_FALSE(menu->IsChecked(chartcmd::ShowKey));
    EXPECT_FALSE(Enabled(*menu, chartcmd::LogScale)) << "a zero or negative price: no log scale";
    EXPECT_FALSE(Enabled(*menu, chartcmd::ZoomExtents)) << "already the whole curve";
    EXPECT_FALSE(Enabled(*menu, chartcmd::ShowHiddenCurves));
    EXPECT_FALSE(Enabled(*menu, chartcmd::Volume));
    EXPECT_FALSE(Enabled(*menu, chartcmd::InitialViewPosition));

    facts.hasHiddenCurve = facts.hasVolumeData = facts.fixedViewPositions = true;
    facts.mainNotPositive = facts.showingWholeCurve = false;
    menu.reset(MakeChartContextMenu(ChartContextMenu::General, facts));
    for (int id : { chartcmd::LogScale, chartcmd::ZoomExtents, chartcmd::ShowHiddenCurves, chartcmd::Volume,
             chartcmd::InitialViewPosition })
        EXPECT_TRUE(Enabled(*menu, id)) << id;
}

TEST(ChartMenusTest, CurveMenuGreysDeleteOnlyForAnUndeletableCurve)
{
    ChartMenuFacts facts;
    std::unique_ptr<wxMenu> menu(MakeChartContextMenu(ChartContextMenu::Curve, facts));
    EXPECT_TRUE(Enabled(*menu, chartcmd::DeleteCurve));
    facts.selectedCurveUndeletable = true;
    menu.reset(MakeChartContextMenu(ChartContextMenu::Curve, facts));
    EXPECT_FALSE(Enabled(*menu, chartcmd::DeleteCurve));
    EXPECT_TRUE(Enabled(*menu, chartcmd::CopyCurve));
}

} // namespace
