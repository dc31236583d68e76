// Every command of a chart window's menu bar, of its right-click menus and of
// the main window's chart toolbars, on a price chart, a point-and-figure chart,
// a portfolio chart and a volume chart, checked against the table of when each is available.
// The states are taken as the program takes them, through the main window, so
// a chart command that nothing answers (and that the main window therefore
// greys) shows here, as does a command that has no row in the table.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/docmdi.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/main_menus.h"
#include "app/toolbar_table.h"
#include "charts/chart_command_ids.h"
#include "charts/chart_doc_template.h"
#include "charts/chart_menus.h"
#include "charts/chart_window.h"
#include "charts/cust_doc_manager.h"
#include "charts/kelvane_doc.h"
#include "charts/kelvane_view.h"
#include "pricedata/cpdcurve.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wx_pump.h"

namespace {

enum class Chart { Price, PointAndFigure, Portfolio, Volume };

// When a command is available.
enum class Rule {
    Always,
    NotPointAndFigure,
    NotPortfolio,
    // Neither on a point-and-figure chart nor on a portfolio chart.
    PriceChartsOnly,
    // A curve whose area means something: none of those, nor volumes.
    FillableCurve,
    // The main curve is a security of the database (latest data).
    DatabaseCurve,
    // The database has volumes for the main curve's security.
    VolumeData,
    // Something must be selected, and nothing is.
    Selection,
    // The chart must have hidden curves, and has none.
    HiddenCurves,
    // Only while the chart shows less than its whole curve.
    Zoomed,
    // The main curve has no value at or below zero (the point-and-figure curve has).
    PositiveValues,
    // Chart windows are tabs: no size or place of their own.
    Never,
    // A command of the main window, which answers it itself.
    MainWindow,
};

const std::map<int, Rule>& ChartTable()
{
    using namespace chartcmd;
    static const std::map<int, Rule> table = [] {
        std::map<int, Rule> t {
            { Font, Rule::Always }, { Grid, Rule::Always }, { BackgroundColour, Rule::Always },
            { FillUnderCurve, Rule::FillableCurve }, { LogScale, Rule::PositiveValues },
            { DrawLine, Rule::NotPointAndFigure }, { DrawCurve, Rule::Always }, { AddText, Rule::Always },
            { DeleteAllIndicators, Rule::Always }, { DeletePane, Rule::Always }, { HideKey, Rule::Always },
            { ShowKey, Rule::Always }, { ShowCurveTips, Rule::Always }, { CrossWire, Rule::Always },
            { ZoomExtents, Rule::Zoomed }, { DisplayedDateRange, Rule::NotPointAndFigure },
            { CloseChart, Rule::Always },
            { MovingAverage, Rule::NotPortfolio }, { DynamicMovingAverage, Rule::NotPortfolio },
            { CentredAverage, Rule::PriceChartsOnly }, { BollingerBands, Rule::PriceChartsOnly },
            { PriceEnvelopeBands, Rule::PriceChartsOnly }, { BestFitLine, Rule::PriceChartsOnly },
            { OtherEquity, Rule::NotPointAndFigure }, { GoldenCrosses, Rule::Always },
            { QuickGoldenCrosses, Rule::Always }, { Volume, Rule::VolumeData },
            { EditDelete, Rule::Selection }, { HideCurve, Rule::Selection },
            { ShowHiddenCurves, Rule::HiddenCurves }, { DeleteCurve, Rule::Always },
            { CurveProperties, Rule::Always }, { CopyCurve, Rule::Always }, { PasteCurve, Rule::Always },
            { CurveInSeparateChart, Rule::Always }, { DisplayCurveData, Rule::Always },
            { ListCurveData, Rule::Always }, { CurveRangeInformation, Rule::Always },
            { PaneInSeparateChart, Rule::Always }, { DeleteText, Rule::Always }, { ModifyText, Rule::Always },
            { LatestData, Rule::DatabaseCurve }, { BarChart, Rule::Always }, { Candlesticks, Rule::Always },
            { LineChart, Rule::Always }, { Maximize, Rule::Never }, { Restore, Rule::Never },
            { InitialViewPosition, Rule::Never },
        };
        // The pane indicators with their dialogs; the Indicators menu itself is
        // greyed on point-and-figure and portfolio charts.
        for (int id : { RSI, Momentum, Meisels, ROC, Volatility, StdDeviation, WilliamsPercentR, OBOS, Stochastic,
                 MACD, Trix, GapCurve, PointAndFigure, PriceRelative, Coppock, Ticks })
            t[id] = Rule::Always;
        for (int id : { QuickMovingAverage, QuickMovingAverage1, QuickMovingAverage2, QuickCoppock, QuickGapCurve,
                 QuickMACD, QuickMeisels, QuickMomentum, QuickOBOS, QuickPointAndFigure, QuickPriceRelative,
                 QuickROC, QuickRSI, QuickStochastics, QuickStdDeviation, QuickTicks, QuickTrix, QuickVolatility,
                 QuickWilliamsPercentR })
            t[id] = Rule::PriceChartsOnly;
        for (int id : { AdvanceDeclineLine, AdvanceDeclineRatio, AbsoluteBreadthIndex, BreadthThrust,
                 McClellanOscillator, McClellanSummation, NewHighsMinusLows, NewHighsLowsRatio,
                 NewHighsLowsCumulative, NewHighs, NewLows, Stix, AllDatabaseAverage, QuickAdvanceDeclineLine,
                 QuickAdvanceDeclineRatio, QuickAbsoluteBreadthIndex, QuickBreadthThrust, QuickMcClellanOscillator,
                 QuickMcClellanSummation, QuickNewHighsMinusLows, QuickNewHighsLowsRatio,
                 QuickNewHighsLowsCumulative, QuickStix })
            t[id] = Rule::Always;
        for (int id : { cmd::Preferences, cmd::Calculator, cmd::Notepad, cmd::PortfolioManager,
                 cmd::PortfoliosManager, cmd::FurtherInformation, cmd::AlertsCheck, cmd::StopLossCheck,
                 cmd::PriceLookUp, cmd::DetailedSecurityList, cmd::WatchList, cmd::HelpIndex })
            t[id] = Rule::MainWindow;
        return t;
    }();
    return table;
}

bool Expected(Rule rule, Chart chart)
{
    switch (rule) {
    case Rule::Always:
        return true;
    case Rule::NotPointAndFigure:
    case Rule::PositiveValues:
        return chart != Chart::PointAndFigure;
    case Rule::NotPortfolio:
        return chart != Chart::Portfolio;
    case Rule::PriceChartsOnly:
        return chart != Chart::PointAndFigure && chart != Chart::Portfolio;
    case Rule::FillableCurve:
    case Rule::DatabaseCurve:
    case Rule::Zoomed:
        // Only the price chart is a security of the database, and only it is zoomed in.
        return chart == Chart::Price;
    case Rule::VolumeData:
        // The point-and-figure and volume charts are of the same security.
        return chart != Chart::Portfolio;
    case Rule::Selection:
    case Rule::HiddenCurves:
    case Rule::Never:
    case Rule::MainWindow:
        return false;
    }
    return false;
}

const char* ChartName(Chart chart)
{
    switch (chart) {
    case Chart::Price:
        return "price chart";
    case Chart::PointAndFigure:
        return "point-and-figure chart";
    case Chart::Portfolio:
        return "portfolio chart";
    case Chart::Volume:
        return "volume chart";
    }
    return "";
}

// Every command item of a menu and its submenus, with its state.
void CollectItems(wxMenu& menu, std::map<int, bool>* states)
{
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSubMenu())
            CollectItems(*item->GetSubMenu(), states);
        else if (!item->IsSeparator())
            (*states)[item->GetId()] = item->IsEnabled();
    }
}

class ChartCommandStatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!wxTheApp)
            GTEST_SKIP() << "no display";
        // The fixed command ids lie above the range wx checks for the sake of Windows.
        m_assertHandler = wxSetAssertHandler(nullptr);
        LoadDatabase();
        m_frame = new CMainFrame(&m_manager, "Kelvane");
        ASSERT_NE(RegisterChartDocTemplate(&m_manager), nullptr);
        wxTheApp->SetTopWindow(m_frame);
        m_frame->Show();
    }
    void TearDown() override
    {
        if (m_frame) {
            for (wxDocument* doc : m_manager.GetDocumentsVector())
                doc->Modify(false);
            m_manager.CloseDocuments(true);
            wxTheApp->SetTopWindow(nullptr);
            testsupport::DestroyAndPump(m_frame);
        }
        DeletePriceDataList();
        wxSetAssertHandler(m_assertHandler);
    }
    // One security with prices and volumes.
    void LoadDatabase()
    {
        m_dir.Write("data/update/nt/nametable.csv", "KVA,Kelvane Alpha\n");
        std::string history = "Date,Open,High,Low,Close,Volume,Adj Close\n";
        for (int day = 28; day >= 1; --day)
            if (const int weekday = (day + 4) % 7; weekday != 0 && weekday != 6)
                history += "2021-01-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + ",20.00,21.00,19.00,"
                    + std::to_string(20 + day % 5) + ".50," + std::to_string(1000 + day) + ",20.50\n";
        m_dir.Write("data/update/pt/KVA.csv", history);
        ASSERT_TRUE(SetDataDirectory((m_dir.Path() / "data").c_str()));
        InitializePriceData(nullptr);
        UpdateShareDataFromLocalDataFiles(nullptr);
        ASSERT_NE(GetPriceDataList(), nullptr);
        ASSERT_GT(GetPriceDataList()->Size(), 0);
    }
    CKelvaneView* Open(Chart chart)
    {
        CKelvaneDoc* doc = nullptr;
        if (chart == Chart::Price) {
            doc = OpenChartByName("KVA");
        } else if (chart == Chart::PointAndFigure) {
            // As the point-and-figure command opens one in a chart of its own.
            PDCurvePtr prices(GetPriceDataList()->GetCurve("KVA"));
            doc = OpenCurveInNewChart(prices->PointAndFigure(1.0, 1), "KVA P&F");
        } else if (chart == Chart::Volume) {
            // As a volume pane's curve opens in a chart of its own.
            doc = OpenCurveInNewChart(GetPriceDataList()->GetVolumeCurve("KVA"), "KVA Volume");
        } else {
            // As the portfolio manager's value chart.
            auto* value = new CPDCurve(PDCT_PORTFOLIO_VALUE, 20);
            for (int i = 0; i < 20; ++i)
                value->AddPoint(8000 + i, 1000.0 + i * 10);
            value->SetName("Portfolio Value Curve for test.pms");
            doc = OpenCurveInNewChart(value, nullptr);
            if (doc)
                doc->GetFirstView()->SetPortfolioChart(true);
        }
        EXPECT_NE(doc, nullptr) << ChartName(chart);
        CKelvaneView* view = doc ? doc->GetFirstView() : nullptr;
        if (view && chart == Chart::Price)
            view->ZoomBy(-2);
        return view;
    }
    // The items of the chart window's own menus after the program's update.
    std::map<int, bool> MenuBarStates(CKelvaneView& view) const
    {
        wxWindow* frame = view.GetFrame();
        wxMenuBar* bar = static_cast<wxDocMDIChildFrame*>(frame)->GetMenuBar();
        std::map<int, bool> states;
        for (const char* title : { "&Edit", "&View", kIndicatorsMenuTitle, "&Add Curve", kMarketIndicatorsMenuTitle }) {
            const int index = bar->FindMenu(title);
            EXPECT_NE(index, wxNOT_FOUND) << title;
            if (index == wxNOT_FOUND)
                continue;
            // As the menu opens: its items are asked of the chart's frame.
            bar->GetMenu(index)->UpdateUI(frame);
            CollectItems(*bar->GetMenu(index), &states);
        }
        return states;
    }
    // Each right-click menu as the chart window pops it up.
    std::map<int, bool> ContextMenuStates(CKelvaneView& view) const
    {
        std::map<int, bool> states;
        for (ChartContextMenu which : { ChartContextMenu::General, ChartContextMenu::Curve, ChartContextMenu::Text,
                 ChartContextMenu::Pane, ChartContextMenu::Key, ChartContextMenu::Paste }) {
            std::unique_ptr<wxMenu> menu(view.MakeContextMenu(which));
            CollectItems(*menu, &states);
        }
        return states;
    }
    // The buttons of the toolbars that act on the active chart.
    std::map<int, bool> ToolBarStates() const
    {
        m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        std::map<int, bool> states;
        wxToolBar* bars[9] = {};
        const int count = m_frame->GetToolBars(bars, 9);
        for (int i = 0; i < count; ++i) {
            const std::string title = MainFrameToolBars()[i].title;
            if (title == "Main" || title == "Window" || title == "Data" || MainFrameToolBars()[i].id == 33038)
                continue;
            for (const ToolBarButton& button : MainFrameToolBars()[i].buttons)
                if (button.id)
                    states[button.id] = bars[i]->GetToolEnabled(button.id);
        }
        return states;
    }
    void CheckAgainstTheTable(Chart chart, const char* where, const std::map<int, bool>& states) const
    {
        // The shared View menu's own items (toolbars, status bar) are the main window's.
        std::unique_ptr<wxMenu> shared(MakeMainMenu(SharedMenu::View, const_cast<wxDocManager*>(&m_manager)));
        std::map<int, bool> sharedItems;
        CollectItems(*shared, &sharedItems);
        for (const auto& [id, enabled] : states) {
            if (sharedItems.count(id))
                continue;
            const auto row = ChartTable().find(id);
            if (row == ChartTable().end()) {
                ADD_FAILURE() << where << ": command " << id << " has no row in the table";
                continue;
            }
            if (row->second == Rule::MainWindow)
                continue;
            EXPECT_EQ(enabled, Expected(row->second, chart))
                << where << " on the " << ChartName(chart) << ": command " << id;
        }
    }

    testsupport::TempDir m_dir;
    wxDocManager m_manager;
    CMainFrame* m_frame = nullptr;
    wxAssertHandler_t m_assertHandler = nullptr;
};

