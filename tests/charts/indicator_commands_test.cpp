// Indicator commands on real chart windows, with the dialog replaced by a
// script: what OK, Preview and Cancel leave on the chart and in the settings,
// the quick commands, their enabling, and the market indicators.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "charts/chart_command_enabling.h"
#include "charts/chart_command_ids.h"
#include "charts/chart_globals.h"
#include "charts/chart_menus.h"
#include "charts/chart_mouse_handler.h"
#include "charts/date_range_dlg.h"
#include "charts/indicator_commands.h"
#include "charts/market_breadth_commands.h"
#include "foundation/registry_helpers.h"
#include "pricedata/pd_curve_type.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/settings_table.h"
#include "tests/charts/chart_window_fixture.h"

namespace {

// True when the setting exists. Many tests need to know that nothing was written, which a getter
// with a default could not tell them.
bool Stored(const char* name, int* value)
{
    return GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, value) == ERROR_SUCCESS;
}

// Opens a chart of KVA for each test and keeps its first view in m_view. Script puts a function in
// the place of the indicator dialog, so a command runs its whole course with no window to click.
class IndicatorCommandsTest : public ChartWindowsTest {
protected:
    void SetUp() override
    {
        ChartWindowsTest::SetUp();
        CKelvaneDoc* doc = OpenChartByName("KVA");
        ASSERT_NE(doc, nullptr);
        m_view = doc->GetFirstView();
    }
    void TearDown() override
    {
        // The runner is global, and the scripts capture the locals of their test by reference. It
        // is removed so that no later test can call into variables that no longer exist.
        SetIndicatorDlgRunner(nullptr);
        ChartWindowsTest::TearDown();
    }
    // The dialog does what the script says and ends with OK (true) or Cancel.
    void Script(std::function<bool(IndicatorDlgModel&)> script) { SetIndicatorDlgRunner(std::move(script)); }
    int Panes() const { return m_view->GetPaneList().GetCount(); }

    // Set in SetUp and not owned here. A test that closes the chart has to clear it.
    CKelvaneView* m_view = nullptr;
};

TEST_F(IndicatorCommandsTest, OkAddsOnePaneAndStoresTheSettings)
{
    // Value 0 is the colour and value 1 the period. Accept applies the values and returns whether
    // they were taken, and the script hands that on as the dialog's OK.
    Script([](IndicatorDlgModel& model) {
        model.SetValue(1, 14);
        return model.Accept();
    });
    ASSERT_TRUE(RunIndicatorCommand(*m_view, chartcmd::RSI));
    EXPECT_EQ(Panes(), 1);
    int range = 0, colour = 0;
    ASSERT_TRUE(Stored("RSIRange", &range));
    ASSERT_TRUE(Stored("RSIColour", &colour));
    EXPECT_EQ(range, 14);
    // The script changed only the period. OK stores the colour that the dialog began with as well.
    EXPECT_EQ(colour, 0x0000FF);
}

TEST_F(IndicatorCommandsTest, PreviewsThenCancelLeavePanesAndSettingsAsTheyWere)
{
    int calls = 0;
    Script([&](IndicatorDlgModel& model) {
        // Two previews with different periods. The pane count is checked inside the loop, while
        // the dialog would still be open.
        for (int period : { 14, 30 }) {
            model.SetValue(1, period);
            model.Preview();
            calls += 1;
            EXPECT_EQ(Panes(), 1) << "the second preview changes the first pane in place";
        }
        // Ending with false is Cancel, which has to take the previewed pane away again and leave
        // the settings unwritten.
        return false;
    });
    RunIndicatorCommand(*m_view, chartcmd::RSI);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Panes(), 0);
    int value = 0;
    EXPECT_FALSE(Stored("RSIRange", &value));
    EXPECT_FALSE(Stored("RSIColour", &value));

    // Curves over the price curve go the same way.
    Script([](IndicatorDlgModel& model) {
        for (int period : { 10, 20, 30 }) {
            model.SetValue(1, period);
            model.Preview();
        }
        return false;
    });
    RunIndicatorCommand(*m_view, chartcmd::MovingAverage);
    // One curve is the price curve by itself: the three previewed averages have all gone.
    EXPECT_EQ(m_view->GetChartCurveCount(), 1);
}

TEST_F(IndicatorCommandsTest, PreviewThenSeparateChartTakesThePreviewPaneAway)
{
    // The preview puts a pane into this chart before the user asks for a separate one. Accept must
    // then remove that pane as well as open the new chart, or the momentum would be shown twice.
    Script([](IndicatorDlgModel& model) {
        model.Preview();
        model.SetSeparate(true);
        return model.Accept();
    });
    RunIndicatorCommand(*m_view, chartcmd::Momentum);
    EXPECT_EQ(Panes(), 0);
    EXPECT_EQ(m_manager->GetDocumentsVector().size(), 2u) << "the momentum opened as a chart of its own";
}

