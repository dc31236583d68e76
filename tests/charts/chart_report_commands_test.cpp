// The chart's report commands on a real chart window: golden crosses from the
// stored settings, the curve data listing and the displayed range's statistics.
#include <gtest/gtest.h>

#include <wx/listbox.h>

#include "charts/chart_command_ids.h"
#include "charts/chart_mouse_handler.h"
#include "charts/chart_report_commands.h"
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
