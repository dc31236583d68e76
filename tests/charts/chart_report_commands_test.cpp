// The chart's report commands on a real chart window: golden crosses from the
// stored settings, the curve data listing and the displayed range's statistics.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <wx/listbox.h>

#include "charts/chart_command_ids.h"
#include "charts/chart_mouse_handler.h"
#include "charts/chart_report_commands.h"
#include "charts/recording_canvas.h"
#include "foundation/registry_helpers.h"
#include "shell/display_list_dlg.h"
#include "shell/settings_table.h"
#include "tests/charts/chart_window_fixture.h"
#include "tests/support/wx_pump.h"
#include "tests/support/wx_window_driving.h"

namespace {

void Store(const char* name, int value)
{
    ASSERT_EQ(SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, value), 0);
}

class ChartReportCommandsTest : public ChartWindowsTest {
protected:
    void SetUp() override
    {
        ChartWindowsTest::SetUp();
        m_doc = OpenChartByName("KVA");
        ASSERT_NE(m_doc, nullptr);
        m_view = m_doc->GetFirstView();
    }
    void TearDown() override
    {
        while (CDisplayListDlg* list = testsupport::FindTopLevel<CDisplayListDlg>())
            testsupport::DestroyAndPump(list);
        ChartWindowsTest::TearDown();
    }
    // Averages of 5 and 20 days, crosses of the last `days` days.
    static void StoreGoldenCrossSettings(int days, bool hidePrice)
    {
        Store(setting::GCMovingAverage1Range, 5);
        Store(setting::GCMovingAverage2Range, 20);
        Store(setting::GCOnlyCalculateGCsWithinDays, days);
        Store(setting::GCHidePriceCurve, hidePrice ? 1 : 0);
    }
    int CurvesOfType(PDCurveType type) const
    {
        int n = 0;
        for (int i = 0; i < m_doc->GetCurveCount(); ++i)
            n += m_doc->GetCurve(i)->GetCurveType() == type;
        return n;
    }

    CKelvaneDoc* m_doc = nullptr;
    CKelvaneView* m_view = nullptr;
};

TEST_F(ChartReportCommandsTest, GoldenCrossesAddBothAveragesAndTheirCrossesOnce)
{
    // The chart's prices are of 2021: consider crosses over the last 14 years.
    StoreGoldenCrossSettings(3649, true);
    const int before = m_doc->GetCurveCount();
    m_view->GetReportCommands().AddGoldenCrosses();
    EXPECT_EQ(m_doc->GetCurveCount(), before + 4);
    EXPECT_EQ(CurvesOfType(PDCT_GOLDEN_CROSS_BUYS), 1);
    EXPECT_EQ(CurvesOfType(PDCT_GOLDEN_CROSS_SELLS), 1);
    EXPECT_TRUE(m_doc->GetCurve(0)->Hidden());
    // Again: the same curves are replaced, not added twice.
    Store(setting::GCHidePriceCurve, 0);
    m_view->GetReportCommands().AddGoldenCrosses();
    EXPECT_EQ(m_doc->GetCurveCount(), before + 4);
    EXPECT_FALSE(m_doc->GetCurve(0)->Hidden());
}

// No cross adds nothing and says so in the message window; a hidden price
// curve gets a note on how to show it again, the first time only.
TEST_F(ChartReportCommandsTest, GoldenCrossesSayWhenThereAreNoneAndHowToShowTheHiddenPriceCurveOnce)
{
    const std::string none
        = "No golden crosses created. Try increasing the 'Consider only crosses within the "
          "last n days' setting and/or adjusting the moving average settings.";
    const std::vector<std::string> hidden { "The price curve is hidden for a golden cross chart,",
        "use menu option View->'Show Hidden Curves' to display the price curve",
        "or the view context menu (right click)" };
    // The chart's prices are of 2021: the last few days hold no cross.
    StoreGoldenCrossSettings(5, true);
    const int before = m_doc->GetCurveCount();
    m_view->GetReportCommands().AddGoldenCrosses();
    EXPECT_EQ(m_doc->GetCurveCount(), before);
    EXPECT_FALSE(m_doc->GetCurve(0)->Hidden());
    EXPECT_EQ(m_notices.log, std::vector<std::string> { none });
    EXPECT_TRUE(m_notices.notes.empty());

    StoreGoldenCrossSettings(3649, false);
    m_view->GetReportCommands().AddGoldenCrosses();
    ASSERT_EQ(m_doc->GetCurveCount(), before + 4);
    EXPECT_TRUE(m_notices.notes.empty()) << "the price curve is shown";
    Store(setting::GCHidePriceCurve, 1);
    m_view->GetReportCommands().AddGoldenCrosses();
    m_view->GetReportCommands().AddGoldenCrosses();
    EXPECT_TRUE(m_doc->GetCurve(0)->Hidden());
    EXPECT_EQ(m_notices.notes, std::vector<std::vector<std::string>> { hidden });
    EXPECT_EQ(m_notices.log.size(), 1u);
}