TEST_F(IndicatorCommandsTest, QuickCommandsAddWithTheStoredSettings)
{
    // A pane each time; an equal average replaces the one already there.
    RunQuickIndicatorCommand(*m_view, chartcmd::QuickRSI);
    RunQuickIndicatorCommand(*m_view, chartcmd::QuickRSI);
    EXPECT_EQ(Panes(), 2);
    RunQuickIndicatorCommand(*m_view, chartcmd::QuickMovingAverage);
    RunQuickIndicatorCommand(*m_view, chartcmd::QuickMovingAverage);
    // The price curve and one average: the second quick command replaced the first one's curve.
    EXPECT_EQ(m_view->GetChartCurveCount(), 2);

    RunQuickIndicatorCommand(*m_view, chartcmd::QuickMovingAverage1);
    // MA1 is added beside the plain average and does not replace it, which makes three curves. It
    // is the last added, hence index 2 below.
    ASSERT_EQ(m_view->GetChartCurveCount(), 3);
    const CPDCurve* ma1 = m_view->GetDocument()->GetCurve(2);
    EXPECT_EQ(ma1->GetColour(), 0x00FF00u);
    // Compares the last six characters, the length of " (MA1)". A description shorter than that
    // would make substr throw and so fail the test.
    EXPECT_EQ(std::string(ma1->GetDescription()).substr(std::string(ma1->GetDescription()).size() - 6), " (MA1)");
    int value = 0;
    EXPECT_FALSE(Stored("RSIRange", &value)) << "quick commands write nothing";

    // The menu and the toolbar reach the view by command.
    wxCommandEvent command(wxEVT_MENU, chartcmd::QuickMACD);
    // Sent to the frame and not to the view, so this also covers the way from the frame down to
    // the view's handler.
    m_view->GetFrame()->GetEventHandler()->ProcessEvent(command);
    EXPECT_EQ(Panes(), 3);
}

// The point-and-figure chart is a second window beside the price chart, so the same commands can
// be asked about for both. Enabling goes by the view that is asked.
TEST_F(IndicatorCommandsTest, PointAndFigureChartGreysThePaneAndAverageTools)
{
    CKelvaneDoc* doc = OpenCurveInNewChart(MakeCurve(PDCT_POINT_AND_FIGURE, 8000, 40), "P&F");
    ASSERT_NE(doc, nullptr);
    const CKelvaneView& pnf = *doc->GetFirstView();
    for (int id : { chartcmd::QuickRSI, chartcmd::QuickMACD, chartcmd::QuickStochastics,
             chartcmd::QuickPointAndFigure, chartcmd::QuickMovingAverage, chartcmd::QuickMovingAverage1,
             chartcmd::QuickMovingAverage2, chartcmd::BollingerBands, chartcmd::DrawLine })
        EXPECT_FALSE(IsChartCommandEnabled(pnf, id)) << id;
    // These stay enabled on the point-and-figure chart. The ordinary moving average and RSI
    // commands are among them although their quick versions above are not.
    for (int id : { chartcmd::QuickAdvanceDeclineLine, chartcmd::QuickStix, chartcmd::AllDatabaseAverage,
             chartcmd::MovingAverage, chartcmd::RSI })
        EXPECT_TRUE(IsChartCommandEnabled(pnf, id)) << id;
    // The price chart leaves its full range first, so that the check over all the command ids is
    // made on a zoomed chart.
    m_view->ZoomBy(-1);
    for (int id : ChartCommandIds())
        EXPECT_TRUE(IsChartCommandEnabled(*m_view, id)) << "a price chart allows " << id;

    // The chart windows' Indicators menus follow.
    const auto indicatorsMenuEnabled = [](const CKelvaneView& view) {
        // The state is read from each chart's own frame. The menu is found by its title, so its
        // position in the bar does not matter.
        wxMenuBar* bar = static_cast<wxFrame*>(view.GetFrame())->GetMenuBar();
        return bar->IsEnabledTop(bar->FindMenu(kIndicatorsMenuTitle));
    };
    EXPECT_FALSE(indicatorsMenuEnabled(pnf));
    EXPECT_TRUE(indicatorsMenuEnabled(*m_view));
}

TEST_F(IndicatorCommandsTest, MarketIndicatorGoesIntoAPaneOrItsOwnChart)
{
    GetPriceDataList()->StartAdvanceDeclineCalculation();
    const CPriceDataList* list = GetPriceDataList();
    // The calculation goes on while events are pumped. It is finished when its progress count
    // reaches the size of the list, which is what the indicator has to wait for.
    ASSERT_TRUE(testsupport::PumpUntil([list] { return list->ProgressCountAdvanceDeclineCalc() >= list->Size(); }));
    // The last argument is true for the quick form, which asks nothing. Unlike the quick RSI, a
    // quick market indicator does store its colour, as checked below.
    EXPECT_TRUE(ChartMarketIndicator(m_view, chartcmd::QuickAdvanceDeclineLine, true));
    EXPECT_EQ(Panes(), 1);
    int colour = 0;
    ASSERT_TRUE(Stored("AdvanceDeclineLineCurveColour", &colour));
    EXPECT_EQ(colour, 0x6464B4);

    // With no view given the curve opens as a chart of its own: a second document appears and the
    // pane count of the first stays at 1.
    EXPECT_TRUE(ChartMarketIndicator(nullptr, chartcmd::QuickAdvanceDeclineLine, true));
    EXPECT_EQ(m_manager->GetDocumentsVector().size(), 2u);
    EXPECT_EQ(Panes(), 1);

    // Cancel in the colour dialog: nothing stored, nothing shown.
    Script([](IndicatorDlgModel&) { return false; });
    // False asks with the dialog, and the script cancels it.
    EXPECT_FALSE(ChartMarketIndicator(m_view, chartcmd::Stix, false));
    EXPECT_FALSE(Stored("StixCurveColour", &colour));
    EXPECT_EQ(Panes(), 1);
}