TEST_F(ChartCommandStatesTest, EveryChartCommandFollowsTheTableOnEachKindOfChart)
{
    for (Chart chart : { Chart::Price, Chart::PointAndFigure, Chart::Portfolio, Chart::Volume }) {
        SCOPED_TRACE(ChartName(chart));
        CKelvaneView* view = Open(chart);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return m_manager.GetCurrentView() == view; }));
        CheckAgainstTheTable(chart, "menu bar", MenuBarStates(*view));
        CheckAgainstTheTable(chart, "right-click menu", ContextMenuStates(*view));
        CheckAgainstTheTable(chart, "toolbar", ToolBarStates());
    }
}

// Zoom Extents is there while any day of the curve is out of sight, and goes
// only when the chart shows exactly the curve's first and last days.
TEST_F(ChartCommandStatesTest, ZoomExtentsIsGreyedOnlyOnTheWholeCurve)
{
    CKelvaneView* view = Open(Chart::Price);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return m_manager.GetCurrentView() == view; }));
    const CPDCurve* main = view->GetMainCurve();
    const auto zoomExtents = [&] { return ToolBarStates().at(chartcmd::ZoomExtents); };
    EXPECT_TRUE(zoomExtents()) << "a day hidden at each end";
    view->ZoomExtents();
    ASSERT_EQ(view->GetStartDate(), main->StartDateInt());
    ASSERT_EQ(view->GetEndDate(), main->EndDateInt());
    EXPECT_FALSE(zoomExtents()) << "the whole curve";
    view->ZoomBy(-1);
    EXPECT_TRUE(zoomExtents()) << "one day off at each end";
}

} // namespace