// The price curve a golden-cross chart hid stays hidden when the chart takes
// the new prices of an update, and its key still says so.
TEST_F(ChartReportCommandsTest, APriceCurveHiddenByGoldenCrossesStaysHiddenAfterAnUpdate)
{
    StoreGoldenCrossSettings(3649, true);
    m_view->GetReportCommands().AddGoldenCrosses();
    ASSERT_TRUE(m_doc->GetCurve(0)->Hidden());
    const int end = m_doc->GetCurve(0)->EndDateInt();
    ApplyPriceHistory(151);
    m_view->RefreshAfterDataUpdate();
    ASSERT_EQ(m_doc->GetCurve(0)->EndDateInt(), end + 1) << "the chart took the new day";
    EXPECT_TRUE(m_doc->GetCurve(0)->Hidden());
    RecordingCanvas canvas;
    m_view->Paint(canvas, { 0, 0, 900, 500 });
    // No other curve is hidden.
    const auto hiddenInKey = std::ranges::any_of(canvas.texts,
        [](const RecordingCanvas::Text& t) { return t.text.ends_with(" (hidden)"); });
    EXPECT_TRUE(hiddenInKey);
}

// A chart's listing of its main curve has the open, high and low its bars
// are drawn from, whether they came from the database or from a price file.
TEST_F(ChartReportCommandsTest, CurveDataOfThePriceCurveListsTheOpenHighAndLowTheChartDraws)
{
    const std::string file = m_dir.Write("Bought at.csv",
        "Date,Open,High,Low,Close,Volume\n2021-08-03,12.25,13.50,11.75,12.80,500\n"
        "2021-08-02,12.00,12.40,11.90,12.10,400\n");
    // The list lays its tab-separated columns out with spaces.
    const auto lastWords = [](const wxString& line) {
        std::istringstream in(line.ToStdString());
        std::vector<std::string> words { std::istream_iterator<std::string>(in), {} };
        return std::vector<std::string>(words.end() - std::min<std::size_t>(3, words.size()), words.end());
    };
    const struct {
        std::string chart;
        std::vector<std::string> newestDay; // open, high and low of the newest day as listed
    } cases[] = {
        { "KVA", { "21.6400", "22.0400", "21.3400" } },
        { file, { "12.2500", "13.5000", "11.7500" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chart);
        CKelvaneDoc* doc = OpenChartByName(c.chart);
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(doc->GetOpenCurve(), nullptr) << "the chart draws bars";
        doc->GetFirstView()->GetReportCommands().ListCurveData(true);
        CDisplayListDlg* data = testsupport::FindTopLevel<CDisplayListDlg>();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(lastWords(data->List()->GetString(0)), (std::vector<std::string> { "Open", "High", "Low" }));
        EXPECT_EQ(lastWords(data->List()->GetString(1)), c.newestDay);
        testsupport::DestroyAndPump(data);
    }
}

TEST_F(ChartReportCommandsTest, CurveDataAndRangeInformationOpenTheirLists)
{
    m_view->GetReportCommands().ListCurveData(true);
    CDisplayListDlg* data = testsupport::FindTopLevel<CDisplayListDlg>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetTitle(), m_doc->GetCurve(0)->GetName());
    ASSERT_EQ(data->List()->GetCount(), 151u);
    EXPECT_EQ(data->List()->GetString(0).substr(0, 4), "Num ");
    EXPECT_EQ(data->List()->GetString(1).substr(0, 4), "150 ");
    EXPECT_FALSE(data->FindWindow(CDisplayListDlg::kAddToChartId)->IsShown());
    testsupport::DestroyAndPump(data);
    // No curve selected and not the main one asked for: nothing.
    m_view->GetReportCommands().ListCurveData(false);
    EXPECT_EQ(testsupport::FindTopLevel<CDisplayListDlg>(), nullptr);

    m_view->GetReportCommands().ShowRangeInformation();
    CDisplayListDlg* range = testsupport::FindTopLevel<CDisplayListDlg>();
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->List()->GetString(0).substr(0, 11), "Start date:");
    const int notes = m_doc->GetTextAnnotationCount();
    testsupport::PressButton(*range, CDisplayListDlg::kAddToChartId);
    ASSERT_EQ(m_doc->GetTextAnnotationCount(), notes + 1);
    EXPECT_NE(std::string(m_doc->GetTextAnnotation(notes)->GetText()).find("Start date:"), std::string::npos);
}

TEST_F(ChartReportCommandsTest, DisplayDataOfASelectedIndicatorListsItsValuesAndEndsTheSelection)
{
    CPDCurve* average = m_doc->GetCurve(0)->MovingAverage(10, 0);
    ASSERT_GE(m_view->AddCurveToMainChart(average), 1);
    m_view->GetMouse().SelectCurve(m_doc->GetCurveCount() - 1);
    wxCommandEvent command(wxEVT_MENU, chartcmd::DisplayCurveData);
    m_view->ProcessEvent(command);
    CDisplayListDlg* data = testsupport::FindTopLevel<CDisplayListDlg>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetTitle(), average->GetName());
    // The security's own open, high and low are no columns of an indicator's list.
    const wxString header = data->List()->GetString(0);
    EXPECT_TRUE(header.StartsWith("Num")) << header;
    EXPECT_EQ(header.Find("Open"), wxNOT_FOUND) << header;
    EXPECT_EQ(m_view->GetMouse().GetSelectedCurve(), 0) << "the highlight goes with the selection";
}

} // namespace