TEST_F(IndicatorCommandsTest, AllDatabaseAverageFromTheMenuAsksWithItsDialog)
{
    IndicatorDlgLayout asked;
    uint32_t colour = 0;
    Script([&](IndicatorDlgModel& model) {
        // The layout is copied out, because the model is the command's and may not be there once
        // the script has returned.
        asked = model.Layout();
        // The model keeps its values as real numbers, the colour among them, so it is cast back
        // for the comparison.
        colour = static_cast<uint32_t>(model.Values()[0]);
        model.SetSeparate(true);
        return model.Accept();
    });
    const size_t charts = m_manager->GetDocumentsVector().size();
    wxCommandEvent command(wxEVT_MENU, chartcmd::AllDatabaseAverage);
    m_view->GetFrame()->GetEventHandler()->ProcessEvent(command);
    EXPECT_EQ(asked.caption, "All Database Average");
    EXPECT_TRUE(asked.separateBox);
    EXPECT_EQ(colour, 0x640000u);
    EXPECT_EQ(m_manager->GetDocumentsVector().size(), charts + 1) << "\"Separate chart\" ticked";
    EXPECT_EQ(Panes(), 0);
}

// Each command's dialog offers its help: a page of its own for the colour
// dialogs, the help's index for the period dialogs, none for the rest.
TEST_F(IndicatorCommandsTest, EveryDialogAsksWithItsHelp)
{
    // Three answers are told apart: a path is the dialog's own page, an empty string the help's
    // index, and nullopt no help at all.
    const struct {
        int command;
        std::optional<std::string> help;
    } cases[] = {
        { chartcmd::Volume, "/html/volume.html" },
        { chartcmd::Coppock, "/html/coppock.html" },
        { chartcmd::Ticks, "/html/Ticks.html" },
        { chartcmd::BestFitLine, "/html/BestFitLine.html" },
        { chartcmd::AdvanceDeclineLine, "/html/AdvanceDeclineLine.html" },
        { chartcmd::AdvanceDeclineRatio, "/html/AdvanceDeclineRatio.html" },
        { chartcmd::McClellanOscillator, "/html/McClellanOscillator.html" },
        { chartcmd::McClellanSummation, "/html/McClellanSummationIndex.html" },
        { chartcmd::AbsoluteBreadthIndex, "/html/AbsoluteBreadthIndex.html" },
        { chartcmd::BreadthThrust, "/html/BreadthThrust.html" },
        { chartcmd::Stix, "/html/STIX.html" },
        { chartcmd::NewHighsMinusLows, "/html/NewHighs-Lows.html" },
        { chartcmd::NewHighsLowsRatio, "/html/NewHighsLowsRatio.html" },
        { chartcmd::NewHighsLowsCumulative, "/html/NewHighs-LowsCumulative.html" },
        { chartcmd::NewHighs, "/html/NewHighs.html" },
        { chartcmd::NewLows, "/html/NewLows.html" },
        { chartcmd::AllDatabaseAverage, "/html/AllDatabaseAverage.html" },
        { chartcmd::RSI, "" },
        { chartcmd::MACD, "" },
        { chartcmd::MovingAverage, "" },
        { chartcmd::PriceRelative, "" },
        { chartcmd::BollingerBands, std::nullopt },
        { chartcmd::Stochastic, std::nullopt },
        { chartcmd::PointAndFigure, std::nullopt },
    };
    for (const auto& c : cases) {
        bool asked = false;
        // Starts as text that matches no case, so a command that never asked could not pass by
        // chance, not even where nullopt is expected.
        std::optional<std::string> help = "(not asked)";
        Script([&](IndicatorDlgModel& model) {
            asked = true;
            help = model.Layout().help;
            // Cancel each time, so one command leaves nothing behind on the chart for the next.
            return false;
        });
        wxCommandEvent command(wxEVT_MENU, c.command);
        m_view->GetFrame()->GetEventHandler()->ProcessEvent(command);
        EXPECT_TRUE(asked) << c.command;
        EXPECT_EQ(help, c.help) << c.command;
    }
}

// An update adds a day and restarts the calculations, as the program does: the
// open breadth panes reach the new day once the runs finish.
TEST_F(IndicatorCommandsTest, OpenBreadthPanesReachTheDayAnUpdateAdds)
{
    // Switched on before the runs start, so that finished runs rebuild the open market curves. The
    // setting is not bound to this chart, which is why the test switches it off again at the end.
    RemakeMarketCurvesAfterEachRun(true);
    // There are two independent runs with a progress count each. The panes need both, so both
    // counts have to reach the size of the list.
    const auto finished = [] {
        const CPriceDataList* l = GetPriceDataList();
        return l->ProgressCountAdvanceDeclineCalc() >= l->Size()
            && l->ProgressDayCountNewHighsLowsCalc() >= l->Size();
    };
    GetPriceDataList()->StartAdvanceDeclineCalculation();
    GetPriceDataList()->StartStartNewHighsLowsCalculation();
    ASSERT_TRUE(testsupport::PumpUntil(finished));
    for (int id : { chartcmd::QuickAdvanceDeclineLine, chartcmd::QuickNewHighsMinusLows })
        ASSERT_TRUE(ChartMarketIndicator(m_view, id, true)) << id;
    ASSERT_EQ(Panes(), 2);
    const int oldEnd = m_view->GetPaneList().GetPane(0)->GetCurve(0)->EndDateInt();
    // The pane starts out level with the prices, so a later gain of one day can only come from the
    // update.
    ASSERT_EQ(oldEnd, m_view->GetMainCurve()->EndDateInt());

    // The history had 150 days, so this adds exactly one.
    ApplyPriceHistory(151);
    m_view->RefreshAfterDataUpdate();
    // Both runs start again over the longer history. The refresh above does not wait for them, so
    // the panes catch up while the test pumps.
    GetPriceDataList()->StartAdvanceDeclineCalculation();
    GetPriceDataList()->StartStartNewHighsLowsCalculation();
    // The curve is fetched again on every call, because a rebuild may put a new object in the
    // pane. A pane with no curve gives 0, which keeps the wait going instead of reading through
    // null.
    const auto paneEnd = [this](int pane) {
        const CPDCurve* c = m_view->GetPaneList().GetPane(pane)->GetCurve(0);
        return c ? c->EndDateInt() : 0;
    };
    EXPECT_TRUE(testsupport::PumpUntil([&] { return paneEnd(0) == oldEnd + 1 && paneEnd(1) == oldEnd + 1; }))
        << paneEnd(0) << " " << paneEnd(1) << " should be " << oldEnd + 1;
    RemakeMarketCurvesAfterEachRun(false);
}

// The all-database average has no calculation run to follow: the update alone
// must bring it to the new day, in a pane and in a chart of its own, in the
// colour the user chose.
TEST_F(IndicatorCommandsTest, AllDatabaseAverageReachesTheDayAnUpdateAdds)
{
    // Differs from the dialog's default of 0x640000, so a curve rebuilt in the default colour
    // would be noticed.
    constexpr uint32_t kChosen = 0x123456;
    Script([](IndicatorDlgModel& model) {
        model.SetValue(0, kChosen);
        return model.Accept();
    });
    // Added twice through the same script: into a pane of this chart, then with no view, which
    // opens a chart of its own.
    ASSERT_TRUE(ChartMarketIndicator(m_view, chartcmd::AllDatabaseAverage, false));
    ASSERT_TRUE(ChartMarketIndicator(nullptr, chartcmd::AllDatabaseAverage, false));
    ASSERT_EQ(Panes(), 1);
    const auto docs = m_manager->GetDocumentsVector();
    ASSERT_EQ(docs.size(), 2u);
    // Document 0 is the KVA chart from SetUp and document 1 the one just opened.
    CKelvaneView* own = static_cast<CKelvaneDoc*>(docs[1])->GetFirstView();
    const int oldEnd = m_view->GetMainCurve()->EndDateInt();
    ASSERT_EQ(own->GetMainCurve()->EndDateInt(), oldEnd);

    ApplyPriceHistory(151);
    // Refreshes the open charts together. No calculation is started here and no events are pumped,
    // so the curves must be up to date when this returns.
    RefreshChartsAfterDataUpdate();

    // Fetched after the refresh, because the refresh may have replaced the curve object.
    const CPDCurve* inPane = m_view->GetPaneList().GetPane(0)->GetCurve(0);
    EXPECT_EQ(inPane->EndDateInt(), oldEnd + 1);
    EXPECT_EQ(inPane->GetColour(), kChosen);
    const CPDCurve* alone = own->GetMainCurve();
    EXPECT_EQ(alone->GetCurveType(), PDCT_ALL_DATABASE_AVERAGE);
    EXPECT_EQ(alone->EndDateInt(), oldEnd + 1);
    EXPECT_EQ(alone->GetColour(), kChosen);
}

// Volume comes from the database, not from the main curve: an update that
// brings earlier history reaches the volume pane and a volume chart of its own
// as it reaches the prices, in the colour the user chose.
TEST_F(IndicatorCommandsTest, VolumeTakesTheEarlierHistoryAnUpdateBrings)
{
    constexpr uint32_t kChosen = 0x0A0B0C;
    Script([](IndicatorDlgModel& model) {
        model.SetValue(0, kChosen);
        return model.Accept();
    });
    ASSERT_TRUE(RunIndicatorCommand(*m_view, chartcmd::Volume));
    ASSERT_EQ(Panes(), 1);
    // The second volume curve is opened directly from the database list and not through the
    // command, so both kinds of chart are covered by the one update.
    CKelvaneDoc* volumeChart = OpenCurveInNewChart(GetPriceDataList()->GetVolumeCurve("KVA"), "KVA Volume");
    ASSERT_NE(volumeChart, nullptr);
    CKelvaneView* own = volumeChart->GetFirstView();
    const int oldStart = m_view->GetMainCurve()->StartDateInt();

    // A year of weekdays before the first, up to the same last day.
    ApplyPriceHistory(150 + 260, "06/01/2020");
    RefreshChartsAfterDataUpdate();

    const int newStart = m_view->GetMainCurve()->StartDateInt();
    // Dates count weekdays: 260 more weekdays of history move the first date back by exactly 260.
    ASSERT_EQ(newStart, oldStart - 260);
    EXPECT_EQ(m_view->GetStartDate(), newStart) << "the chart showed its whole history";
    const CPDCurve* inPane = m_view->GetPaneList().GetPane(0)->GetCurve(0);
    EXPECT_EQ(inPane->StartDateInt(), newStart);
    EXPECT_EQ(inPane->GetColour(), kChosen);
    EXPECT_EQ(own->GetMainCurve()->GetCurveType(), PDCT_VOLUME);
    EXPECT_EQ(own->GetMainCurve()->StartDateInt(), newStart);
    // The volume chart must also display the new days and not just hold them in its curve.
    EXPECT_EQ(own->GetStartDate(), newStart);
}

// The calculation has not started, so the command waits for it. The first
// paint of another window (paints pass through the wait) closes the chart and
// lets the calculation run: the curve must open in a chart of its own, and the
// closed chart must not be touched (the sanitizer build sees it if it is).
TEST_F(IndicatorCommandsTest, ChartClosedDuringTheWaitGetsANewChart)
{
    // Kept apart from m_view, because the paint handler needs the document to close it and clears
    // m_view afterwards.
    CKelvaneDoc* doc = m_view->GetDocument();
    // A wxWidgets window is created with new and ends through its own destruction, which the last
    // line of the test asks for.
    auto* other = new wxFrame(nullptr, wxID_ANY, "Other window", wxDefaultPosition, wxSize(200, 100));
    bool closed = false;
    other->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
        // Made even when there is nothing left to do. On Windows a paint handler that creates no
        // wxPaintDC leaves the window invalid, and paint messages would keep coming.
        wxPaintDC dc(other);
        if (closed)
            return;
        // Set before the closing starts, so that another paint arriving meanwhile returns above
        // and does not close the document a second time.
        closed = true;
        // An unmodified document closes without asking whether to save it, and a question here
        // would stop the test.
        doc->Modify(false);
        EXPECT_TRUE(m_manager->CloseDocument(doc));
        // The view went with its document. The fixture must not be left with a pointer to it.
        m_view = nullptr;
        // Started last, once the chart has gone. Started any earlier, the wait could end while the
        // chart was still open and the case would not be tested.
        GetPriceDataList()->StartAdvanceDeclineCalculation();
    });
    other->Show();
    // Makes sure that the calculation is unfinished, since otherwise the command would have no
    // reason to wait and the paint might never come in time.
    ASSERT_LT(GetPriceDataList()->ProgressCountAdvanceDeclineCalc(), GetPriceDataList()->Size());

    EXPECT_TRUE(ChartMarketIndicator(m_view, chartcmd::QuickAdvanceDeclineLine, true));
    EXPECT_TRUE(closed);
    const auto docs = m_manager->GetDocumentsVector();
    // The first chart has closed and one new chart has opened, which leaves a single document.
    ASSERT_EQ(docs.size(), 1u);
    auto* opened = dynamic_cast<CKelvaneDoc*>(docs[0]);
    ASSERT_NE(opened, nullptr);
    ASSERT_GT(opened->GetCurveCount(), 0);
    EXPECT_EQ(opened->GetCurve(0)->GetCurveType(), PDCT_ADVANCE_DECLINE_LINE);
    // The user is told nothing: losing the chart during the wait is not an error.
    EXPECT_TRUE(m_notices.boxes.empty());
    EXPECT_TRUE(testsupport::DestroyAndPump(other));
}

TEST_F(IndicatorCommandsTest, PointAndFigureBoxFollowsTheHighestPrice)
{
    const double highest = m_view->GetMainCurve()->MaxPrice();
    // The fractional boxes checked below apply to prices under 100, so the fixture's prices have
    // to be in that range.
    ASSERT_LT(highest, 100);
    IndicatorDlgLayout shown;
    Script([&](IndicatorDlgModel& model) {
        shown = model.Layout();
        // The dialog proposes a hundredth of the highest price as the box: a highest price of 57
        // would give 0.57.
        EXPECT_DOUBLE_EQ(model.Values()[1], highest / 100);
        return model.Accept();
    });
    // The quick id goes through RunIndicatorCommand here, which asks with the dialog all the same.
    RunIndicatorCommand(*m_view, chartcmd::QuickPointAndFigure);
    ASSERT_EQ(shown.fields[0].kind, IndicatorDlgField::Real) << "prices below 100 get fractional boxes";
    EXPECT_EQ(shown.fields[0].list.front(), 0.25);
    // The largest box on offer stays below a tenth of the highest price, cut to a whole number.
    // With a highest price of 57 the list would have to end below 5.
    EXPECT_LT(shown.fields[0].list.back(), static_cast<int>(highest / 10));
    EXPECT_EQ(shown.fields[1].list.back(), 19);
    ASSERT_EQ(Panes(), 1);
    EXPECT_EQ(m_view->GetPaneList().GetPaneCurveType(0), PDCT_POINT_AND_FIGURE);
    float box = 0;
    ASSERT_EQ(GetRegValueFloat(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PAndFCurveRange1", &box), ERROR_SUCCESS);
    // The box is stored as a float, so it is compared within a tolerance and not for equality.
    EXPECT_NEAR(box, highest / 100, 1e-4);
}

TEST_F(IndicatorCommandsTest, PriceRelativeStoresTheSecurityAndNoDaysWhenNotAveraged)
{
    // Value 5 switches the averaging on and value 1 is its number of days. With averaging on, 5000
    // days are refused. With it off, the same 5000 no longer matters, and OK stores 0 days
    // instead.
    Script([](IndicatorDlgModel& model) {
        model.SetSecurity("KVA", "Kelvane Alpha");
        model.SetValue(5, 1);
        model.SetValue(1, 5000);
        // A refused Accept leaves the model usable, so the script can correct the value and try
        // again as a user would.
        EXPECT_FALSE(model.Accept()) << "an average beyond the list";
        model.SetValue(5, 0);
        return model.Accept();
    });
    RunIndicatorCommand(*m_view, chartcmd::PriceRelative);
    EXPECT_EQ(Panes(), 1);
    int days = -1;
    ASSERT_TRUE(Stored("PriceRelativeAvgRange", &days));
    EXPECT_EQ(days, 0);
    char code[29] = {};
    // Goes in as the size of the buffer, terminating null included, so the stored code has to fit
    // into it.
    unsigned long size = sizeof code;
    ASSERT_EQ(GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PriceRelativeCode", code, &size), ERROR_SUCCESS);
    EXPECT_STREQ(code, "KVA");
}

TEST_F(IndicatorCommandsTest, OtherSecurityThatIsTheChartsOwnIsRefusedAndTheDialogStays)
{
    Script([](IndicatorDlgModel& model) {
        // Before a security has been chosen the dialog is not ready for OK.
        EXPECT_FALSE(model.Ready()) << "no stored code that the database knows";
        model.SetSecurity("KVA", "Kelvane Alpha");
        EXPECT_FALSE(model.Accept());
        EXPECT_FALSE(model.Accept()) << "asked again, refused again";
        return false;
    });
    RunIndicatorCommand(*m_view, chartcmd::OtherEquity);
    // Each refusal shows its own message box, so the second attempt is not passed over in silence.
    EXPECT_EQ(m_notices.boxes.size(), 2u);
    EXPECT_EQ(m_notices.boxes.front(), "The selected security is already displayed on this chart");
    EXPECT_EQ(m_view->GetChartCurveCount(), 1);
    int colour = 0;
    // The refused command ended with Cancel, so not even the colour was written.
    EXPECT_FALSE(Stored("AddCurveColour", &colour));
}

TEST_F(IndicatorCommandsTest, BestFitLineOverTheDisplayedDatesOnly)
{
    // Zooming in makes the displayed dates a part of the curve. Over the full range the test could
    // not tell the two apart.
    m_view->ZoomBy(-20);
    // Read before the command runs, so that the line is compared with the dates the user was
    // looking at.
    const int start = m_view->GetStartDate(), end = m_view->GetEndDate();
    Script([](IndicatorDlgModel& model) {
        // Value 1 limits the line to the displayed dates. It is stored along with the other
        // settings, as checked at the end.
        model.SetValue(1, 1);
        return model.Accept();
    });
    RunIndicatorCommand(*m_view, chartcmd::BestFitLine);
    ASSERT_EQ(m_view->GetChartCurveCount(), 2);
    const CPDCurve* line = m_view->GetDocument()->GetCurve(1);
    EXPECT_EQ(line->StartDateInt(), start);
    EXPECT_EQ(line->EndDateInt(), end);
    int displayed = 0;
    ASSERT_TRUE(Stored("BestFitLineDisplayedRange", &displayed));
    EXPECT_EQ(displayed, 1);
}

// The command's line starts light grey until a colour is stored; a new
// chart's own best fit line keeps its red.
TEST_F(IndicatorCommandsTest, BestFitLineDialogStartsFromItsOwnColour)
{
    EXPECT_EQ(ReadIndicatorValues(IndicatorId::BestFitLine)[0], 0x0000FF) << "the default layout's line";
    double shown = 0;
    Script([&](IndicatorDlgModel& model) {
        shown = model.Values()[0];
        return model.Accept();
    });
    RunIndicatorCommand(*m_view, chartcmd::BestFitLine);
    EXPECT_EQ(shown, 0xC8C8C8);
    ASSERT_EQ(m_view->GetChartCurveCount(), 2);
    EXPECT_EQ(m_view->GetDocument()->GetCurve(1)->GetColour(), 0xC8C8C8u);

    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "BestFitLineColour", 0x123456);
    // The script from above is still set, so this run overwrites shown with the colour its own
    // dialog starts from.
    RunIndicatorCommand(*m_view, chartcmd::BestFitLine);
    EXPECT_EQ(shown, 0x123456) << "a stored colour wins";
}

// Every way back to the whole curve tells the status bar's range pane.
TEST_F(IndicatorCommandsTest, RangePaneFollowsEveryWayBackToTheWholeCurve)
{
    // Each case brings the chart back to its whole curve by another route. The functions take the
    // view, so none of them captures anything of the test.
    const struct {
        const char* way;
        std::function<void(CKelvaneView&)> restore;
    } cases[] = {
        { "double-click", [](CKelvaneView& v) { v.GetMouse().OnLButtonDblClk({ 100, 100 }); } },
        { "Zoom Extents",
            [](CKelvaneView& v) {
                wxCommandEvent command(wxEVT_MENU, chartcmd::ZoomExtents);
                v.GetFrame()->GetEventHandler()->ProcessEvent(command);
            } },
        { "point-and-figure dialog",
            [](CKelvaneView& v) {
                // The script accepts the dialog unchanged. It stays set until TearDown removes it.
                SetIndicatorDlgRunner([](IndicatorDlgModel& model) { return model.Accept(); });
                RunIndicatorCommand(v, chartcmd::PointAndFigure);
            } },
    };
    // Taken before any zooming, as the text that each way back has to restore.
    const std::string whole = m_view->RangePaneText();
    for (const auto& c : cases) {
        m_view->ZoomBy(-10);
        // Shows that zooming did change the pane. Without this, a pane that is never updated would
        // pass the check below.
        ASSERT_NE(m_notices.panes[ChartPane::Range], whole) << c.way;
        c.restore(*m_view);
        EXPECT_EQ(m_notices.panes[ChartPane::Range], whole) << c.way;
    }
}

// The range pane shows the chart brought to the front, and a chart behind it
// that moves its dates leaves the pane alone.
TEST_F(IndicatorCommandsTest, RangePaneShowsTheChartInFront)
{
    m_view->ZoomBy(-10);
    CKelvaneDoc* other = OpenCurveInNewChart(MakeCurve(PDCT_PRICE, 8000, 40), "Other");
    ASSERT_NE(other, nullptr);
    CKelvaneView* behind = other->GetFirstView();
    // Activated by hand, so that the test does not depend on the window system giving the new
    // window the focus.
    behind->Activate(true);
    ASSERT_EQ(m_notices.panes[ChartPane::Range], behind->RangePaneText());
    m_view->Activate(true);
    EXPECT_EQ(m_notices.panes[ChartPane::Range], m_view->RangePaneText());
    // The chart behind changes its dates twice. The pane must go on showing the text of m_view.
    behind->ZoomBy(-5);
    behind->ZoomExtents();
    EXPECT_EQ(m_notices.panes[ChartPane::Range], m_view->RangePaneText()) << "the chart behind keeps quiet";
}

TEST_F(IndicatorCommandsTest, MovingAverageOnPointAndFigureKeepsSettingsOfItsOwn)
{
    // The ordinary average's period, which the point-and-figure dialog takes as its first proposal
    // while it has no setting of its own.
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MovingAverageRange", 7);
    CKelvaneDoc* doc = OpenCurveInNewChart(MakeCurve(PDCT_POINT_AND_FIGURE, 8000, 40), "P&F");
    ASSERT_NE(doc, nullptr);
    IndicatorDlgLayout shown;
    Script([&](IndicatorDlgModel& model) {
        shown = model.Layout();
        EXPECT_EQ(model.Values()[1], 7) << "starts from the ordinary average";
        model.SetValue(1, 5);
        return model.Accept();
    });
    RunIndicatorCommand(*doc->GetFirstView(), chartcmd::MovingAverage);
    EXPECT_EQ(shown.fields[0].label, "Range (colums)");
    // The average belongs to the columns of this chart, so the dialog does not offer a separate
    // one.
    EXPECT_FALSE(shown.separateBox);
    int range = 0;
    ASSERT_TRUE(Stored("PointAndFigureMARange", &range));
    EXPECT_EQ(range, 5);
    // The 5 chosen here went under the point-and-figure name and left the ordinary average's 7
    // alone.
    ASSERT_TRUE(Stored("MovingAverageRange", &range));
    EXPECT_EQ(range, 7);
}

// Adds nothing to the document fixture but gives these tests a suite name of their own. They need
// a document and a view, not real chart windows.
class IndicatorLayoutTest : public ChartDocTest { };

TEST_F(IndicatorLayoutTest, PeriodListsEndWhereTheChartsLengthAllows)
{
    DocAndView chart;
    chart.doc->SetMainCurve(MakeCurve(PDCT_PRICE, 8000, 100));
    chart.view->OnInitialUpdate();
    // Gives the last entry of the layout's first field, which is its first period list. A null
    // view stands for a dialog with no chart.
    const auto lastPeriod = [&](IndicatorId id, const CKelvaneView* view) {
        return IndicatorLayout(id, view).fields[0].list.back();
    };
    // For a curve of 100 days the MACD list ends 2 short of the length, at 98, and the Bollinger
    // list 1 short of half of it, at 49.
    EXPECT_EQ(lastPeriod(IndicatorId::MACD, chart.view), 98);
    EXPECT_EQ(lastPeriod(IndicatorId::BollingerBands, chart.view), 49);
    EXPECT_EQ(lastPeriod(IndicatorId::RSI, chart.view), 364) << "the single-range list is fixed";
    // With no chart there is no length to go by, so the lists end at fixed periods.
    EXPECT_EQ(lastPeriod(IndicatorId::BollingerBands, nullptr), 1000);
    EXPECT_EQ(lastPeriod(IndicatorId::OBOS, nullptr), 729);
    const std::vector<double> centred = IndicatorLayout(IndicatorId::CentredAverage, chart.view).fields[0].list;
    EXPECT_EQ(centred.front(), 3);
    // The centred average's list runs from 3 to 97 for the same 100 days, so it stops one period
    // sooner than the MACD list.
    EXPECT_EQ(centred.back(), 97);
}

TEST(IndicatorDlgModelTest, PreviewCallsAsTheLayoutSays)
{
    // The test previews three times, with the second one unchanged. A layout that acts only on
    // change skips that one and makes 2 calls; otherwise there are 3.
    struct Case {
        bool onlyOnChange;
        int expectedCalls;
    };
    for (const Case& c : { Case { true, 2 }, Case { false, 3 } }) {
        // The third item of a field is the index of its value: this period is value 1, the 21 in
        // the model below. Value 0 has no field here.
        IndicatorDlgLayout layout { "RSI", { { IndicatorDlgField::Period, "Period", 1, PeriodList(2, 364) } }, true };
        layout.onlyOnChange = c.onlyOnChange;
        int calls = 0;
        // Stands in for the command. It writes the pane's index through the pointer and returns it
        // as a non-zero result, and the model must report that index afterwards.
        IndicatorDlgModel model(layout, { 255, 21 }, [&](const IndicatorValues&, bool, const std::string&, int* pane) {
            ++calls;
            return *pane = 4;
        });
        model.Preview();
        model.Preview();
        model.SetValue(1, 22);
        model.Preview();
        EXPECT_EQ(calls, c.expectedCalls);
        EXPECT_EQ(model.PaneIndex(), 4);
    }
}

TEST(IndicatorDlgModelTest, TypedPeriodOutsideTheListIsRefusedOnOk)
{
    // Value 1 has no field, so field numbers and value numbers differ: the second period is field
    // 2 but value 3.
    IndicatorDlgLayout layout { "MACD",
        { { IndicatorDlgField::Colour, "Colour", 0, {} },
            { IndicatorDlgField::Period, "1st", 2, PeriodList(2, 98) },
            { IndicatorDlgField::Period, "2nd", 3, PeriodList(2, 98) } } };
    int calls = 0;
    IndicatorDlgModel model(layout, { 1, 2, 12, 26 }, [&](const IndicatorValues&, bool, const std::string&, int*) { return ++calls; });
    // 0 and 1 lie below the list and 99 just above it. The result is 2, the position of the field,
    // although the value changed is number 3.
    for (double bad : { 0.0, 1.0, 99.0 }) {
        model.SetValue(3, bad);
        EXPECT_EQ(model.FirstPeriodOutsideList(), 2) << bad;
        EXPECT_FALSE(model.Accept());
    }
    // The refused values did not reach the callback, so nothing was drawn with a period the list
    // does not have.
    EXPECT_EQ(calls, 0);
    // The last entry itself is allowed.
    model.SetValue(3, 98);
    EXPECT_TRUE(model.Accept());
    EXPECT_EQ(calls, 1);
}

// A list drops down whole while short; a long one keeps its first entries, its
// last, and round values between, never more than a list can show.
TEST(IndicatorDlgModelTest, LongListsDropDownTheirFirstAndRoundEntries)
{
    const struct {
        const char* what;
        std::vector<double> list;
        double every; // spacing of the entries after the dense part; 0: the whole list
    } cases[] = {
        { "a year of periods", PeriodList(2, 364), 0 },
        { "periods of eight years", PeriodList(2, 1998), 10 },
        { "periods of forty years", PeriodList(2, 9998), 50 },
        { "hundredths up to 100", RealList(0.01, 100.0), 0.5 },
    };
    // The list is given whole to ShownListEntries and the result is held against the case's
    // spacing. The first and last entries have to survive the thinning in every case.
    for (const auto& c : cases) {
        const std::vector<double> shown = ShownListEntries(c.list);
        ASSERT_LE(shown.size(), kMaxShownListEntries) << c.what;
        EXPECT_EQ(shown.front(), c.list.front()) << c.what;
        EXPECT_EQ(shown.back(), c.list.back()) << c.what;
        if (c.every == 0) {
            EXPECT_EQ(shown, c.list) << c.what;
            continue;
        }
        const std::vector<double> dense(c.list.begin(), c.list.begin() + kDenseListEntries);
        EXPECT_EQ(std::vector<double>(shown.begin(), shown.begin() + kDenseListEntries), dense) << c.what;
        // Starts after the dense part and leaves out the last entry, which is kept even when it is
        // not round: 1998 is no multiple of 10. std::remainder measures the distance to the
        // nearest multiple, so a value a hair below one passes too.
        for (std::size_t i = kDenseListEntries; i + 1 < shown.size(); ++i)
            EXPECT_NEAR(std::remainder(shown[i], c.every), 0.0, 1e-6) << c.what << " " << shown[i];
        // Guards the other side: a spacing that is too wide would also fit the limit but would
        // leave out more entries than necessary.
        EXPECT_GT(shown.size(), kMaxShownListEntries / 2) << c.what << ": no coarser than it must be";
    }
}

TEST(IndicatorDlgModelTest, ListsAndNearestEntries)
{
    // The first argument is both the first entry and the step, and the list ends before the limit.
    // 200 steps of 0.25 reach 50.0, which the limit of 50.01 still lets in.
    const std::vector<double> reals = RealList(0.25, 50.01);
    ASSERT_EQ(reals.size(), 200u);
    // 2.1 lies 0.1 from 2.0 and 0.15 from 2.25, so the lower entry is the nearer one.
    EXPECT_EQ(reals[NearestEntry(reals, 2.1)], 2.0);
    const std::vector<double> periods = PeriodList(2, 49);
    EXPECT_EQ(periods[NearestEntry(periods, 7)], 7);
    // A value beyond the end gives the last entry.
    EXPECT_EQ(periods[NearestEntry(periods, 60)], 49);
    // An empty list has no nearest entry, so the result is -1 and must not be used as an index
    // without a check.
    EXPECT_EQ(NearestEntry({}, 3), -1);
    const std::vector<double> small = RealList(0.01, 0.25);
    // The limit itself is left out when a step falls on it: 0.25 is not in the list.
    EXPECT_EQ(small.back(), 0.24);
}

} // namespace

namespace {

TEST(DisplayedRangeTest, ChosenRangeBecomesDatesTheChartCanShow)
{
    // 20 weekdays from 8000 with no point on 8005 and 8010.
    PDCurvePtr main(new CPDCurve(PDCT_PRICE, 20));
    for (int date = 8000; date < 8020; ++date)
        if (date != 8005 && date != 8010)
            main->AddPoint(date, 10.0);
    struct Case {
        const char* what;
        int start, end, wantStart, wantEnd;
    };
    // Dates are put in order, cut to the curve and moved inwards to days with a point: 8005 goes
    // up to 8006 and 8010 down to 8009. A single day is widened to two, forwards to 8004 inside
    // the curve, but backwards to 8018 at its end, where no later day exists.
    const Case cases[] = {
        { "inside", 8002, 8008, 8002, 8008 },
        { "end before start is taken in order", 8008, 8002, 8002, 8008 },
        { "outside the curve", 7000, 9000, 8000, 8019 },
        { "one day at the end of the data", 8019, 8019, 8018, 8019 },
        { "one day inside", 8003, 8003, 8003, 8004 },
        { "days without points move inwards", 8005, 8010, 8006, 8009 },
    };
    for (const Case& c : cases) {
        // FitDisplayedRange changes the dates in place, so it works on copies and leaves the case
        // as it was.
        int start = c.start, end = c.end;
        FitDisplayedRange(*main, &start, &end);
        EXPECT_EQ(start, c.wantStart) << c.what;
        EXPECT_EQ(end, c.wantEnd) << c.what;
    }
}

} // namespace
